/*
 * Checks the text widgets without a window, by calling their setters and mouse handlers directly
 * and reading back their text, index, value or painted pixels. Small factories build a chooser of
 * five texts and a pattern number, and a recorder collects what the change callbacks report, so a
 * test can compare both the final state and the exact sequence of calls. Starting values are set
 * silently or before the callback is installed, which keeps them out of the recorded list. The
 * expectations separate choosers, which ignore a drag beyond their list, from numbers, which clamp
 * to their range.
 */
#include "WidgetTestSupport.h"
#include "widgets/FittedTextIndicator.h"
#include "widgets/LabelWithLine.h"
#include "widgets/MultiTextControl.h"
#include "widgets/NoteNumberControl.h"
#include "widgets/Palette.h"
#include "widgets/PhaseAngleTextControl.h"
#include "widgets/RotatedTextToggle.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace tarvell::test;

// Its length is repeated as the 5 in makeChooser(), and the menu test compares its items with
// these entries.
const char* const fiveTexts[] = { "Up", "Down", "UpDown", "Updown2", "Played" };

// Keeps reported values in call order, so a test sees missing, repeated and wrongly ordered calls
// alike.
struct Recorder
{
    std::vector<int> values;
    std::function<void (int)> callback()
    {
        // The lambda holds a pointer to this recorder, so the recorder must neither move nor go
        // away while a widget may still call it.
        return [this] (int v) { values.push_back (v); };
    }
};

// The new chooser stands at index 0. It is returned as a temporary built directly in the caller's
// variable, which matters because JUCE components cannot be copied.
MultiTextControl makeChooser (bool popupOnClick = false)
{
    return MultiTextControl (5, fiveTexts, Palette::textDimBrightColours.size(),
                             Palette::textDimBrightColours.data(), juce::Justification::centred,
                             juce::Font (12.0f), popupOnClick);
}

// The arpeggiator's pattern number: 0 .. 32, shown one higher, 0 labelled "Arp Edit".
struct PatternControl : NumericTextControl
{
    // The last argument is the display offset: the stored value 1 reads "UN pat2". Callbacks and
    // getValue() deal in the stored value, not the shown one.
    PatternControl()
        : NumericTextControl ("UN pat%d", 1, Palette::textDimColours.data(), 0, 32, 0,
                              juce::Font (10.0f), 1)
    {
        addValueLabel (0, "Arp Edit");
    }
};

TEST (TextIndicators, ShowTheirValueThroughFormatOffsetAndLabels)
{
    PatternControl pattern;
    pattern.addValueLabel (0, "never shown: the first label wins");

    NumericTextIndicator semitones ("%+d Semi", 2, Palette::textDimPinkColours.data(),
                                    juce::Justification::left, juce::Font (14.0f), 0);
    PhaseAngleTextControl phase ("%+d", 1, Palette::textDimColours.data(), 0, 120, 0,
                                 juce::Font (12.0f), 0);
    NoteNumberControl note ({}, 1, Palette::textDimColours.data(), 0, 127, 0, juce::Font (10.0f),
                            0);
    // Same setup as note but without the off flag, so that value 0 can be checked both ways.
    NoteNumberControl plainNote ({}, 1, Palette::textDimColours.data(), 0, 127, 0,
                                 juce::Font (10.0f), 0);
    note.offAtMinimum = true;

    // Expected texts follow from the value: phase 119 is 119 * 3 = 357, and note 60 is 60 / 12 - 2
    // = octave 3. Entries refer to the widgets above instead of owning them, and several share one
    // widget, which works because the loop sets the value before each check.
    const struct
    {
        const char* name;
        // A base class reference, so the phase and note texts must also come out when the caller
        // knows just the base type.
        NumericTextIndicator& indicator;
        int value;
        const char* shown;
    } cases[] = {
        { "label at 0", pattern, 0, "Arp Edit" },
        { "format with offset at 1", pattern, 1, "UN pat2" },
        { "format with offset at 32", pattern, 32, "UN pat33" },
        { "positive sign", semitones, 12, "+12 Semi" },
        { "negative sign", semitones, -7, "-7 Semi" },
        { "phase 0", phase, 0, "0" },
        { "phase steps of 3 degrees", phase, 119, "357" },
        { "phase at the maximum", phase, 120, "Free" },
        { "note off at the minimum", note, 0, "Off" },
        { "middle C", note, 60, "C3" },
        { "sharp", note, 61, "C#3" },
        { "lowest note without off", plainNote, 0, "C-2" },
    };

    for (const auto& c : cases)
    {
        // Adds the case name to a failure message, since the failing line is the same for the
        // whole table.
        SCOPED_TRACE (c.name);
        c.indicator.setValue (c.value);
        EXPECT_EQ (c.indicator.getDisplayText(), c.shown);
    }
}

TEST (TextIndicators, ChoosersShowTheirTextFormattedOrNothingOutsideTheList)
{
    auto chooser = makeChooser();
    EXPECT_EQ (chooser.getDisplayText(), "Up");
    // The hook receives the text by reference and changes what is displayed, not the list entry.
    chooser.formatDisplayText = [] (juce::String& text) { text = "[" + text + "]"; };
    chooser.setIndex (2, false);
    EXPECT_EQ (chooser.getDisplayText(), "[UpDown]");

    // With a count of 0 there is no valid index, not even 0: the text is empty and setIndex()
    // refuses, without reading the null list.
    MultiTextIndicator empty (0, nullptr, 0, nullptr, juce::Justification::centred,
                              juce::Font (10.0f));
    EXPECT_EQ (empty.getCurrentText(), "");
    EXPECT_FALSE (empty.setIndex (0));

    // A null entry still counts as an entry. Index 1 is accepted and the text comes out empty, so
    // the null pointer must not reach a string conversion that expects text.
    const char* const withNull[] = { "A", nullptr };
    MultiTextIndicator nullEntry (2, withNull, 0, nullptr, juce::Justification::centred,
                                  juce::Font (10.0f));
    EXPECT_TRUE (nullEntry.setIndex (1));
    EXPECT_EQ (nullEntry.getCurrentText(), "");
}

TEST (TextIndicators, IndicesOutsideTheirListsAreIgnored)
{
    SimpleTextIndicator caption ("Rate", 2, Palette::textDimBrightColours.data(),
                                 juce::Justification::centred, juce::Font (12.0f));
    // One below the range, the first index past a set of two, and one far beyond; the colour must
    // stay at 0 for each.
    for (int index : { -1, 2, 100 })
    {
        caption.setColourIndex (index);
        EXPECT_EQ (caption.getColourIndex(), 0) << index;
    }
    caption.setColourIndex (1);
    EXPECT_EQ (caption.getColourIndex(), 1);

    auto chooser = makeChooser();
    Recorder recorder;
    chooser.onChange = recorder.callback();
    // -1 and 5 lie outside the list, while 0 is refused because it is already the current index.
    // The true asks for a callback, yet a refused index makes none.
    for (int index : { -1, 5, 0 })
        EXPECT_FALSE (chooser.setIndex (index, true)) << index;
    EXPECT_TRUE (chooser.setIndex (4, true));
    EXPECT_EQ (recorder.values, std::vector<int>{ 4 });
}

TEST (TextIndicators, KeepTheirOwnCopyOfTheColourSet)
{
    juce::Colour colours[] = { juce::Colours::red, juce::Colours::lime };
    // U+2588 is the full block character, so at this size the centre pixel is covered by the text
    // colour.
    SimpleTextIndicator caption (juce::String::charToString (0x2588), 2, colours,
                                 juce::Justification::centred, juce::Font (40.0f));
    // centreColour() makes an image as large as the component, so a size is needed before
    // painting.
    caption.setSize (40, 40);
    caption.setColourIndex (1);
    // Overwrites the caller's array after construction. A widget that kept the pointer would now
    // paint blue instead of lime.
    colours[1] = juce::Colours::blue;

    EXPECT_EQ (centreColour (caption).getARGB(), juce::Colours::lime.getARGB());
}

TEST (TextControls, SettersNeverCallBack)
{
    auto chooser = makeChooser (true);
    PatternControl number;
    RotatedTextToggle toggle ("Common", Palette::textDimBrightColours.data(),
                              juce::Justification::centred, 12.0f);
    Recorder recorder;
    chooser.onChange = recorder.callback();
    number.onChange = recorder.callback();
    // The toggle reports a bool, so it is turned into 1 or 0 to share the recorder with the other
    // two widgets.
    toggle.onToggle = [&recorder] (bool on) { recorder.values.push_back (on ? 1 : 0); };

    EXPECT_TRUE (chooser.setIndex (3, false));
    // Leaves out the second argument to show that silence is the default. Both calls return true
    // because the index really changes, 0 to 3 and then 3 to 2.
    EXPECT_TRUE (chooser.setIndex (2));
    number.setValue (7);
    toggle.setColourIndex (1);

    EXPECT_TRUE (recorder.values.empty());
    EXPECT_EQ (chooser.getIndex(), 2);
    EXPECT_EQ (number.getValue(), 7);
}

TEST (TextControls, ChoosersStepOneTextPerSixPixelsAndIgnoreDragsOutOfRange)
{
    // Distances count from the press point, not from the previous event, and start from index 2.
    // For { -12, -18, -6 } the targets are 2 + 2 = 4, then 5, which is ignored, then 2 + 1 = 3, so
    // 4 and 3 are reported.
    const struct
    {
        const char* name;
        std::initializer_list<int> drags; // vertical distances from the drag start, in order
        int index;
        std::vector<int> reported;
    } cases[] = {
        { "5 px up is not a step", { -5 }, 2, {} },
        { "6 px up selects the next text", { -6 }, 3, { 3 } },
        { "12 px down selects two texts back", { 6, 12 }, 0, { 1, 0 } },
        { "beyond the last text keeps the last valid index", { -12, -18, -30 }, 4, { 4 } },
        { "beyond the first text keeps index 0", { 12, 18 }, 0, { 0 } },
        { "crossing back into range selects again", { -12, -18, -6 }, 3, { 4, 3 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto chooser = makeChooser();
        // Silent and ahead of the callback, so the starting index never shows up in the recorded
        // values.
        chooser.setIndex (2, false);
        Recorder recorder;
        chooser.onChange = recorder.callback();
        pressAndDrag (chooser, c.drags);
        EXPECT_EQ (chooser.getIndex(), c.index);
        EXPECT_EQ (recorder.values, c.reported);
    }
}

TEST (TextControls, NumbersStepOneValuePerThreePixelsClampedToTheRange)
{
    // Three pixels make one step from the starting value 5, and the result is clamped. At -300 the
    // target is 5 + 100 = 105, which becomes 32; the further drags give 32 again and make no call.
    // For { 30, 3000 }, 5 - 10 = -5 becomes 0 in the same way.
    const struct
    {
        const char* name;
        std::initializer_list<int> drags;
        int value;
        std::vector<int> reported;
    } cases[] = {
        { "2 px up changes nothing", { -2 }, 5, {} },
        { "3 px up adds one", { -3 }, 6, { 6 } },
        { "3 px down takes one", { 3 }, 4, { 4 } },
        { "moves within one step call once", { -3, -4, -5 }, 6, { 6 } },
        { "far up stops at the maximum, reported once", { -300, -600, -900 }, 32, { 32 } },
        { "far down stops at the minimum", { 30, 3000 }, 0, { 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PatternControl number;
        number.setValue (5);
        Recorder recorder;
        number.onChange = recorder.callback();
        pressAndDrag (number, c.drags);
        EXPECT_EQ (number.getValue(), c.value);
        EXPECT_EQ (recorder.values, c.reported);
    }
}

TEST (TextControls, WheelStepsStopAtBothEnds)
{
    auto chooser = makeChooser();
    PatternControl number;
    Recorder chooserCalls, numberCalls;
    chooser.onChange = chooserCalls.callback();
    number.onChange = numberCalls.callback();

    // Both controls start at their lowest position, so a downward turn leaves them unchanged and
    // must not call back.
    turnWheel (chooser, -1.0f); // below the first text
    turnWheel (number, -0.5f);  // below the minimum
    // A zero delta, as a purely sideways wheel movement gives, must not count as a step.
    turnWheel (chooser, 0.0f);
    EXPECT_TRUE (chooserCalls.values.empty());
    EXPECT_TRUE (numberCalls.values.empty());

    // The size of the delta does not matter: 0.2 moves one whole step from 0 to 1, just as 1.0
    // does.
    turnWheel (chooser, 0.2f);
    turnWheel (number, 0.2f);
    EXPECT_EQ (chooserCalls.values, std::vector<int>{ 1 });
    EXPECT_EQ (numberCalls.values, std::vector<int>{ 1 });

    chooser.setIndex (4, false);
    number.setValue (32);
    turnWheel (chooser, 1.0f);
    turnWheel (number, 1.0f);
    EXPECT_EQ (chooser.getIndex(), 4);
    EXPECT_EQ (number.getValue(), 32);
    // Still the single call from the step before: neither the silent setters nor the turns at the
    // upper end add one.
    EXPECT_EQ (chooserCalls.values.size(), 1u);
    EXPECT_EQ (numberCalls.values.size(), 1u);

    // A value set outside the range comes back into it with the first step.
    number.setValue (40);
    // Turning up from 40 would lead to 41, which is clamped to 32, so here an upward step lowers
    // the value.
    turnWheel (number, 1.0f);
    EXPECT_EQ (number.getValue(), 32);
}

TEST (TextControls, DisabledControlsAndControlsWithAMenuIgnoreDrags)
{
    auto disabledChooser = makeChooser();
    auto menuChooser = makeChooser (true);
    auto builtMenuChooser = makeChooser();
    // A menu builder alone is enough to count as having a menu, even with popupOnClick left false.
    builtMenuChooser.menuBuilder = [] (juce::PopupMenu& menu, int) { menu.addItem (1, "One"); };
    PatternControl disabledNumber;
    PatternControl menuNumber;
    menuNumber.popupOnClick = true;
    disabledChooser.setEnabled (false);
    disabledNumber.setEnabled (false);

    Recorder recorder;
    // The list type is spelled out because the loop needs base class pointers; the cast back gives
    // access to onChange and would throw on a wrong type.
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &disabledChooser, &menuChooser, &builtMenuChooser })
    {
        dynamic_cast<MultiTextControl&> (*c).onChange = recorder.callback();
        c->mouseDrag (mouseAt (*c, { 0, 20 }, { 0, 50 }));
    }
    for (auto* n : { &disabledNumber, &menuNumber })
    {
        n->onChange = recorder.callback();
        // The pointer is at y 20 and the press point at y 50, so this is a drag of 30 px up, worth
        // ten steps on a number that follows drags.
        n->mouseDrag (mouseAt (*n, { 0, 20 }, { 0, 50 }));
    }
    turnWheel (disabledChooser, 1.0f);
    turnWheel (disabledNumber, 1.0f);
    EXPECT_TRUE (recorder.values.empty());

    // The wheel still steps a control that has a menu.
    turnWheel (menuChooser, 1.0f);
    turnWheel (menuNumber, 1.0f);
    // One recorder serves all five controls, so the two ones are the menu chooser and the menu
    // number, each stepping from 0 to 1.
    EXPECT_EQ (recorder.values, (std::vector<int>{ 1, 1 }));
}

TEST (TextControls, ChoosersBuildTheirMenuAndApplyItsResult)
{
    auto popup = makeChooser (true);
    popup.setIndex (2, false);
    const auto items = itemsOf (popup.buildMenu());
    ASSERT_EQ (items.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        // Item ids are the index plus one, because JUCE reports 0 when a menu is dismissed without
        // a choice.
        EXPECT_EQ (items[(size_t) i].id, i + 1);
        EXPECT_EQ (items[(size_t) i].text, fiveTexts[i]);
        EXPECT_TRUE (items[(size_t) i].enabled);
        EXPECT_EQ (items[(size_t) i].ticked, i == 2);
    }

    auto built = makeChooser();
    int builtWith = -1;
    built.setIndex (3, false);
    // The builder fills the menu itself and is passed the current index, here 3, which the -1
    // above cannot be mistaken for.
    built.menuBuilder = [&builtWith] (juce::PopupMenu& menu, int current)
    {
        builtWith = current;
        menu.addItem (1, "Only");
    };
    EXPECT_EQ (itemsOf (built.buildMenu()).size(), 1u);
    EXPECT_EQ (builtWith, 3);
    // With neither popupOnClick nor a builder, a chooser has no menu items.
    EXPECT_TRUE (itemsOf (makeChooser().buildMenu()).empty());

    Recorder recorder;
    popup.onChange = recorder.callback();
    // Result 3 means index 2, the current one, and 6 means index 5, one past the last text;
    // neither may change anything or call back.
    for (int result :
         { 0, -1, 3, 6, 100 }) // dismissed, invalid, the current text, beyond the texts
        popup.handleMenuResult (result);
    EXPECT_TRUE (recorder.values.empty());
    // Result 5 is index 4, the last text, and the one result here that counts as a change.
    popup.handleMenuResult (5);
    EXPECT_EQ (popup.getIndex(), 4);
    EXPECT_EQ (recorder.values, std::vector<int>{ 4 });
}

TEST (TextControls, NumbersBuildAMenuOfEveryValue)
{
    PatternControl number;
    number.popupOnClick = true;
    number.setValue (1);
    const auto items = itemsOf (number.buildMenu());
    // The range 0 to 32 includes both ends, giving 33 items. An id is the value minus the minimum
    // plus one, so ids run from 1 to 33.
    ASSERT_EQ (items.size(), 33u);
    EXPECT_EQ (items.front().id, 1);
    EXPECT_EQ (items.front().text, "Arp Edit");
    EXPECT_EQ (items[1].text, "UN pat2");
    EXPECT_TRUE (items[1].ticked);
    EXPECT_EQ (items.back().id, 33);
    EXPECT_EQ (items.back().text, "UN pat33");

    NumericTextControl offset ("%d", 1, Palette::textDimColours.data(), -12, 12, 0,
                               juce::Font (10.0f), 0);
    // The first item is the minimum, not zero. Unlike a chooser, a number builds its items without
    // popupOnClick.
    EXPECT_EQ (itemsOf (offset.buildMenu()).front().text, "-12");

    Recorder recorder;
    number.onChange = recorder.callback();
    // Result 2 is value 1, already current, and 34 would be value 33, above the maximum. The
    // largest int stands for a result far outside the menu.
    for (int result : { 0, -3, 2, 34, std::numeric_limits<int>::max() })
        number.handleMenuResult (result);
    EXPECT_TRUE (recorder.values.empty());
    number.handleMenuResult (33);
    EXPECT_EQ (recorder.values, std::vector<int>{ 32 });
}

// Calling an empty std::function throws, so every way of changing a control has to check its
// callback first.
TEST (TextControls, ControlsWithoutCallbacksStillChange)
{
    auto chooser = makeChooser();
    PatternControl number;
    RotatedTextToggle toggle ("Sync", Palette::textDimBrightColours.data(),
                              juce::Justification::centred, 12.0f);

    // The chooser goes from 0 to 1 by the drag, to 2 by the wheel, and to 3 by menu result 4,
    // which is index 3.
    pressAndDrag (chooser, { -6 });
    turnWheel (chooser, 1.0f);
    chooser.handleMenuResult (4);
    pressAndDrag (number, { -3 });
    toggle.mouseDown (mouseAt (toggle, {}));

    EXPECT_EQ (chooser.getIndex(), 3);
    EXPECT_EQ (number.getValue(), 1);
    EXPECT_EQ (toggle.getColourIndex(), 1);
}

TEST (TextControls, RotatedToggleSwitchesColoursOnEveryClick)
{
    RotatedTextToggle toggle ("Arp", Palette::textFaintDimColours.data(),
                              juce::Justification::centred, 16.0f);
    std::vector<bool> reported;
    toggle.onToggle = [&reported] (bool on) { reported.push_back (on); };

    EXPECT_EQ (toggle.getColourIndex(), 0);
    // The press alone switches the toggle; no release is sent. The callback gets true for colour 1
    // and false for colour 0.
    toggle.mouseDown (mouseAt (toggle, {}));
    EXPECT_EQ (toggle.getColourIndex(), 1);
    toggle.mouseDown (mouseAt (toggle, {}));
    EXPECT_EQ (toggle.getColourIndex(), 0);
    EXPECT_EQ (reported, (std::vector<bool>{ true, false }));
}

TEST (TextIndicators, LabelWithLinePlacesItsTextAndRules)
{
    LabelWithLine centred ("Patch", 0, Palette::pureBlack, Palette::pureBlack);
    centred.setSize (274, 20);
    EXPECT_FLOAT_EQ (centred.getFont().getHeight(), 15.0f);
    EXPECT_EQ (centred.getRuleY(), 11);
    // The gap between the rules is the text width plus 4 px, measured with the label's own font so
    // the test holds whichever typeface is in use.
    const auto width = centred.getFont().getStringWidthFloat ("Patch") + 4.0f;
    // 137 is half of the width 274. Rounding half the gap down puts the end of the left rule on a
    // whole pixel.
    EXPECT_FLOAT_EQ (centred.getLeftRuleEnd(), 137.0f - std::floor (width / 2.0f));
    EXPECT_FLOAT_EQ (centred.getRightRuleStart(), centred.getLeftRuleEnd() + width);
    EXPECT_FLOAT_EQ (centred.getRightRuleEnd(), 274.0f);

    LabelWithLine left ("Last Parameter", 1, Palette::pureBlack, Palette::pureBlack);
    left.setSize (135, 13);
    EXPECT_FLOAT_EQ (left.getLeftRuleEnd(), 1.0f); // too short to be drawn
    EXPECT_EQ (left.getTextBox().getX(), 1);

    LabelWithLine right ("Value", -1, Palette::pureBlack, Palette::pureBlack);
    right.setSize (135, 13);
    // Mirrors the left-hand case: the right rule would start at 135 - 1 = 134, leaving a single
    // pixel.
    EXPECT_FLOAT_EQ (right.getRightRuleStart(), 134.0f);
    // The text box has whole-pixel edges, so its right edge may be one pixel off the rule's
    // position.
    EXPECT_NEAR (right.getTextBox().getRight(), 134, 1);

    // Rules of one pixel or less are not drawn: only the text's own pixels appear left of it.
    juce::Image image (juce::Image::ARGB, 135, 13, true);
    // The image starts fully transparent, so an alpha of 0 proves that nothing was drawn on that
    // pixel.
    juce::Graphics g (image);
    left.paintEntireComponent (g, true);
    // Column 0 lies outside the text box, which starts at x 1, so a rule drawn there would show.
    EXPECT_EQ (image.getPixelAt (0, left.getRuleY()).getAlpha(), 0);
}
} // namespace
