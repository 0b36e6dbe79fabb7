// Every text widget in its usual states, on the panels the pages put them on, in one sheet.
#include "Snapshot.h"
#include "WidgetTestSupport.h"
#include "widgets/FittedTextIndicator.h"
#include "widgets/Fonts.h"
#include "widgets/LabelWithLine.h"
#include "widgets/MultiTextControl.h"
#include "widgets/NoteNumberControl.h"
#include "widgets/PhaseAngleTextControl.h"
#include "widgets/RotatedTextToggle.h"

#include <gtest/gtest.h>

namespace
{
using namespace Palette;

// Five entries, matching the count of 5 handed to the choosers in row 3. A bare pointer carries no
// length, so the two must change together.
const char* const syncNames[] = { "Off", "32nd T", "32nd", "16th T", "16th" };
// Seven entries, matching the 7 given to the list in row 2.
const char* const modeNames[] = { "Up", "Down", "UpDown", "Updown2", "Played", "Random", "Chord" };

// The constructor builds and configures the widgets once and hands them to the base class, which
// owns them as children; paint() then fills the panels that lie beneath them. Both work with fixed
// coordinates, so moving a row means changing its widget bounds, its panel rectangle and its title
// position together.
class TextSheet : public tarvell::test::SheetComponent
{
public:
    TextSheet()
    {
        // Row 1: captions, dim and lit, with fill, outline and indent.
        add (std::make_unique<SimpleTextIndicator> (
                 "Rate", textDimBrightColours.size(), textDimBrightColours.data(),
                 juce::Justification::centred, getSemiboldFont16()),
             { 10, 30, 80, 20 });
        // Widgets that need more than constructor arguments stay in a named pointer until they are
        // set up, because add() takes ownership and leaves the pointer null.
        auto lit = std::make_unique<SimpleTextIndicator> (
            "Oscillator 1", textDimBrightColours.size(), textDimBrightColours.data(),
            juce::Justification::left, getSemiboldFont16());
        // A caption starts at colour 0; index 1 picks the second colour of its set.
        lit->setColourIndex (1);
        add (std::move (lit), { 100, 30, 110, 20 });
        auto boxed = std::make_unique<SimpleTextIndicator> (
            "Filled + outline", textDimAquaColours.size(), textDimAquaColours.data(),
            juce::Justification::centred, getRegularFont12());
        boxed->fillColour = darkPanelGrey;
        boxed->outlineColour = outlineGrey;
        boxed->setColourIndex (1);
        add (std::move (boxed), { 220, 30, 120, 20 });
        auto indented = std::make_unique<SimpleTextIndicator> (
            "Indent 20", textDimColours.size(), textDimColours.data(), juce::Justification::left,
            getRegularFont12());
        // The outline marks the left edge of the box, so the indent can be judged against it.
        indented->outlineColour = outlineGrey;
        indented->setTextIndent (20);
        add (std::move (indented), { 350, 30, 100, 20 });

        // Row 2: fitted captions on two lines and a text list.
        add (std::make_unique<FittedTextIndicator> (
                 "Pulse Width\n/ Wave Table\nIndex", 1, textDimBrightColours.data(),
                 juce::Justification::centred, getRegularFont10()),
             { 10, 74, 70, 40 });
        add (std::make_unique<FittedTextIndicator> (
                 "Filter Env\nAmount", 2, textDimBrightColours.data(), juce::Justification::centred,
                 getRegularFont12()),
             { 90, 80, 70, 26 });
        auto fitted = std::make_unique<FittedTextIndicator> (
            "Env\nTrigger", 2, textDimBrightColours.data(), juce::Justification::centred,
            juce::Font (11.0f));
        fitted->fillColour = pureBlack;
        fitted->setColourIndex (1);
        add (std::move (fitted), { 170, 76, 72, 36 });
        auto list =
            std::make_unique<MultiTextIndicator> (7, modeNames, 1, textDimColours.data(),
                                                  juce::Justification::centred, getRegularFont12());
        // Indices count from 0, so 5 shows "Random", the sixth of the seven texts.
        list->setIndex (5);
        add (std::move (list), { 250, 84, 80, 18 });

        // Row 3: choosers at their first, a middle and the last text, and disabled.
        for (int i = 0; i < 4; ++i)
        {
            // The choosers start at x 10, 80, 150 and 220; at 62 px wide they leave gaps of 8 px.
            auto chooser = std::make_unique<MultiTextControl> (
                5, syncNames, 1, textDimColours.data(), juce::Justification::centred,
                getRegularFont10(), true);
            chooser->fillColour = i == 3 ? accentBlue.darker (1.5f) : sectionBackground;
            // The indices become 0, 2, 4 and 4, giving "Off", "32nd", "16th" and "16th". The third
            // and fourth share a text but differ in formatting and enablement.
            chooser->setIndex (i == 0 ? 0 : (i == 1 ? 2 : 4), false);
            // The hook edits the display string in place: "16th" is drawn as "< 16th >" while the
            // index stays 4.
            if (i == 2)
                chooser->formatDisplayText = [] (juce::String& t) { t = "< " + t + " >"; };
            if (i == 3)
                chooser->setEnabled (false);
            add (std::move (chooser), { 10 + i * 70, 142, 62, 18 });
        }

        // Row 4: numbers: labels, offset formats, phase and note names.
        struct Number
        {
            std::unique_ptr<NumericTextControl> control;
            int value;
        };
        // The trailing 1 is an offset added for display, so value 4 reads "UN pat5" although the
        // control still holds 4.
        auto pattern = [] (int v)
        {
            auto c = std::make_unique<NumericTextControl> ("UN pat%d", 1, textDimColours.data(), 0,
                                                           32, v, getRegularFont10(), 1);
            // A label takes the place of the formatted number for its value; without it, 0 would
            // read "UN pat1".
            c->addValueLabel (0, "Arp Edit");
            return c;
        };
        auto phase = std::make_unique<PhaseAngleTextControl> ("%+d", 2, textDimBrightColours.data(),
                                                              0, 120, 0, getRegularFont10(), 0);
        auto note = std::make_unique<NoteNumberControl> ("", 2, textDimBrightColours.data(), 0, 127,
                                                         0, getRegularFont10(), 0);
        // With this flag the lowest value reads "Off"; otherwise note 0 would read "C-2".
        note->offAtMinimum = true;
        // Pairs each widget with the value to show. The pointers have the base type so that
        // pattern, phase and note controls fit in one list and can be configured by one loop.
        std::vector<std::pair<std::unique_ptr<NumericTextIndicator>, int>> numbers;
        numbers.emplace_back (pattern (0), 0);
        numbers.emplace_back (pattern (4), 4);
        numbers.emplace_back (
            std::make_unique<NumericTextControl> ("%+d", 2, textDimBrightColours.data(), -64, 63, 0,
                                                  juce::Font (14.0f), 0),
            12);
        // Phase steps are 3 degrees, so 119 reads "357"; the maximum, 120, in the next entry reads
        // "Free" instead of 360.
        numbers.emplace_back (std::move (phase), 119);
        numbers.emplace_back (
            std::make_unique<PhaseAngleTextControl> ("%+d", 2, textDimBrightColours.data(), 0, 120,
                                                     0, getRegularFont10(), 0),
            120);
        numbers.emplace_back (std::move (note), 0);
        numbers.emplace_back (std::make_unique<NoteNumberControl> ("", 2,
                                                                   textDimBrightColours.data(), 0,
                                                                   127, 0, getRegularFont10(), 0),
                              60);
        int x = 10;
        // The binding must be a non-const reference: the loop moves each unique_ptr out of the
        // vector, which a const element would not allow.
        for (auto& [number, value] : numbers)
        {
            // x is 10, 74 and 138 for the first three widgets, which get the section colour; the
            // other four, from 202 on, get black.
            number->fillColour = x < 150 ? sectionBackground : pureBlack;
            // Replaces the constructor's starting value, which is 0 for several of these widgets
            // whatever they are meant to show.
            number->setValue (value);
            number->setColourIndex (1);
            // Comes after the setters because the move leaves number null.
            add (std::move (number), { x, 186, 56, 18 });
            // 56 px of widget plus a gap of 8. The seventh starts at 394 and ends at 450, inside
            // the sheet's width of 510.
            x += 64;
        }
        auto semis = std::make_unique<NumericTextIndicator> (
            "%+d Semi", 2, textDimPinkColours.data(), juce::Justification::left, getRegularFont14(),
            0);
        semis->setValue (-7);
        semis->setColourIndex (1);
        add (std::move (semis), { 10, 208, 80, 20 });

        // Row 5: vertical captions and toggles.
        const char* const mixer[] = { "__Osc 1", "_Osc 2", ".rm 1x3", "_Noise" };
        // Runs parallel to mixer: entry i colours caption i, so both arrays need the four entries
        // the loop reads.
        const ColourSet* mixerSets[] = { &pinkDarkColours, &lightGreenDarkColours, &textDimColours,
                                         &textDimColours };
        for (int i = 0; i < 4; ++i)
            add (std::make_unique<RotatedTextIndicator> (mixer[i], 1, mixerSets[i]->data(),
                                                         juce::Justification::left,
                                                         getRegularFont15()),
                 { 10 + i * 24, 240, 22, 80 });
        auto centredRotated = std::make_unique<RotatedTextIndicator> (
            "Centred", 1, textDimColours.data(), juce::Justification::centred, getRegularFont12());
        centredRotated->fillColour = darkPanelGrey;
        add (std::move (centredRotated), { 110, 240, 22, 80 });
        for (int i = 0; i < 2; ++i)
        {
            auto toggle = std::make_unique<RotatedTextToggle> (
                "Vocoder", textFaintDimColours.data(), juce::Justification::centred, 16.0f);
            // Shows the off and on looks side by side, setting the colour directly instead of
            // sending a click.
            toggle->setColourIndex (i);
            add (std::move (toggle), { 140 + i * 26, 240, 24, 80 });
        }

        // Row 5, right: captions with rules on the global strip's silver.
        add (std::make_unique<LabelWithLine> ("Patch", 0, pureBlack, pureBlack),
             { 220, 250, 274, 20 });
        // The second argument places the text: 0 centres it between two rules, 1 puts it at the
        // left and -1 at the right.
        add (std::make_unique<LabelWithLine> ("Last Parameter", 1, pureBlack, pureBlack),
             { 220, 280, 135, 13 });
        add (std::make_unique<LabelWithLine> ("Value", -1, pureBlack, pureBlack),
             { 361, 280, 135, 13 });

        // The lowest widgets end at y 320, which leaves a 10 px margin. The children keep the
        // bounds given above, as nothing here lays them out again on a resize.
        setSize (510, 330);
    }

    // JUCE paints a component before its children, so the panels and titles drawn here end up
    // behind the widgets.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (editorBackground);
        g.setColour (accentBlueDark);
        // Covers rows 1 to 4, whose last widget ends at y 228; row 5 starts at 240 on the plain
        // editor background.
        g.fillRect (0, 0, getWidth(), 232);
        g.setColour (silver);
        // Backs the three ruled labels, which span x 220 to 496 and y 250 to 293.
        g.fillRect (214, 240, 290, 60);
        g.setColour (textBright);
        g.setFont (getRegularFont10());
        const char* const rows[] = {
            "captions: dim, lit, filled with outline, indented",
            "fitted on two lines, lamp, text list",
            "choosers: first, middle, last (formatted), disabled",
            "numbers: label, offset format, sign, phase, Free, Off, note"
        };
        // One top per entry of rows. At 12 px high, each title ends 4 px above its row's highest
        // widget: 14 + 12 = 26, and row 1 starts at 30.
        const int rowTops[] = { 14, 58, 126, 170 };
        for (int i = 0; i < 4; ++i)
            g.drawText (rows[i], 10, rowTops[i], 480, 12, juce::Justification::left);
    }
};

// The check made here is that an image file exists. A changed look does not fail it, so the
// picture has to be looked at.
TEST (TextWidgetsSheet, RendersEveryTextWidgetInItsUsualStates)
{
    TextSheet sheet;
    const auto file = tarvell::test::saveSnapshot (sheet, "widgets_text_widgets", 2.0f);
    EXPECT_TRUE (file.existsAsFile());
}
} // namespace
