#pragma once

// The processor and editor built headless on the fake KS-MIDI port library, with one synthesizer
// whose answers a test scripts. The test thread is the message thread; the library's reader
// thread delivers what the synthesizer sends.

#include "ShellFixture.h"
#include "support/FakeHidiLibrary.h"
#include "support/SynthMessages.h"
#include "support/TestClock.h"

#include <map>
#include <optional>
#include <string>

namespace tarvell::test
{
/** A registry store of its own, in `folder`, whose "Location" names the fake library; the
    previous store comes back afterwards. */
class ScopedHidiRegistry
{
public:
    ScopedHidiRegistry (const juce::File& folder, const std::string& libraryPath);
    ~ScopedHidiRegistry();

private:
    std::optional<ScopedEnvironment> variable;
};

/** What a patch holds for every definition that the patch dump carries and the tree has, and the
    dump that carries it. The values are made from `seed` and differ from every parameter's
    minimum, so that a tree which received the whole dump differs from a fresh one in every one of
    them. */
struct PatchImage
{
    PatchImage (const std::string& name, int seed);

    /** The parameters whose tree value differs from this image; empty when the tree holds it. */
    juce::StringArray differencesFrom (juce::ValueTree tree) const;

    std::string name;
    Bytes dump;
    std::map<juce::String, int> values;
};

/** The section of the patch tree that holds `id`; invalid when none does. */
juce::ValueTree sectionHolding (const juce::ValueTree& root, const juce::Identifier& id);

class ConnectedShell : public ::testing::Test
{
protected:
    ConnectedShell();
    ~ConnectedShell() override;

    /** Builds the processor and editor and runs the posted start of the synth link. */
    void startShell();

    /** Waits until the synthesizer has said everything queued and the editor has applied it. */
    void settle();

    /** The bytes the synthesizer received since `mark` (a count of bytes). */
    Bytes sentSince (size_t mark);

    quorlan::ZeltControlAudioProcessor& processor() { return *shell->processor; }
    quorlan::ZeltControlEditor& editor();
    juce::ValueTree tree() { return editor().getProjectTree(); }

    /** A write as a control makes it: into the section that holds the parameter. */
    void userWrite (const juce::Identifier& id, int value);

    // A request the fake synthesizer does not answer is never repeated behind a test's back.
    TestClock clock;
    ScopedHome home;
    ScopedHidiRegistry registry;
    FakeHidiLibrary synth;
    std::int32_t synthId = 0;
    std::optional<Shell> shell;
};
} // namespace tarvell::test
