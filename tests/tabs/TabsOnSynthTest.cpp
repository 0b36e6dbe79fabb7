// The five tabs on the editor's patch tree, with the editor on the real port library and the
// simulated synthesizer: after the synthesizer's dump every summary shows its patch, and a
// panel move on the synthesizer reaches the tabs without being sent back.

#include "LibraryFixture.h"
#include "TabSet.h"

#include "MessagePump.h"
#include "Snapshot.h"
#include "controls/NameTables.h"
#include "controls/TweakTargets.h"
#include "model/ProjectTree.h"

namespace tarvell::test
{
namespace
{
// The patch member serves twice: the test loads it into the synthesizer, and its values are then
// what the tabs are expected to show.
class TabsOnSynth : public EditorOnSynth
{
protected:
    int value (const juce::String& name) const { return patch.values.at (name); }
    // Reads the editor's tree, unlike value(), which reads the patch image. Float checks based on
    // it therefore prove the patch only once the tree is known to hold that patch.
    float normalised (const juce::String& name)
    {
        return getParameterNormalised (sectionHolding (tree(), name), name);
    }

    // Call this only after holds (patch) has succeeded. Expected states are worked out here from
    // the parameters, not asked of the tabs, so a wrong rule in a tab shows up as a difference.
    void expectTabsShowThePatch (TabSet& tabs)
    {
        // Lamps use colour index 1 for lit and 0 for dark. Parameters compared without this helper
        // must themselves be 0 or 1.
        const auto lit = [] (bool on) { return on ? 1 : 0; };

        // Slots count from 0 here but from 1 in parameter names, so slot 0 reads "Fx Slot1 Effect
        // Select". The loops below shift their numbers the same way.
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ (tabs.effects.getSlotLamp (slot).getColourIndex(),
                       lit (value ("Fx Slot" + juce::String (slot + 1) + " Effect Select") != 0))
                << slot;
        EXPECT_EQ (tabs.effects.getArpLamp().getColourIndex(), value ("Arpeggiator On"));
        EXPECT_EQ (tabs.effects.getVocoderLamp().getColourIndex(), value ("Vocoder On"));
        EXPECT_EQ (tabs.effects.getVocalTuneLamp().getColourIndex(),
                   lit (value ("VocalTune Mode") != 0));

        for (int f = 0; f < 2; ++f)
        {
            const auto prefix = "Filter" + juce::String (f + 1);
            EXPECT_EQ (tabs.filters.getTypeReadout (f).getCurrentText(),
                       quorlan::filterTypeNames[value (prefix + " Type")]);
            const char* const dials[] = { " Frequency", " Resonance", " Drive" };
            for (int d = 0; d < 3; ++d)
                EXPECT_FLOAT_EQ (tabs.filters.getDial (f, d).getValue(),
                                 normalised (prefix + dials[d]));
        }

        bool anyTweak = false;
        for (int knob = 0; knob < 8; ++knob)
        {
            const auto choice = value ("Tweak Select" + juce::String (knob + 1));
            // Choice 0 drives nothing, and a choice at or past the number of known targets must
            // leave the lamp dark too.
            const auto drives = choice >= 1 && choice < quorlan::getNumTweakChoices();
            anyTweak = anyTweak || drives;
            EXPECT_EQ (tabs.perform.getTweakLamp (knob).getColourIndex(), lit (drives)) << knob;
        }
        EXPECT_EQ (tabs.perform.getTweakCaption().getColourIndex(), lit (anyTweak));

        for (int button = 0; button < 8; ++button)
        {
            // The amp envelope must name the button exactly, while the other envelopes wrap in
            // groups of eight: values 2 and 10 both give (value - 1) % 8 = 1, the second button.
            // Value 0 uses no button.
            bool used = value ("AmpEnv Touch Trigger") == button + 1;
            for (auto* name : { "FiltEnv Touch Trigger", "Env3 Touch Trigger", "Env4 Touch Trigger",
                                "Env5 Touch Trigger", "Env6 Touch Trigger" })
                used = used || (value (name) > 0 && (value (name) - 1) % 8 == button);
            // Matrix slots match exactly as well, without wrapping, so a touch value above 8
            // lights no button.
            for (int s = 1; s <= 20; ++s)
                used =
                    used || value ("ModMatrix" + juce::String (s) + " Touch Enable") == button + 1;
            EXPECT_EQ (tabs.perform.getAnimateLamp (button).getColourIndex(), lit (used)) << button;
        }

        for (int osc = 0; osc < 3; ++osc)
        {
            const auto prefix = "Osc" + juce::String (osc + 1);
            // A waveform number beyond the last picture shows the last one: 80 becomes 71.
            EXPECT_EQ (tabs.oscillators.getWaveform (osc).getIndex(),
                       juce::jlimit (0, 71, value (prefix + " Waveform/WT/Audio")));
            EXPECT_EQ (tabs.oscillators.getSemitones (osc).getValue(),
                       value (prefix + " Semitone Offset"));
            EXPECT_EQ (tabs.oscillators.getDetune (osc).getValue(),
                       value (prefix + " Cents Offset"));
            const auto level = normalised (prefix + " Mix Level");
            EXPECT_FLOAT_EQ (tabs.oscillators.getMixerBar (osc).getValue(), level);
            EXPECT_EQ (tabs.oscillators.getCaption (osc).getColourIndex(), lit (level > 0.0f));
        }
        // Only modes 2 and 3 light the poly caption; all other modes leave it dark.
        const auto mode = value ("Polyphony Mode");
        EXPECT_EQ (tabs.oscillators.getPoly().getColourIndex(), lit (mode == 2 || mode == 3));
        EXPECT_EQ (tabs.oscillators.getUnison().getColourIndex(),
                   lit (value ("Unison Count") >= 1));
        EXPECT_EQ (tabs.oscillators.getPortamento().getColourIndex(),
                   lit (value ("Portamento Rate") >= 1));

        for (int slot = 0; slot < 20; ++slot)
        {
            const auto prefix = "ModMatrix" + juce::String (slot + 1);
            // One nonzero source or touch button is enough, but the depth must be nonzero too.
            // Sources 0 and 0 with touch 3 give a sum of 3, which lights the lamp at depth 10 and
            // not at depth 0.
            const auto sources = value (prefix + " Source1") + value (prefix + " Source2")
                                 + value (prefix + " Touch Enable");
            EXPECT_EQ (tabs.modulation.getSlotLamps().isLampOn (slot),
                       sources > 0 && value (prefix + " Depth") != 0)
                << slot;
        }
        for (int lfo = 0; lfo < 3; ++lfo)
        {
            const auto prefix = "Lfo" + juce::String (lfo + 1);
            EXPECT_EQ (tabs.modulation.getLfo (lfo).getWaveform(), value (prefix + " Waveform"));
            EXPECT_FLOAT_EQ (tabs.modulation.getLfo (lfo).getRate(), normalised (prefix + " Rate"));
        }

        // The amp envelope's thumbnail is the oscillator section's envelope.
        SharedShapeTables direct;
        float amp[8];
        const char* const names[] = { " Attack",       " Attack Slope",  " Decay",  " Decay Slope",
                                      " Sustain Time", " Sustain Level", " Release" };
        for (int i = 0; i < 7; ++i)
            amp[i] = normalised (juce::String ("AmpEnv") + names[i]);
        // The shape takes eight inputs but the envelope has seven names here, so the release fills
        // the last two places.
        amp[7] = amp[6];
        direct.updateShapeTable (0, amp);
        const auto* shown = tabs.modulation.getPlot (0).getTable();
        // A failed ASSERT leaves only this helper, not the calling test, but it does keep a null
        // table from being read below.
        ASSERT_NE (shown, nullptr);
        // Compared without tolerance: both tables must come from the same calculation on the same
        // inputs, so all 512 entries have to be equal.
        EXPECT_TRUE (
            std::equal (shown->getData(), shown->getData() + 512, direct.getTable (0).getData()));
    }

    const PatchImage patch{ "Tabs Patch", 21 };
};
} // namespace

TEST_F (TabsOnSynth, ShowTheSynthesizersPatchAndFollowItsPanel)
{
    // The synthesizer gets the patch before the editor starts, so the editor's first dump already
    // carries it. The tabs are built before the tree is confirmed to hold the patch, so they may
    // have to follow values that arrive later.
    loadPatch (patch);
    shell.emplace();
    TabSet tabs (tree());
    ASSERT_TRUE (holds (patch)) << patch.differencesFrom (tree()).joinIntoString ("\n");
    expectTabsShowThePatch (tabs);

    tabs.oscillators.setToggleState (true, juce::sendNotification);
    saveSnapshot (tabs.window, "tabs_window_synth_patch");
    saveImage (tabs.renderStates(), "tabs_states_synth_patch");
    // Close-ups of the two dense tabs, the oscillators tab on.
    saveImage (tabs.renderTab (TabSet::oscillatorsIndex, 3.0f), "tabs_oscillators_synth_patch_x3");
    saveImage (tabs.renderTab (TabSet::modulationIndex, 3.0f), "tabs_modulation_synth_patch_x3");
    saveImage (tabs.renderTab (TabSet::performIndex, 3.0f), "tabs_perform_synth_patch_x3");

    // A panel move reaches the tab and is not sent back.
    const auto received = synth->received().size();
    // Picks a type the patch does not have, 12 if it is 13 and 13 otherwise. With an unchanged
    // value the wait below would succeed at once and prove nothing.
    const auto type = value ("Filter2 Type") == 13 ? 12 : 13;
    ASSERT_TRUE (synth->movePanelControl ("Filter2 Type", type));
    ASSERT_TRUE (pumpUntil (
        [&] {
            return tabs.filters.getTypeReadout (1).getCurrentText()
                   == quorlan::filterTypeNames[type];
        },
        replyTimeoutMs));
    // Chosen to differ for the same reason: 5 if the patch has 7, otherwise 7.
    const auto semitones = value ("Osc1 Semitone Offset") == 7 ? 5 : 7;
    ASSERT_TRUE (synth->movePanelControl ("Osc1 Semitone Offset", semitones));
    ASSERT_TRUE (pumpUntil (
        [&] { return tabs.oscillators.getSemitones (0).getValue() == semitones; }, replyTimeoutMs));
    // Runs whatever is still queued first, so that an echo waiting in the message queue gets its
    // chance to be sent before the count is compared.
    pumpPending();
    EXPECT_EQ (synth->received().size(), received);
}
} // namespace tarvell::test
