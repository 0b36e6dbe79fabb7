#pragma once

// The machine for a test of the editor on the real port library: a registry store of the test's
// own whose "Location" names the built library, an empty simulated machine, and the simulated
// synthesizer behind one Tarvell filter. The test thread is the JUCE message thread, which owns
// the library's device-change window.

#include "BridgeFixture.h"
#include "MessagePump.h"

#include "platform/JuceMessageThread.h"
#include "platform/SimulatedTarvell.h"
#include "support/TestClock.h"

#include <algorithm>

namespace tarvell::test
{
constexpr const char* synthInterface = "\\\\?\\usb#vid_1235&pid_001e&mi_00#7&2a3e9b1&0&0000#"
                                       "{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global";
constexpr int replyTimeoutMs = 10000;

class LibraryFixture : public ::testing::Test
{
protected:
    LibraryFixture()
    {
        // As the program's start-up does; the link tests make no processor.
        platform::installJuceMessageThreadHook();
        sim::SimulatedMachine::reset();
        plugInSynth();
    }

    ~LibraryFixture() override { sim::SimulatedMachine::reset(); }

    void plugInSynth()
    {
        filter = sim::SimulatedMachine::plugIn (sim::FilterSpec::midi (synthInterface, "Tarvell"));
        sim::SimulatedMachine::attach (filter, synth);
    }

    /** Makes the synthesizer hold the image's patch. */
    void loadPatch (const PatchImage& image)
    {
        synth->setPatchName (image.name);
        for (int offset = sim::SimulatedTarvell::firstProgramOffset;
             offset <= sim::SimulatedTarvell::lastProgramOffset; ++offset)
            synth->setProgramByte (offset, image.dump[static_cast<std::size_t> (34 + offset - 21)]);
    }

    /** How often the synthesizer has received `message` so far. */
    int timesReceived (const Bytes& message) const
    {
        const auto received = synth->received();
        int count = 0;
        for (auto it = received.begin();
             (it = std::search (it, received.end(), message.begin(), message.end()))
             != received.end();
             ++it)
            ++count;
        return count;
    }

    // First, so that it outlasts every link a test builds: time stands still unless moved.
    TestClock clock;
    ScopedHome home;
    ScopedHidiRegistry registry{ home.folder, TARVELL_HIDI_LIBRARY };
    std::shared_ptr<sim::SimulatedTarvell> synth = std::make_shared<sim::SimulatedTarvell>();
    sim::FilterId filter = 0;
};

/** A page or panel under test on the editor's patch tree: the shell the test builds (after it
    has loaded the synthesizer's patch) and a wait for the synthesizer's dump. */
class EditorOnSynth : public LibraryFixture
{
protected:
    /** The editor's patch tree; the shell must have been built. */
    juce::ValueTree tree()
    {
        return dynamic_cast<quorlan::ZeltControlEditor&> (*shell->editor).getProjectTree();
    }

    /** Waits until the editor's tree holds the image's patch, name and every value. */
    bool holds (const PatchImage& image)
    {
        return pumpUntil (
            [&]
            {
                return tree()[ParameterIds::patchName].toString() == juce::String (image.name)
                       && image.differencesFrom (tree()).isEmpty();
            },
            replyTimeoutMs);
    }

    std::optional<Shell> shell;
};

} // namespace tarvell::test
