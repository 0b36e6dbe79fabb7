// The effects page on the editor's patch tree, with the editor on the real port library and the
// simulated synthesizer: the page shows the synthesizer's patch and its edits reach it.

#include "LibraryFixture.h"

#include "MessagePump.h"
#include "Snapshot.h"
#include "model/ProjectTree.h"
#include "pages/effects/EffectsPage.h"

namespace tarvell::test
{
namespace
{
class EffectsPageOnSynth : public EditorOnSynth
{
protected:
    juce::ValueTree fx() { return tree().getChildWithName (ParameterIds::fx); }

    const PatchImage patch{ "Effects Patch", 5 };
    /** Where the patch dump carries "Fx Slot1 Effect Select". */
    static constexpr int slot1EffectOffset = 215;
};
} // namespace

TEST_F (EffectsPageOnSynth, ShowsTheSynthesizersEffectsAndSendsATypeChange)
{
    // The patch goes into the synthesizer before the editor's shell is created, and the page is
    // built from the tree after that. The assertion below then stops the test unless the tree
    // holds the patch, since comparing the page with some other tree contents would prove nothing.
    loadPatch (patch);
    shell.emplace();
    EffectsPage page (fx());
    page.setSize (775, 600);
    ASSERT_TRUE (holds (patch)) << patch.differencesFrom (tree()).joinIntoString ("\n");

    auto section = fx();
    auto& routing = page.getRoutingControls();
    for (int slot = 0; slot < 5; ++slot)
    {
        SCOPED_TRACE (slot);
        const juce::Identifier effect ("Fx Slot" + juce::String (slot + 1) + " Effect Select");
        const juce::Identifier level ("FxSlot" + juce::String (slot + 1) + " Level");
        // The tree's value is clamped to the fifteen types before the comparison, so a patch byte
        // of 20 would be compared as 14.
        EXPECT_EQ (routing.getSlot (slot).getChooser().getIndex(),
                   juce::jlimit (0, 14, getParameterInt (section, effect)));
        EXPECT_NEAR (routing.getSlot (slot).getAmountKnob().getValue(),
                     getParameterNormalised (section, level), 1e-6);
    }
    EXPECT_EQ (routing.getRouting(), getParameterInt (section, ParameterIds::fxRouting));
    EXPECT_NEAR (routing.getFeedbackKnob().getValue(),
                 getParameterNormalised (section, ParameterIds::fxFeedback), 1e-6);
    EXPECT_EQ (page.getChordToggle().getToggleState(),
               getParameterInt (section, ParameterIds::chorderOn) != 0);
    auto& vocoder = dynamic_cast<VocoderControls&> (page.getPanel (1));
    EXPECT_NEAR (vocoder.getKnob (0).getValue(),
                 getParameterNormalised (section, ParameterIds::vocoderLevel), 1e-6);
    saveSnapshot (page, "effects_page_synth_patch");

    // A new type for slot 1 from its menu goes to the synthesizer.
    setParameterInt (section, ParameterIds::fxSlot, 0);
    const auto before = getParameterInt (section, ParameterIds::fxSlot1EffectSelect);
    int chosen = -1;
    // The search starts at 1 to leave out bypass, then takes the lowest type that slot 1 does not
    // hold already and that no other slot holds. If slot 1 has 1 and slot 2 has 2, it picks 3.
    for (int t = 1; t < 15 && chosen < 0; ++t)
        if (t != before && !routing.getSlot (0).isUsedElsewhere (t))
            chosen = t;
    ASSERT_GE (chosen, 0);
    // Menu item ids are the type plus one, because a JUCE popup menu returns 0 when it is
    // dismissed without a choice.
    routing.getSlot (0).getChooser().handleMenuResult (chosen + 1);
    // The edit travels to the synthesizer through the message loop, so the test keeps pumping
    // until the byte in the simulated program has changed, and gives up at the timeout.
    ASSERT_TRUE (pumpUntil ([&] { return synth->programByte (slot1EffectOffset) == chosen; },
                            replyTimeoutMs));
    EXPECT_EQ (page.getEditControls().getEditor (chosen)->isVisible(), true);

    for (int tab : { 1, 2 })
    {
        page.getTabControls().setSelectedTab (tab);
        // Calling the callback directly switches the panel without relying on setSelectedTab to
        // notify, so the snapshot shows the wanted panel.
        page.getTabControls().onTabChanged (tab);
        saveSnapshot (page, "effects_page_panel_" + juce::String (tab));
    }
}
} // namespace tarvell::test
