/*
 * Checks the perform page on a project tree of its own, with no synthesizer attached. The page has
 * two halves: tweak groups, where a chooser picks which parameter the group's knob drives, and
 * animate controls, where touch buttons and lamps reflect touch values and trigger assignments.
 * State passes through the tree, so a test changes a control or a property and then looks at the
 * other side. A WriteRecorder made after the setup shows which properties the step wrote, and so
 * whether a refresh wrote something back. Groups, buttons and lamps count from 0 while the
 * parameter names count from 1, so group 1 belongs to tweakSelect2.
 */
#include "pages/perform/PerformPage.h"
#include "WriteRecorder.h"
#include "controls/TweakTargets.h"
#include "model/ParameterIds.h"
#include "model/ProjectTree.h"

#include "MouseEvents.h"
#include "Snapshot.h"

#include <gtest/gtest.h>

namespace
{
using tarvell::test::WriteRecorder;

/** A press or release on `target` of a press that began on `origin`. */
juce::MouseEvent mouseEvent (juce::Component& target, juce::Component& origin)
{
    // The two positions are equal, so the event carries no drag, and origin is the one thing that
    // tells a button's own release from a foreign one.
    return tarvell::test::mouseEvent (target, { 10.0f, 10.0f }, { 10.0f, 10.0f }, &origin);
}

// Returns a handle on the same data, so writes through it reach the tree and its listeners. A name
// that is not there gives an invalid tree.
juce::ValueTree section (juce::ValueTree& root, const juce::Identifier& id)
{
    return root.getChildWithName (id);
}

// The tree comes before the page, which is built on it and is destroyed first. The page gets the
// whole tree, because a tweak knob may drive a parameter in another section.
class PerformPageTest : public ::testing::Test
{
protected:
    PerformPageTest() { page.setSize (775, 600); }

    juce::ValueTree tree = buildProjectTree();
    juce::ValueTree perform = section (tree, ParameterIds::perform);
    juce::ValueTree modulation = section (tree, ParameterIds::modulation);
    PerformPage page{ tree };
};
} // namespace

// Walks the complete choice list, so that an entry inserted or dropped in either the name table or
// the target table shows up as a mismatch from that choice on.
TEST (TweakTargets, EveryChoiceNamesAndDrivesTheParameterTheSynthesizerUses)
{
    const auto root = buildProjectTree();
    ASSERT_EQ (quorlan::getNumTweakChoices(), 127);
    const auto* names = quorlan::getTweakChoiceNames();

    for (int choice = 0; choice < 127; ++choice)
    {
        SCOPED_TRACE (choice);
        const auto target = quorlan::tweakTargetForChoice (choice);
        // Two choices have no parameter behind them: 0, "None", and the one the editor has no
        // property for. They must give an invalid identifier.
        if (choice == 0 || choice == quorlan::tweakChoiceWithoutProperty)
        {
            EXPECT_FALSE (target.isValid());
            continue;
        }
        // The checks below use the target's name, so an invalid one ends the test here.
        ASSERT_TRUE (target.isValid());
        // The synthesizer abbreviates some names ("Interpol", "Mod Dept") and misspells one.
        const auto synthName = juce::String (names[choice]).replace ("Outut", "Output");
        // A prefix match accepts a shortened name, as "Mod Dept" begins "Mod Depth", but still
        // rejects a different parameter.
        EXPECT_TRUE (target.toString().startsWith (synthName))
            << names[choice] << " drives " << target.toString();
        EXPECT_TRUE (findSectionHolding (root, target).hasProperty (target));
    }
    EXPECT_STREQ (names[101], "Gator Level");
    // One below the first choice, one past the last (126), and one far outside: the lookup has to
    // answer with an invalid identifier.
    for (int outside : { -1, 127, 1000 })
        EXPECT_FALSE (quorlan::tweakTargetForChoice (outside).isValid());
}

TEST_F (PerformPageTest, ChoosingATargetWritesTheSelectorAndShowsTheTargetsValueWithoutWriting)
{
    auto filter = section (tree, ParameterIds::filter);
    // Set before the group points at this parameter, so the knob can get the value only by reading
    // it when the choice is made.
    setParameterNormalised (filter, ParameterIds::filter1Frequency, 0.4f);
    auto& group = page.getTweakControls().getGroup (1);

    WriteRecorder recorder (tree);
    group.targetChooser.handleMenuResult (37 + 1);

    // The knob moves to the target's value as part of this step. Had that move been treated as a
    // user's change, "Filter1 Frequency" would follow the selector in the list. The writes list
    // holds bare parameter names, without the section.
    EXPECT_EQ (recorder.writes, juce::StringArray ("Tweak Select2"));
    EXPECT_EQ (getParameterInt (perform, ParameterIds::tweakSelect2), 37);
    EXPECT_NEAR (group.knob.getValue(),
                 getParameterNormalised (filter, ParameterIds::filter1Frequency), 1e-6);
    EXPECT_EQ (group.valueLabel.getText(), "0.4");
}

TEST_F (PerformPageTest, TheKnobDrivesItsTargetAndEveryGroupOnThatTargetFollows)
{
    // Points groups 1 and 5 at the same parameter before recording starts.
    setParameterInt (perform, ParameterIds::tweakSelect2, 37);
    setParameterInt (perform, ParameterIds::tweakSelect6, 37);
    auto& tweak = page.getTweakControls();

    WriteRecorder recorder (tree);
    // The synchronous notification runs the knob's change handling inside this call, as a user's
    // drag would, so the results can be read at once.
    tweak.getGroup (1).knob.setValue (0.6, juce::sendNotificationSync);

    // A single write, although two knobs end up moving: the following group takes the value
    // without writing it again.
    EXPECT_EQ (recorder.writes, juce::StringArray ("Filter1 Frequency"));
    // The tolerance leaves room for the stored whole number. On a range of 0 to 127, 0.6 becomes
    // 76, and 76 / 127 is about 0.598.
    EXPECT_NEAR (getParameterNormalised (section (tree, ParameterIds::filter),
                                         ParameterIds::filter1Frequency),
                 0.6f, 0.01f);
    for (int g : { 1, 5 })
    {
        // Compared with the stored value and not with 0.6, so the knob that was turned must also
        // have settled on the step the tree holds.
        EXPECT_NEAR (tweak.getGroup (g).knob.getValue(),
                     getParameterNormalised (section (tree, ParameterIds::filter),
                                             ParameterIds::filter1Frequency),
                     1e-6);
        EXPECT_EQ (tweak.getGroup (g).valueLabel.getText(), "0.6");
    }
    // Group 0 still has choice 0 and keeps its resting caption.
    EXPECT_EQ (tweak.getGroup (0).valueLabel.getText(), "Tweak 1");
}

// Covers both ways of having no target, "None" and a choice the editor lacks a parameter for; the
// group must treat them alike.
TEST_F (PerformPageTest, AGroupThatDrivesNothingWritesNothingAndMatchesNothing)
{
    struct Case
    {
        int choice;
        const char* what;
    };
    for (auto c : { Case{ 0, "None" }, Case{ 101, "Gator Level" } })
    {
        SCOPED_TRACE (c.what);
        setParameterInt (perform, ParameterIds::tweakSelect3, c.choice);
        auto& group = page.getTweakControls().getGroup (2);
        // Without a target the label shows the group's own caption, numbered from 1, in place of a
        // value.
        EXPECT_EQ (group.valueLabel.getText(), "Tweak 3");

        WriteRecorder recorder (tree);
        group.knob.setValue (0.8, juce::sendNotificationSync);
        EXPECT_TRUE (recorder.writes.isEmpty());
        auto oscillator = section (tree, ParameterIds::oscillator);
        // Writes a real parameter that another choice would drive. A group without a target must
        // not take it for its own, and the caption shows whether it did.
        setParameterNormalised (oscillator, ParameterIds::portamentoRate, 0.9f);
        EXPECT_EQ (group.valueLabel.getText(), "Tweak 3");
    }
}

TEST_F (PerformPageTest, AKnobTakesInputOnlyWhileItsChoiceDrivesAParameter)
{
    // One change of choice: who makes it, and whether the knob should take input afterwards.
    struct Step
    {
        int choice;
        bool fromUser; // else from the synthesizer
        bool active;
    };
    // The steps build on one another. They enter and leave the active state from both sides, and 0
    // to 101 goes from one inactive choice straight to another, where the knob has to stay dimmed.
    const Step steps[] = {
        { 37, true, true },    // "Filter1 Frequency"
        { 101, false, false }, // "Gator Level": the editor has no parameter for it
        { 102, false, true },  { 0, true, false }, // "None"
        { 101, true, false },  { 1, false, true },
    };
    auto& group = page.getTweakControls().getGroup (4);
    // Active and dimmed are tested separately because they are not plain opposites: a knob that is
    // enabled but half transparent is neither, and fails the check.
    const auto isActive = [&group]
    { return group.knob.isEnabled() && group.knob.getAlpha() == 1.0f; };
    // JUCE keeps a component's alpha in eight bits, so 0.5 comes back slightly off and needs a
    // tolerance, while 1.0 comes back exact.
    const auto isDimmed = [&group]
    { return !group.knob.isEnabled() && std::abs (group.knob.getAlpha() - 0.5f) < 0.01f; };

    // The first step must start from an inactive knob, or becoming active would prove nothing.
    ASSERT_EQ (getParameterInt (perform, ParameterIds::tweakSelect5), 0);
    EXPECT_TRUE (isDimmed());
    for (auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.choice)
                      + (step.fromUser ? " by the user" : " by the synth"));
        // The two branches reach the same property by different routes: through the chooser and
        // its binding, or straight into the tree as an incoming value would.
        if (step.fromUser)
            group.targetChooser.handleMenuResult (step.choice + 1);
        else
            setParameterInt (perform, ParameterIds::tweakSelect5, step.choice);
        ASSERT_EQ (getParameterInt (perform, ParameterIds::tweakSelect5), step.choice);
        EXPECT_EQ (isActive(), step.active);
        EXPECT_EQ (isDimmed(), !step.active);
        // The other groups keep what their own choice says.
        EXPECT_TRUE (!page.getTweakControls().getGroup (3).knob.isEnabled());
    }
}

TEST (TweakControlsAlone, LeaveTheirChoosersToTheOwnersBinder)
{
    // One path from a choice to the selector: the page binds each chooser, so a group forwarding
    // the choice itself would be replaced and never run.
    TweakControls tweak;
    for (int g = 0; g < TweakControls::numGroups; ++g)
        EXPECT_FALSE (tweak.getGroup (g).targetChooser.onChange) << g;
}

TEST_F (PerformPageTest, TouchButtonsWriteTheirTouchUnlessHoldKeepsIt)
{
    auto& animate = page.getAnimateControls();
    // Button 2 belongs to touch3.
    auto& button = animate.getButton (2);

    button.mouseDown (mouseEvent (button, button));
    EXPECT_FLOAT_EQ (getParameterNormalised (perform, ParameterIds::touch3), 1.0f);
    EXPECT_EQ (button.getIndex(), 1);
    button.mouseUp (mouseEvent (button, button));
    EXPECT_FLOAT_EQ (getParameterNormalised (perform, ParameterIds::touch3), 0.0f);
    EXPECT_EQ (button.getIndex(), 0);

    // A release that began elsewhere is no release of this button.
    button.mouseDown (mouseEvent (button, button));
    // Delivered to button 2 but begun on button 3, so the touch stays at 1. The next line ends the
    // press properly before hold is tried.
    button.mouseUp (mouseEvent (button, animate.getButton (3)));
    EXPECT_FLOAT_EQ (getParameterNormalised (perform, ParameterIds::touch3), 1.0f);
    button.mouseUp (mouseEvent (button, button));

    // With hold on, a press still sets the touch but the release leaves it alone.
    setParameterNormalised (perform, ParameterIds::touchHold, 1.0f);
    button.mouseDown (mouseEvent (button, button));
    // Made after the press, whose write is expected; just the release is under observation.
    WriteRecorder recorder (tree);
    button.mouseUp (mouseEvent (button, button));
    EXPECT_TRUE (recorder.writes.isEmpty());
    EXPECT_FLOAT_EQ (getParameterNormalised (perform, ParameterIds::touch3), 1.0f);
}

TEST_F (PerformPageTest, LampsShowWhichButtonsTheEnvelopesAndSlotsUse)
{
    auto oscillator = section (tree, ParameterIds::oscillator);
    auto filter = section (tree, ParameterIds::filter);
    auto& animate = page.getAnimateControls();
    // Collects the indices of the lit lamps, so a comparison also catches a lamp that should have
    // gone dark.
    const auto envLit = [&]
    {
        std::vector<int> lit;
        for (int i = 0; i < 8; ++i)
            if (animate.getEnvTriggerLamp (i).getColourIndex() == 1)
                lit.push_back (i);
        return lit;
    };

    // Holds pointers so that the table can name parameters and sections without copying them; the
    // sections are locals or fixture members that outlive it.
    struct Case
    {
        const juce::Identifier* id;
        juce::ValueTree* section;
        int value;
        std::vector<int> lit;
    };
    // The cases run in order on one tree. An envelope is set back to 0 before the next one is
    // tried, so a lit lamp has one possible cause. Filter values wrap round eight buttons: 11
    // gives (11 - 1) % 8 = 2, 17 gives 0, and 24 for envelope 5 gives 7. Going from 11 to 17
    // directly also shows that the old lamp is released.
    const Case cases[] = {
        { &ParameterIds::ampEnvTouchTrigger, &oscillator, 3, { 2 } },
        { &ParameterIds::ampEnvTouchTrigger, &oscillator, 0, {} },
        { &ParameterIds::filtEnvTouchTrigger, &filter, 11, { 2 } },
        { &ParameterIds::filtEnvTouchTrigger, &filter, 17, { 0 } },
        { &ParameterIds::filtEnvTouchTrigger, &filter, 0, {} },
        { &ParameterIds::env5TouchTrigger, &modulation, 24, { 7 } },
        { &ParameterIds::env5TouchTrigger, &modulation, 0, {} },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.id->toString() + " = " + juce::String (c.value));
        setParameterInt (*c.section, *c.id, c.value);
        EXPECT_EQ (envLit(), c.lit);
    }

    // Two slots on one button light its lamp once; it goes dark only when both let go.
    setParameterInt (modulation, ParameterIds::modMatrix2TouchEnable, 5);
    setParameterInt (modulation, ParameterIds::modMatrix9TouchEnable, 5);
    EXPECT_EQ (animate.getModSlotLamp (4).getColourIndex(), 1);
    // Frame 2 marks a button that is in use but not touched.
    EXPECT_EQ (animate.getButton (4).getIndex(), 2);
    setParameterInt (modulation, ParameterIds::modMatrix2TouchEnable, 0);
    // Slot 9 still holds the button, so the lamp has to be worked out from the slots together and
    // not from the one that changed.
    EXPECT_EQ (animate.getModSlotLamp (4).getColourIndex(), 1);
    setParameterInt (modulation, ParameterIds::modMatrix9TouchEnable, 0);
    EXPECT_EQ (animate.getModSlotLamp (4).getColourIndex(), 0);
    EXPECT_EQ (animate.getButton (4).getIndex(), 0);

    // A touched button keeps its touched frame while its lamps change, then shows them.
    setParameterNormalised (perform, ParameterIds::touch5, 1.0f);
    // Slot 1 takes the button while it is touched: the frame stays at 1, and the assignment
    // becomes visible as frame 2 once the touch ends.
    setParameterInt (modulation, ParameterIds::modMatrix1TouchEnable, 5);
    EXPECT_EQ (animate.getButton (4).getIndex(), 1);
    setParameterNormalised (perform, ParameterIds::touch5, 0.0f);
    EXPECT_EQ (animate.getButton (4).getIndex(), 2);
}

TEST (PerformPageConstruction, ShowsTheTreesValuesFromTheStartAndWritesNothing)
{
    auto tree = buildProjectTree();
    auto perform = tree.getChildWithName (ParameterIds::perform);
    auto oscillator = tree.getChildWithName (ParameterIds::oscillator);
    auto modulation = tree.getChildWithName (ParameterIds::modulation);
    // The values are chosen so that group 3, button 1 and two different lamps leave their resting
    // state, which a page that ignored the existing tree would not show.
    setParameterInt (perform, ParameterIds::tweakSelect4, 1);
    setParameterNormalised (oscillator, ParameterIds::portamentoRate, 0.5f);
    setParameterNormalised (perform, ParameterIds::touch2, 1.0f);
    setParameterInt (oscillator, ParameterIds::ampEnvTouchTrigger, 7);
    setParameterInt (modulation, ParameterIds::modMatrix20TouchEnable, 8);

    // Starts after the seeding, so a write in the log could come from nothing but building the
    // page.
    WriteRecorder recorder (tree);
    PerformPage page (tree);

    EXPECT_TRUE (recorder.writes.isEmpty());
    auto& group = page.getTweakControls().getGroup (3);
    // Choice 1 drives the portamento rate, which lives in the oscillator section, so the knob's
    // first value has to be found outside the perform section.
    EXPECT_EQ (group.targetChooser.getIndex(), 1);
    EXPECT_NEAR (group.knob.getValue(),
                 getParameterNormalised (oscillator, ParameterIds::portamentoRate), 1e-6);
    EXPECT_EQ (page.getAnimateControls().getButton (1).getIndex(), 1);
    // Trigger value 7 lights lamp 6, and slot value 8 lights the last lamp, 7.
    EXPECT_EQ (page.getAnimateControls().getEnvTriggerLamp (6).getColourIndex(), 1);
    EXPECT_EQ (page.getAnimateControls().getModSlotLamp (7).getColourIndex(), 1);
}

TEST_F (PerformPageTest, LaysOutGroupsLampsAndButtonsAtThePageSize)
{
    auto& tweak = page.getTweakControls();
    auto& animate = page.getAnimateControls();
    // Both panels are 775 - 2 * 16 = 743 wide. The lower one starts 12 below the upper (16 + 344 +
    // 12 = 372) and ends at 584, 16 above the page's edge.
    EXPECT_EQ (tweak.getBounds(), juce::Rectangle<int> (16, 16, 743, 344));
    EXPECT_EQ (animate.getBounds(), juce::Rectangle<int> (16, 372, 743, 212));
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        // Group bounds are relative to the tweak panel. Columns are 182 apart, and the second row
        // starts 20 below the first: 36 + 136 + 20 = 192.
        EXPECT_EQ (tweak.getGroup (i).getBounds(),
                   juce::Rectangle<int> (36 + 182 * i, 36, 122, 136));
        EXPECT_EQ (tweak.getGroup (i + 4).getBounds(),
                   juce::Rectangle<int> (36 + 182 * i, 192, 122, 136));
    }
    auto& group = tweak.getGroup (0);
    // These bounds are relative to the group. The knob is centred, as 21 + 80 / 2 is half of 122,
    // and the label begins where the knob ends, at 116.
    EXPECT_EQ (group.targetChooser.getBounds(), juce::Rectangle<int> (0, 0, 122, 26));
    EXPECT_EQ (group.valueLabel.getBounds(), juce::Rectangle<int> (0, 116, 122, 20));
    EXPECT_EQ (group.knob.getBounds(), juce::Rectangle<int> (21, 36, 80, 80));
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        // Lamps and button share a centre line in each column: 12 + 72 / 2 and 5 + 86 / 2 are both
        // 48, and columns are 92 apart.
        EXPECT_EQ (animate.getEnvTriggerLamp (i).getBounds(),
                   juce::Rectangle<int> (12 + 92 * i, 36, 72, 36));
        EXPECT_EQ (animate.getModSlotLamp (i).getBounds(),
                   juce::Rectangle<int> (12 + 92 * i, 164, 72, 36));
        EXPECT_EQ (animate.getButton (i).getBounds(),
                   juce::Rectangle<int> (5 + 92 * i, 75, 86, 86));
    }
}

TEST_F (PerformPageTest, RendersWithLampsLitAndATouchedButton)
{
    // Sets up one picture with several states at once: two driven groups, envelope lamp 0, slot
    // lamp 3 and a touched button 5.
    setParameterInt (perform, ParameterIds::tweakSelect1, 37);
    setParameterInt (perform, ParameterIds::tweakSelect5, 69);
    auto filter = section (tree, ParameterIds::filter);
    auto oscillator = section (tree, ParameterIds::oscillator);
    setParameterNormalised (filter, ParameterIds::filter1Frequency, 0.7f);
    setParameterInt (oscillator, ParameterIds::ampEnvTouchTrigger, 1);
    setParameterInt (modulation, ParameterIds::modMatrix3TouchEnable, 4);
    setParameterNormalised (perform, ParameterIds::touch6, 1.0f);
    const auto file = tarvell::test::saveSnapshot (page, "perform_page");
    EXPECT_TRUE (file.existsAsFile());
}

TEST_F (PerformPageTest, RendersGroupsThatDriveNothingDimmed)
{
    // Groups 1 and 5 drive a parameter; 2 and 6 "None", 3 "Gator Level", the rest "None".
    setParameterInt (perform, ParameterIds::tweakSelect1, 37);
    setParameterInt (perform, ParameterIds::tweakSelect5, 69);
    // Puts the choice without a parameter next to "None" groups, so both kinds of inactive knob
    // can be compared with the driven ones in the same picture.
    setParameterInt (perform, ParameterIds::tweakSelect3, quorlan::tweakChoiceWithoutProperty);
    auto filter = section (tree, ParameterIds::filter);
    setParameterNormalised (filter, ParameterIds::filter1Frequency, 0.7f);
    const auto file = tarvell::test::saveSnapshot (page, "perform_page_inactive_tweaks");
    EXPECT_TRUE (file.existsAsFile());
}
