// The arpeggiator panel on the editor's patch tree, with the editor on the real port library and
// the simulated synthesizer: the panel shows the synthesizer's patch and its edits reach it.

#include "LibraryFixture.h"

#include "MessagePump.h"
#include "Snapshot.h"
#include "controls/ArpeggiatorControls.h"
#include "model/ProjectTree.h"

namespace tarvell::test
{
namespace
{
namespace ids = ParameterIds;

class ArpeggiatorOnSynth : public EditorOnSynth
{
protected:
    juce::ValueTree fx() { return tree().getChildWithName (ids::fx); }

    int value (const juce::Identifier& id) const { return patch.values.at (id.toString()); }
    float normalised (const juce::Identifier& id) { return getParameterNormalised (fx(), id); }

    void expectPanelShowsThePatch (ArpeggiatorControls& arp)
    {
        EXPECT_EQ (arp.onButton.getToggleState(), value (ids::arpeggiatorOn) != 0);
        EXPECT_EQ (arp.latchButton.getToggleState(), value (ids::arpeggiatorLatch) != 0);
        EXPECT_EQ (arp.length.getValue(), value (ids::arpeggiatorLength));
        EXPECT_EQ (arp.octaves.getValue(), value (ids::arpeggiatorOctaves));
        EXPECT_EQ (arp.pattern.getValue(), value (ids::arpeggiatorPattern));
        EXPECT_EQ (arp.sync.getIndex(), value (ids::arpeggiatorRateSync));
        EXPECT_EQ (arp.mode.getIndex(), value (ids::arpeggiatorMode));
        EXPECT_NEAR (arp.tempoKnob.getValue(), normalised (ids::arpeggiatorTempo), 1e-6);
        EXPECT_NEAR (arp.gateTimeKnob.getValue(), normalised (ids::arpeggiatorGateTime), 1e-6);
        EXPECT_NEAR (arp.swingKnob.getValue(), normalised (ids::arpeggiatorSwing), 1e-6);

        for (int n = 0; n < ArpeggiatorControls::numSteps; ++n)
        {
            const juce::Identifier step ("Arpeggiator Pattern Button" + juce::String (n + 1));
            EXPECT_EQ (arp.steps[(size_t) n]->getToggleState(), value (step) > 0)
                << "step " << n + 1;
        }
    }

    const PatchImage patch{ "Arp Patch", 23 };
};
} // namespace

TEST_F (ArpeggiatorOnSynth, ShowsTheSynthesizersPatchAndSendsItsEdits)
{
    loadPatch (patch);
    shell.emplace();
    ArpeggiatorControls arp (fx());
    arp.setSize (563, 115);
    ASSERT_TRUE (holds (patch)) << patch.differencesFrom (tree()).joinIntoString ("\n");
    expectPanelShowsThePatch (arp);
    saveSnapshot (arp, "controls_arpeggiator_synth_patch", 2.0f);

    // Built after the dump: the panel shows it at once.
    ArpeggiatorControls late (fx());
    expectPanelShowsThePatch (late);

    // Choosing a mode and turning the gate time reach the synthesizer's patch.
    const auto mode = value (ids::arpeggiatorMode) == 5 ? 2 : 5;
    arp.mode.handleMenuResult (mode + 1);
    ASSERT_TRUE (pumpUntil ([&] { return synth->programByte (308) == mode; }, replyTimeoutMs));

    const auto gate = synth->programByte (307) == 64 ? 0.25 : 0.5;
    arp.gateTimeKnob.setValue (gate, juce::sendNotificationSync);
    const auto expectedGate = getParameterInt (fx(), ids::arpeggiatorGateTime);
    ASSERT_TRUE (
        pumpUntil ([&] { return synth->programByte (307) == expectedGate; }, replyTimeoutMs));

    // A panel move of the gate time moves the knob and is not sent back.
    const auto received = synth->received().size();
    const auto moved = expectedGate == 100 ? 101 : 100;
    ASSERT_TRUE (synth->movePanelControl ("Arpeggiator Gate Time", moved));
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            return getParameterInt (fx(), ids::arpeggiatorGateTime) == moved
                   && std::abs (arp.gateTimeKnob.getValue() - normalised (ids::arpeggiatorGateTime))
                          < 1e-6;
        },
        replyTimeoutMs));
    pumpPending();
    EXPECT_EQ (synth->received().size(), received);
}
} // namespace tarvell::test
