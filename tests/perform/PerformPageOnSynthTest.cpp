// The perform page on the editor's patch tree, with the editor on the real port library and the
// simulated synthesizer: the page shows the synthesizer's patch and its edits reach it.

#include "LibraryFixture.h"

#include "MessagePump.h"
#include "Snapshot.h"
#include "controls/TweakTargets.h"
#include "model/ProjectTree.h"
#include "pages/perform/PerformPage.h"

namespace tarvell::test
{
namespace
{
// Pairs the editor on the simulated synthesizer with a known patch image. Expected values are read
// from the image and not from the tree, so the checks span the whole way from synthesizer to
// control.
class PerformPageOnSynth : public EditorOnSynth
{
protected:
    int value (const juce::String& name) const { return patch.values.at (name); }

    /** Every tweak group, button and lamp shows what the synthesizer's patch says. */
    void expectPageShowsThePatch (PerformPage& page)
    {
        // Derives the expected state of the page from the patch by its own arithmetic, without
        // asking the page how it reached its state.
        auto root = tree();
        for (int g = 0; g < 8; ++g)
        {
            SCOPED_TRACE ("group " + juce::String (g));
            auto& group = page.getTweakControls().getGroup (g);
            // Parameter names count from 1 and groups from 0, so group 0 reads "Tweak Select1".
            const auto choice = value ("Tweak Select" + juce::String (g + 1));
            EXPECT_EQ (group.targetChooser.getIndex(), choice);
            const auto target = quorlan::tweakTargetForChoice (choice);
            // A choice that drives no parameter has no value to compare the knob with, so just its
            // chooser is checked.
            if (target.isValid())
            {
                EXPECT_NEAR (group.knob.getValue(),
                             getParameterNormalised (sectionHolding (root, target), target), 1e-6);
            }
        }
        for (int column = 0; column < 8; ++column)
        {
            SCOPED_TRACE ("column " + juce::String (column));
            auto& animate = page.getAnimateControls();
            // The amp envelope's value names a column directly, with 0 for none. The other
            // envelopes have values beyond 8 that wrap round the eight columns: 11 gives (11 - 1)
            // % 8 = 2, the third column.
            bool envelope = value ("AmpEnv Touch Trigger") == column + 1;
            for (auto* name : { "FiltEnv Touch Trigger", "Env3 Touch Trigger", "Env4 Touch Trigger",
                                "Env5 Touch Trigger", "Env6 Touch Trigger" })
                envelope = envelope || (value (name) > 0 && (value (name) - 1) % 8 == column);
            // Several of the twenty slots may name the same column; one is enough to light the
            // lamp.
            bool slot = false;
            for (int s = 1; s <= 20; ++s)
                slot =
                    slot || value ("ModMatrix" + juce::String (s) + " Touch Enable") == column + 1;
            EXPECT_EQ (animate.getEnvTriggerLamp (column).getColourIndex(), envelope ? 1 : 0);
            EXPECT_EQ (animate.getModSlotLamp (column).getColourIndex(), slot ? 1 : 0);
            // Touch takes precedence: a touched button shows frame 1 whatever its lamps say, an
            // untouched one shows 2 if either lamp is lit and 0 otherwise.
            const auto touched = value ("Touch" + juce::String (column + 1)) > 0;
            EXPECT_EQ (animate.getButton (column).getIndex(),
                       touched ? 1 : (envelope || slot ? 2 : 0));
        }
    }

    const PatchImage patch{ "Perform Patch", 11 };
};
} // namespace

TEST_F (PerformPageOnSynth, ShowsTheSynthesizersPatchAndSendsItsEdits)
{
    loadPatch (patch);
    shell.emplace();
    PerformPage page (tree());
    page.setSize (775, 600);
    // Stops here if the tree never received the patch, since the page checks that follow would
    // otherwise blame the page for it.
    ASSERT_TRUE (holds (patch)) << patch.differencesFrom (tree()).joinIntoString ("\n");
    expectPageShowsThePatch (page);
    saveSnapshot (page, "perform_page_synth_patch");

    // Choosing a target sends the selector; turning the knob sends the target's value.
    auto& group = page.getTweakControls().getGroup (1);
    // Choice 37 is Filter1 Frequency. The menu result is one higher because 0 is kept for a
    // dismissed menu.
    group.targetChooser.handleMenuResult (37 + 1);
    // Edits reach the synthesizer through the message loop, so the test pumps until the byte
    // arrives or the timeout passes.
    ASSERT_TRUE (pumpUntil ([&] { return synth->programByte (499) == 37; }, replyTimeoutMs));
    const auto before = synth->programByte (79);
    // Goes to the far side of the middle so the value is sure to move: a byte of 100 leads to 0.2,
    // a byte of 30 to 0.8.
    group.knob.setValue (before > 64 ? 0.2 : 0.8, juce::sendNotificationSync);
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            auto filter = sectionHolding (tree(), ParameterIds::filter1Frequency);
            // Agreement with the tree is not enough, as it could be agreement on the old value;
            // the byte must also have left it.
            return synth->programByte (79)
                       == getParameterInt (filter, ParameterIds::filter1Frequency)
                   && synth->programByte (79) != before;
        },
        replyTimeoutMs));

    // A panel move of the target moves the knob and is not sent back.
    const auto received = synth->received().size();
    // Picks a value the synthesizer does not hold, 101 if it is at 100, so the panel move is a
    // real change.
    const auto moved = synth->programByte (79) == 100 ? 101 : 100;
    ASSERT_TRUE (synth->movePanelControl ("Filter1 Frequency", moved));
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            auto filter = sectionHolding (tree(), ParameterIds::filter1Frequency);
            // The knob already agrees with the tree before the move arrives, so the wait also asks
            // for the new value in the tree.
            return std::abs (group.knob.getValue()
                             - getParameterNormalised (filter, ParameterIds::filter1Frequency))
                       < 1e-6
                   && getParameterInt (filter, ParameterIds::filter1Frequency) == moved;
        },
        replyTimeoutMs));
    // Gives an echo still waiting in the message queue the chance to go out before the count is
    // compared.
    pumpPending();
    EXPECT_EQ (synth->received().size(), received);
}
} // namespace tarvell::test
