/*
 * Drives the arpeggiator panel from both sides and checks that its controls and the parameter tree
 * agree. A table from arpCases pairs a user gesture with the integer it must store, and an integer
 * written to the tree with the value the control must then show. The binding tests run that table
 * on fresh panels, while a WriteRecorder on the tree counts writes, so an echo from control to
 * tree shows up as a surplus write. The remaining tests cover display texts, range limits, the
 * hidden tempo knob, pixel layout and snapshots.
 */
#include "controls/ArpeggiatorControls.h"
#include "BindingTestSupport.h"
#include "MessagePump.h"
#include "Snapshot.h"
#include "WidgetTestSupport.h"
#include "WriteRecorder.h"

#include <gtest/gtest.h>

namespace ids = ParameterIds;
using controls_binding_test::FxTree;
using tarvell::test::mouseAt;
using tarvell::test::wheel;
using tarvell::test::WriteRecorder;

namespace
{
constexpr int panelWidth = 563; // as the effects page lays it out
constexpr int panelHeight = 115;

struct Panel
{
    // The tree must be declared before the controls: arp is built from tree.fx, and on destruction
    // it goes first, while the tree it is bound to still exists.
    FxTree tree;
    ArpeggiatorControls arp{ tree.fx };

    // Child bounds are set when the panel is sized, so the layout and mouse tests need this.
    // ShowsThePatchItIsBuiltOn reads values only and builds its controls without it.
    Panel() { arp.setBounds (0, 0, panelWidth, panelHeight); }
};

// Clicks a toggle button and waits until its state has flipped. Running out of the wait is not
// reported here; the caller's own expectation then fails.
void click (juce::Button& button)
{
    // Must be read before the click, as the wait below compares against it.
    const auto before = button.getToggleState();
    // JUCE posts this click as a message instead of running it here, so the state changes only
    // once the message loop is pumped.
    button.triggerClick();
    tarvell::test::pumpUntil ([&] { return button.getToggleState() != before; }, 2000);
}

// One parameter seen from both directions. userChange and stored belong to the way from control to
// tree; treeValue, shown and expectedShown belong to the way back.
struct ArpCase
{
    juce::String name;
    juce::Identifier id;
    std::function<void (ArpeggiatorControls&)> userChange;
    // The integer the parameter must hold after userChange on a fresh panel, so it depends on the
    // start value where the gesture is a relative one such as a wheel step.
    int stored;
    int treeValue;
    std::function<double (ArpeggiatorControls&)> shown;
    // In the control's own unit: 0 or 1 for a toggle, the integer for a text control, and 0 to 1
    // for a knob.
    double expectedShown;
};

std::vector<ArpCase> arpCases()
{
    // Menu results are one-based, so result 19 stores sync 18. Knobs map 0 to 1 onto the
    // parameter's range: tempo 120 on 40 to 249 shows (120 - 40) / 209, and gate time 0.5 gives
    // 63.5 on 0 to 127, stored as 64. Swing runs from 1 to 99, so 0.5 gives 1 + 49 = 50.
    std::vector<ArpCase> cases{
        { "on", ids::arpeggiatorOn, [] (ArpeggiatorControls& a) { click (a.onButton); }, 1, 1,
          [] (ArpeggiatorControls& a) { return a.onButton.getToggleState() ? 1.0 : 0.0; }, 1.0 },
        { "latch", ids::arpeggiatorLatch, [] (ArpeggiatorControls& a) { click (a.latchButton); }, 1,
          1, [] (ArpeggiatorControls& a) { return a.latchButton.getToggleState() ? 1.0 : 0.0; },
          1.0 },
        { "length", ids::arpeggiatorLength,
          [] (ArpeggiatorControls& a) {
              // One notch up from the fresh value 2 gives the expected 3.
              a.length.mouseWheelMove (mouseAt (a.length, { 5, 5 }), wheel (1.0f));
          },
          3, 6, [] (ArpeggiatorControls& a) { return (double) a.length.getValue(); }, 6.0 },
        { "tempo", ids::arpeggiatorTempo,
          [] (ArpeggiatorControls& a) { a.tempoKnob.setValue (1.0, juce::sendNotificationSync); },
          249, 120, [] (ArpeggiatorControls& a) { return a.tempoKnob.getValue(); }, 80.0 / 209.0 },
        { "gate time", ids::arpeggiatorGateTime,
          [] (ArpeggiatorControls& a)
          { a.gateTimeKnob.setValue (0.5, juce::sendNotificationSync); },
          64, 100, [] (ArpeggiatorControls& a) { return a.gateTimeKnob.getValue(); },
          100.0 / 127.0 },
        { "swing", ids::arpeggiatorSwing,
          [] (ArpeggiatorControls& a) { a.swingKnob.setValue (0.5, juce::sendNotificationSync); },
          50, 99, [] (ArpeggiatorControls& a) { return a.swingKnob.getValue(); }, 1.0 },
        { "sync", ids::arpeggiatorRateSync,
          [] (ArpeggiatorControls& a) { a.sync.handleMenuResult (19); }, 18, 7,
          [] (ArpeggiatorControls& a) { return (double) a.sync.getIndex(); }, 7.0 },
        { "mode", ids::arpeggiatorMode,
          [] (ArpeggiatorControls& a) { a.mode.handleMenuResult (7); }, 6, 2,
          [] (ArpeggiatorControls& a) { return (double) a.mode.getIndex(); }, 2.0 },
        { "octaves", ids::arpeggiatorOctaves,
          [] (ArpeggiatorControls& a) {
              // One notch up from the fresh value 1 gives the expected 2.
              a.octaves.mouseWheelMove (mouseAt (a.octaves, { 5, 5 }), wheel (1.0f));
          },
          2, 6, [] (ArpeggiatorControls& a) { return (double) a.octaves.getValue(); }, 6.0 },
        { "pattern", ids::arpeggiatorPattern,
          [] (ArpeggiatorControls& a) { a.pattern.handleMenuResult (33); }, 32, 5,
          [] (ArpeggiatorControls& a) { return (double) a.pattern.getValue(); }, 5.0 },
    };

    // A step button stores 127 when switched on but already shows on for a stored 1. The lambdas
    // capture n by value because they run after this loop has ended.
    for (int n = 0; n < ArpeggiatorControls::numSteps; ++n)
        cases.push_back ({ "step " + juce::String (n + 1),
                           "Arpeggiator Pattern Button" + juce::String (n + 1),
                           [n] (ArpeggiatorControls& a) { click (*a.steps[(size_t) n]); }, 127, 1,
                           [n] (ArpeggiatorControls& a)
                           { return a.steps[(size_t) n]->getToggleState() ? 1.0 : 0.0; },
                           1.0 });

    return cases;
}
} // namespace

TEST (ArpeggiatorControls, BindsAllEighteenParameters)
{
    const auto cases = arpCases();
    // Ten named cases plus eight steps. A changed step count stops the test here.
    ASSERT_EQ (cases.size(), 18u);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new panel for every case, so a gesture starts from fresh values and no earlier case
        // can influence the count of writes.
        Panel panel;
        WriteRecorder listener (panel.tree.root);

        c.userChange (panel.arp);
        // Delivers what is still queued before counting, so a late second write is included.
        tarvell::test::pumpPending();
        EXPECT_EQ (listener.count (c.id), 1);
        // Together with the count above this proves that the single write went to this parameter
        // and no neighbour was touched.
        EXPECT_EQ (listener.writes.size(), 1) << "a user change wrote more than its own parameter";
        EXPECT_EQ (getParameterInt (panel.tree.fx, c.id), c.stored);

        Panel fresh;
        WriteRecorder freshListener (fresh.tree.root);
        setParameterInt (fresh.tree.fx, c.id, c.treeValue);
        tarvell::test::pumpPending();
        EXPECT_NEAR (c.shown (fresh.arp), c.expectedShown, 1.0e-6);
        // The one write is the setParameterInt above; a control that answered its refresh with a
        // write would make it two.
        EXPECT_EQ (freshListener.writes.size(), 1) << "a refresh wrote back";
    }
}

TEST (ArpeggiatorControls, ShowsThePatchItIsBuiltOn)
{
    FxTree tree;
    const auto cases = arpCases();

    for (const auto& c : cases)
        setParameterInt (tree.fx, c.id, c.treeValue);

    // Attached after the patch is written and before the controls are built, so the final
    // expectation of 0 covers exactly the construction.
    WriteRecorder listener (tree.root);
    ArpeggiatorControls arp (tree.fx);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (c.shown (arp), c.expectedShown, 1.0e-6);
    }

    EXPECT_EQ (listener.writes.size(), 0);
}

TEST (ArpeggiatorControls, EachStepFollowsOnlyItsOwnParameter)
{
    for (int changed = 0; changed < ArpeggiatorControls::numSteps; ++changed)
    {
        SCOPED_TRACE (changed + 1);
        Panel panel;
        // Any value above zero must light the step, so a tiny one is used instead of full scale.
        // No messages are pumped before the check, so the refresh has to arrive within this call.
        setParameterNormalised (panel.tree.fx,
                                "Arpeggiator Pattern Button" + juce::String (changed + 1), 0.01f);

        for (int n = 0; n < ArpeggiatorControls::numSteps; ++n)
            EXPECT_EQ (panel.arp.steps[(size_t) n]->getToggleState(), n == changed)
                << "step " << n + 1;

        // The step is on by now, so this click switches it off and must store exactly 0.
        click (*panel.arp.steps[(size_t) changed]);
        EXPECT_FLOAT_EQ (getParameterNormalised (panel.tree.fx, "Arpeggiator Pattern Button"
                                                                    + juce::String (changed + 1)),
                         0.0f);
    }
}

TEST (ArpeggiatorControls, PatternAndSyncTexts)
{
    Panel panel;
    auto& fx = panel.tree.fx;

    struct Case
    {
        juce::Identifier id;
        int value;
        const char* text;
    };
    const Case cases[] = {
        { ids::arpeggiatorPattern, 0, "Arp Edit" },  { ids::arpeggiatorPattern, 1, "UN pat2" },
        { ids::arpeggiatorPattern, 32, "UN pat33" }, { ids::arpeggiatorRateSync, 0, "32nd T" },
        { ids::arpeggiatorRateSync, 18, "8 beats" }, { ids::arpeggiatorRateSync, 10, "1 + 1/3" },
        { ids::arpeggiatorMode, 0, "Up" },           { ids::arpeggiatorMode, 6, "Chord" },
        { ids::arpeggiatorLength, 8, "8" },          { ids::arpeggiatorOctaves, 8, "8" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id.toString() + " = " + juce::String (c.value));
        // A value tree reports only properties that really change. Going through 1 first turns the
        // write of 0 into a change even where 0 is already stored, so the text comes from a
        // refresh and not from the start state.
        setParameterInt (fx, c.id, 1);
        setParameterInt (fx, c.id, c.value);

        juce::String text;
        if (c.id == ids::arpeggiatorPattern)
            text = panel.arp.pattern.getDisplayText();
        else if (c.id == ids::arpeggiatorRateSync)
            text = panel.arp.sync.getDisplayText();
        else if (c.id == ids::arpeggiatorMode)
            text = panel.arp.mode.getDisplayText();
        else if (c.id == ids::arpeggiatorLength)
            text = panel.arp.length.getDisplayText();
        else
            text = panel.arp.octaves.getDisplayText();

        EXPECT_EQ (text, c.text);
    }

    // Kept in a variable because the iterator below walks this menu and must not outlive it. The
    // item counts match the value ranges: patterns 0 to 32 give 33 entries, sync 0 to 18 gives 19
    // and mode 0 to 6 gives 7.
    const auto patternMenu = panel.arp.pattern.buildMenu();
    EXPECT_EQ (patternMenu.getNumItems(), 33);
    juce::PopupMenu::MenuItemIterator items (patternMenu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Arp Edit");
    EXPECT_EQ (panel.arp.sync.buildMenu().getNumItems(), 19);
    EXPECT_EQ (panel.arp.mode.buildMenu().getNumItems(), 7);
}

TEST (ArpeggiatorControls, LengthAndOctavesNeverLeaveTheirRanges)
{
    struct Case
    {
        const char* name;
        // A pointer to member, so that the row can name the control before the panel it is applied
        // to exists.
        NumericTextControl ArpeggiatorControls::*control;
        juce::Identifier id;
        int minimum, maximum;
    };
    const Case cases[] = {
        { "length", &ArpeggiatorControls::length, ids::arpeggiatorLength, 2, 8 },
        { "octaves", &ArpeggiatorControls::octaves, ids::arpeggiatorOctaves, 1, 8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Panel panel;
        auto& control = panel.arp.*c.control;
        const juce::Point<int> start{ 10, 10 };

        control.mouseDown (mouseAt (control, start));
        // 410 pixels upwards, far more than the few steps of the range need, so the value has to
        // stop at the maximum instead of running past it.
        control.mouseDrag (mouseAt (control, { 10, -400 }, start));
        EXPECT_EQ (getParameterInt (panel.tree.fx, c.id), c.maximum);

        // Wheeling on at the limit must neither exceed it nor wrap round to the other end.
        for (int i = 0; i < 3; ++i)
            control.mouseWheelMove (mouseAt (control, start), wheel (1.0f));
        EXPECT_EQ (getParameterInt (panel.tree.fx, c.id), c.maximum);

        // A new press starts a second drag from the value reached so far.
        control.mouseDown (mouseAt (control, start));
        control.mouseDrag (mouseAt (control, { 10, 400 }, start));
        EXPECT_EQ (getParameterInt (panel.tree.fx, c.id), c.minimum);

        for (int i = 0; i < 3; ++i)
            control.mouseWheelMove (mouseAt (control, start), wheel (-1.0f));
        EXPECT_EQ (getParameterInt (panel.tree.fx, c.id), c.minimum);
    }

    // A received 6 octaves stays where it is and a wheel step goes on from it.
    Panel panel;
    setParameterInt (panel.tree.fx, ids::arpeggiatorOctaves, 6);
    panel.arp.octaves.mouseWheelMove (mouseAt (panel.arp.octaves, { 5, 5 }), wheel (1.0f));
    EXPECT_EQ (getParameterInt (panel.tree.fx, ids::arpeggiatorOctaves), 7);
}

TEST (ArpeggiatorControls, TheHiddenTempoKnobFollowsTheTempoAndWritesNothing)
{
    Panel panel;
    WriteRecorder listener (panel.tree.root);

    // 249 is the top of the tempo range, hence the knob value of exactly 1.0 below.
    setParameterInt (panel.tree.fx, ids::arpeggiatorTempo, 249);
    tarvell::test::pumpPending();

    EXPECT_DOUBLE_EQ (panel.arp.tempoKnob.getValue(), 1.0);
    EXPECT_EQ (listener.writes.size(), 1);
    EXPECT_FALSE (panel.arp.tempoKnob.isVisible());
    EXPECT_FALSE (panel.arp.tempoCaption.isVisible());
    EXPECT_FALSE (panel.arp.tempoKnob.getBounds().isEmpty()); // hidden, still laid out
}

TEST (ArpeggiatorControls, LaysOutTheEffectsPagePanel)
{
    Panel panel;
    auto& arp = panel.arp;

    for (int n = 1; n <= ArpeggiatorControls::numSteps; ++n)
    {
        SCOPED_TRACE (n);
        // 543 is the panel width of 563 less a margin of 10 on both sides. Step 8 starts at x =
        // 503 and step 1 at 503 - 7 * 48 = 167. The pitch of 48 is less than the width of 56, so
        // neighbours overlap by 8 pixels.
        EXPECT_EQ (arp.steps[(size_t) n - 1]->getBounds(),
                   juce::Rectangle<int> (10 + 543 - 50 - 48 * (8 - n), 25, 56, 56));
    }

    struct Case
    {
        const char* name;
        // Refers to a member of the panel above, so the table must not outlive it.
        juce::Component& component;
        juce::Rectangle<int> bounds;
    };
    // The bottom row is a chain: a caption ends 4 pixels before its control, and the next caption
    // starts where that control ends. Sync covers 167 to 215, the mode caption 215 to 251, and
    // mode starts at 255. Changing one width therefore affects the numbers of its neighbours.
    const Case cases[] = {
        { "length", arp.length, { 525, 8, 28, 18 } },
        { "on caption", arp.onCaption, { 16, 13, 20, 23 } },
        { "on", arp.onButton, { 36, 16, 27, 23 } },
        { "swing", arp.swingKnob, { 113, 26, 54, 54 } },
        { "swing caption", arp.swingCaption, { 120, 74, 40, 12 } },
        { "gate time", arp.gateTimeKnob, { 59, 26, 54, 54 } },
        { "gate time caption", arp.gateTimeCaption, { 61, 74, 50, 12 } },
        { "tempo", arp.tempoKnob, { 4, 42, 54, 54 } },
        { "bpm", arp.tempoCaption, { 11, 91, 40, 12 } },
        { "latch", arp.latchButton, { 526, 88, 27, 23 } },
        { "latch caption", arp.latchCaption, { 490, 85, 30, 23 } },
        { "pattern", arp.pattern, { 429, 87, 48, 20 } },
        { "pattern caption", arp.patternCaption, { 380, 87, 45, 20 } },
        { "octaves", arp.octaves, { 352, 87, 28, 20 } },
        { "octave caption", arp.octaveCaption, { 303, 87, 45, 20 } },
        { "mode", arp.mode, { 255, 87, 48, 20 } },
        { "mode caption", arp.modeCaption, { 215, 87, 36, 20 } },
        { "sync", arp.sync, { 167, 87, 48, 20 } },
        { "sync caption", arp.syncCaption, { 118, 87, 45, 20 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.component.getBounds(), c.bounds);
    }

    EXPECT_EQ (arp.gateTimeKnob.outlineColour, juce::Colour (0xff55585b));
    EXPECT_EQ (arp.swingKnob.pointerColour, juce::Colour (0xff6d7073));
    EXPECT_EQ (arp.tempoKnob.fillColour, juce::Colour (0xff202020));
}

TEST (ArpeggiatorControls, Screenshots)
{
    Panel plain;
    // The snapshots are only saved, not compared; the pixel check at the end is the one
    // expectation of this test.
    tarvell::test::saveSnapshot (plain.arp, "controls_arpeggiator_default", 2.0f);

    Panel patch;
    auto& fx = patch.tree.fx;
    setParameterInt (fx, ids::arpeggiatorOn, 1);
    setParameterInt (fx, ids::arpeggiatorLatch, 1);
    setParameterInt (fx, ids::arpeggiatorLength, 6);
    setParameterInt (fx, ids::arpeggiatorGateTime, 96);
    setParameterInt (fx, ids::arpeggiatorSwing, 70);
    setParameterInt (fx, ids::arpeggiatorRateSync, 18);
    setParameterInt (fx, ids::arpeggiatorMode, 3);
    setParameterInt (fx, ids::arpeggiatorOctaves, 6);
    setParameterInt (fx, ids::arpeggiatorPattern, 12);

    // 127 is what a click on a step stores, so the picture shows a pattern as a user would leave
    // it.
    for (const int n : { 1, 3, 4, 6 })
        setParameterInt (fx, "Arpeggiator Pattern Button" + juce::String (n), 127);

    tarvell::test::saveSnapshot (patch.arp, "controls_arpeggiator_patch", 2.0f);

    const auto image = tarvell::test::renderComponent (patch.arp);
    // Pixel (2, 2) lies outside all rectangles of the layout test, so it shows the panel's own
    // background.
    EXPECT_EQ (image.getPixelAt (2, 2), Palette::accentBlueDark);
}
