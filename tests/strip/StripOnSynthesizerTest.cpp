// The global strip on the headless editor's patch tree, with the processor on the real port
// library and the simulated synthesizer: its patch steps go to the synth link as the root
// component passes them on, and it is told of the link's connection changes as the root
// component's connection display tells it.

#include "LibraryFixture.h"

#include "MessagePump.h"
#include "Snapshot.h"
#include "controls/GlobalControls.h"

namespace tarvell::test
{
namespace
{
class StripOnSynthesizer : public LibraryFixture
{
protected:
    void start()
    {
        shell.emplace();
        strip = std::make_unique<GlobalControls> (
            dynamic_cast<quorlan::ZeltControlEditor&> (*shell->editor).getProjectTree());
        strip->setSize (290, 199);
        strip->onPatchStep = [this] (bool up) { shell->processor->stepPatch (up); };
    }

    /** Whether the synth link holds the synthesizer's input and output pins, which is when it
        reports itself connected. */
    bool linkHoldsThePins()
    {
        return !sim::SimulatedMachine::pinInstances (filter, 0).empty()
               && !sim::SimulatedMachine::pinInstances (filter, 2).empty();
    }

    bool linkLetGo()
    {
        return sim::SimulatedMachine::pinInstances (filter, 0).empty()
               && sim::SimulatedMachine::pinInstances (filter, 2).empty();
    }

    /** Starts on the first patch and tells the strip once the link is connected; true when the
        strip then shows the patch's name. */
    bool startConnected()
    {
        loadPatch (first);
        start();
        if (!pumpUntil ([&] { return linkHoldsThePins(); }, replyTimeoutMs))
            return false;
        strip->setConnected (true);
        return shows ("Library Patch");
    }

    bool shows (const juce::String& name)
    {
        return pumpUntil ([&] { return strip->getPatchNameLabel().getText() == name; },
                          replyTimeoutMs);
    }

    ~StripOnSynthesizer() override
    {
        strip.reset();
        shell.reset();
    }

    const PatchImage first{ "Library Patch", 3 };
    std::optional<Shell> shell;
    std::unique_ptr<GlobalControls> strip;
};
} // namespace

TEST_F (StripOnSynthesizer, ShowsTheReceivedPatchAndTheNextOneAfterPatchUp)
{
    ASSERT_TRUE (startConnected());
    saveSnapshot (*strip, "strip-connected");

    synth->clearReceived();
    strip->getPatchUpButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return synth->program() == 1; }, replyTimeoutMs))
        << "the synthesizer did not step to the next patch";
    const auto next = juce::String (synth->patchName());
    ASSERT_NE (next, "Library Patch");
    ASSERT_TRUE (shows (next)) << strip->getPatchNameLabel().getText();
    // NRPN 63:0 with data entry 2 on the synthesizer's channel.
    EXPECT_EQ (timesReceived ({ 0xB0, 99, 63, 0xB0, 98, 0, 0xB0, 6, 2 }), 1);
    saveSnapshot (*strip, "strip-connected-after-patch-up");

    strip->getPatchDownButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return synth->program() == 0; }, replyTimeoutMs));
    EXPECT_TRUE (shows ("Library Patch"));
}

TEST_F (StripOnSynthesizer, ShowsDisconnectedWhileTheSynthesizerIsUnpluggedAndItsPatchOnReturn)
{
    ASSERT_TRUE (startConnected());

    sim::SimulatedMachine::unplug (filter);
    ASSERT_TRUE (pumpUntil ([&] { return linkLetGo(); }, replyTimeoutMs));
    strip->setConnected (false);
    EXPECT_EQ (strip->getPatchNameLabel().getText(), "Disconnected");
    saveSnapshot (*strip, "strip-disconnected");

    plugInSynth();
    ASSERT_TRUE (pumpUntil ([&] { return linkHoldsThePins(); }, replyTimeoutMs));
    strip->setConnected (true);
    EXPECT_TRUE (shows ("Library Patch"));
}
} // namespace tarvell::test
