// The headless processor and editor on the real port library, bound through the registry as the
// program binds it, with the simulated synthesizer behind the simulated driver.

#include "LibraryFixture.h"

#include "MessagePump.h"
#include "model/ProjectTree.h"

namespace tarvell::test
{
namespace
{
class EditorOnLibrary : public LibraryFixture
{
protected:
    juce::ValueTree tree()
    {
        return dynamic_cast<quorlan::ZeltControlEditor&> (*shell->editor).getProjectTree();
    }

    juce::String patchName() { return tree()[ParameterIds::patchName].toString(); }

    /** Waits until the tree holds the whole image and its name. */
    bool holds (const PatchImage& image)
    {
        return pumpUntil (
            [&] {
                return patchName() == juce::String (image.name)
                       && image.differencesFrom (tree()).isEmpty();
            },
            replyTimeoutMs);
    }

    int treeValue (const char* name)
    {
        const juce::Identifier id (name);
        return getParameterInt (sectionHolding (tree(), id), id);
    }

    const PatchImage first{ "Library Patch", 3 };
    const PatchImage second{ "After Replug", 5 };
    std::optional<Shell> shell;
};
} // namespace

TEST_F (EditorOnLibrary, ReceivesTheWholePatchSendsEditsAndFollowsThePanel)
{
    ASSERT_GT (first.values.size(), 400u);
    loadPatch (first);
    shell.emplace();
    ASSERT_TRUE (holds (first)) << first.differencesFrom (tree()).joinIntoString ("\n");

    // A user's edit goes out as its controller and changes the synthesizer's patch.
    const juce::Identifier frequency ("Filter1 Frequency");
    const auto edited = treeValue ("Filter1 Frequency") == 21 ? 22 : 21;
    auto section = sectionHolding (tree(), frequency);
    setParameterInt (section, frequency, edited);
    ASSERT_TRUE (pumpUntil ([&] { return synth->programByte (79) == edited; }, replyTimeoutMs));

    // A panel move reaches the tree without being sent back.
    const auto before = synth->received().size();
    const auto moved = treeValue ("Portamento Rate") == 90 ? 91 : 90;
    ASSERT_TRUE (synth->movePanelControl ("Portamento Rate", moved));
    ASSERT_TRUE (
        pumpUntil ([&] { return treeValue ("Portamento Rate") == moved; }, replyTimeoutMs));
    pumpPending();
    EXPECT_EQ (synth->received().size(), before);
}

TEST_F (EditorOnLibrary, GetsThePatchAgainAfterTheSynthesizerIsReplugged)
{
    loadPatch (first);
    shell.emplace();
    ASSERT_TRUE (holds (first));

    sim::SimulatedMachine::unplug (filter);
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            return sim::SimulatedMachine::pinInstances (filter, 0).empty()
                   && sim::SimulatedMachine::pinInstances (filter, 2).empty();
        },
        replyTimeoutMs))
        << "the link let go of the pins of the synthesizer that went";

    loadPatch (second);
    synth->clearReceived();
    plugInSynth();
    ASSERT_TRUE (holds (second)) << second.differencesFrom (tree()).joinIntoString ("\n");
    EXPECT_EQ (timesReceived (channelRequest()), 1);
    EXPECT_EQ (timesReceived (currentPatchRequest()), 1);

    // Ends with its ports open and the reader delivering: nothing is left behind.
    shell.reset();
    EXPECT_TRUE (sim::SimulatedMachine::pinInstances (filter, 0).empty());
    EXPECT_TRUE (sim::SimulatedMachine::pinInstances (filter, 2).empty());
}
} // namespace tarvell::test
