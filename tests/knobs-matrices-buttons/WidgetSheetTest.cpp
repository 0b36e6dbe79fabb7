// Renders every widget of the kit in its typical states into one sheet per group, for a person
// to look at (build/screenshots/widgets_*.png).
#include "Snapshot.h"

#include "widgets/BarGraphControl.h"
#include "widgets/Drawables.h"
#include "widgets/Fonts.h"
#include "widgets/FunctionTablePlot.h"
#include "widgets/IconButton.h"
#include "widgets/IconComponent.h"
#include "widgets/IndicatorLamp.h"
#include "widgets/NumericButtonMatrix.h"
#include "widgets/NumericButtonMatrixWithOff.h"
#include "widgets/NumericIndicatorMatrix.h"
#include "widgets/OvalIndicatorLamp.h"
#include "widgets/OvalLampMatrix.h"
#include "widgets/Palette.h"
#include "widgets/RotaryBarGraph.h"
#include "widgets/ShapeTable.h"
#include "widgets/SimpleBarGraph.h"
#include "widgets/SimpleButtonWithIcon.h"
#include "widgets/SimpleKnob.h"
#include "widgets/TabButton.h"
#include "widgets/TextButton.h"
#include "widgets/TextIndicatorMatrix.h"
#include "widgets/TextSelectorMatrix.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** A dark panel that holds widgets with a caption under each and a title per row. */
class Sheet : public juce::Component
{
public:
    // The size given here is the size of the picture. Rows are placed by absolute coordinates, so
    // a widget or caption that runs past the height is cut off; raise the height when adding a
    // row.
    Sheet (int w, int h) { setSize (w, h); }

    // Places a widget, notes its caption and takes ownership. It returns the concrete type, so a
    // test can set values and colours after placement. The reference stays valid while the sheet
    // lives: the vector holds pointers, so its growth moves those and not the widgets.
    template <typename T>
    T& add (std::unique_ptr<T> widget, juce::Rectangle<int> bounds, juce::String caption)
    {
        // The reference is taken first because the unique_ptr is empty once it has been moved into
        // owned below.
        auto& w = *widget;
        w.setBounds (bounds);
        addAndMakeVisible (w);
        captions.push_back ({ bounds, std::move (caption) });
        owned.emplace_back (std::move (widget));
        return w;
    }

    // The y is the top of a strip 16 px high, in which paint centres the text vertically.
    void title (int y, juce::String text) { titles.push_back ({ y, std::move (text) }); }

    // JUCE paints a parent before its children, so the widgets lie on top of this background.
    // Titles and captions are drawn here as plain text and are not child components.
    void paint (juce::Graphics& g) override
    {
        // The full fill comes first, so the panel inset by 6 px leaves a frame of the editor
        // background around it.
        g.fillAll (Palette::editorBackground);
        g.setColour (Palette::sectionBackground);
        g.fillRect (getLocalBounds().reduced (6));

        g.setFont (getSemiboldFont16());
        g.setColour (Palette::textBright);
        for (const auto& [y, text] : titles)
            g.drawText (text, 14, y, getWidth() - 28, 16, juce::Justification::centredLeft);

        g.setFont (getRegularFont12());
        g.setColour (Palette::textDim);
        // The caption box reaches 20 px past the widget on both sides and starts 3 px below it. A
        // knob at (20, 34) sized 60 x 60 gets a box at (0, 97) sized 100 x 24, which holds up to
        // two lines. Boxes of neighbours may overlap, so long captions need more room between
        // widgets.
        for (const auto& [bounds, text] : captions)
            g.drawFittedText (text, bounds.getX() - 20, bounds.getBottom() + 3,
                              bounds.getWidth() + 40, 24, juce::Justification::centredTop, 2);
    }

private:
    // addAndMakeVisible does not take ownership, so the widgets live here. As a member of the
    // derived class this vector is destroyed before the Component base, and the children can still
    // detach from a living parent.
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<std::pair<juce::Rectangle<int>, juce::String>> captions;
    std::vector<std::pair<int, juce::String>> titles;
};

// Writes the sheet at normal size and again at scale 2 with the suffix "-x2". The checks ask just
// whether a file exists, so a wrong picture does not fail the test and has to be noticed by eye.
// EXPECT lets the second picture be written even when the first one fails.
void save (Sheet& sheet, const juce::String& name)
{
    EXPECT_TRUE (tarvell::test::saveSnapshot (sheet, name).existsAsFile());
    EXPECT_TRUE (tarvell::test::saveSnapshot (sheet, name + "-x2", 2.0f).existsAsFile());
}
} // namespace

// Rows are laid out with a running x that the loops advance, and later widgets in a row start from
// where the loop left it. Adding a value to a loop therefore shifts what follows in that row.
TEST (WidgetSheet, KnobAndBarGraphs)
{
    Sheet sheet (720, 470);

    sheet.title (14, "SimpleKnob");
    int x = 20;
    // A range-for over a braced list needs entries of one single type, so the numbers must all be
    // written as doubles: 0 in place of 0.0 would not compile.
    for (const auto& [value, enabled, caption] :
         { std::tuple{ 0.0, true, "0" }, std::tuple{ 0.5, true, "0.5" },
           std::tuple{ 1.0, true, "1" }, std::tuple{ 0.3, false, "disabled" } })
    {
        auto& knob =
            sheet.add (std::make_unique<SimpleKnob> (0.0, 1.0), { x, 34, 60, 60 }, caption);
        knob.setValue (value, juce::dontSendNotification);
        knob.setEnabled (enabled);
        x += 80;
    }
    // The loop leaves x at 340. A top of 44 puts the middle of this 40 px knob at 64, level with
    // the 60 px knobs that start at 34.
    auto& small =
        sheet.add (std::make_unique<SimpleKnob> (0.0, 1.0), { x, 44, 40, 40 }, "40 px, 0.7");
    small.setValue (0.7, juce::dontSendNotification);
    x += 70;
    auto& tinted =
        sheet.add (std::make_unique<SimpleKnob> (0.0, 1.0), { x, 34, 60, 60 }, "owner colours");
    // The colours are public fields set after construction. That is early enough, because nothing
    // is drawn before save at the end of the test.
    tinted.fillColour = Palette::deepBlue;
    tinted.outlineColour = Palette::lightSkyBlue;
    tinted.setValue (0.25, juce::dontSendNotification);
    x += 80;
    // This one keeps the value it was constructed with; the point is how a knob draws itself in 18
    // px.
    sheet.add (std::make_unique<SimpleKnob> (0.0, 1.0), { x + 20, 54, 18, 18 }, "too small");

    sheet.title (124, "SimpleBarGraph");
    x = 20;
    for (const auto value : { 0.0f, 0.3f, 1.0f })
    {
        auto& graph = sheet.add (std::make_unique<SimpleBarGraph> (Palette::barFill, Palette::pink,
                                                                   Palette::barBackground),
                                 { x, 150, 100, 10 }, juce::String (value));
        graph.setValue (value);
        x += 120;
    }
    // The constructor arguments are the same as in the row before. The bounds alone differ, 12 x
    // 60 against 100 x 10, so these bars show the upright form.
    for (const auto value : { 0.0f, 0.6f, 1.0f })
    {
        auto& graph = sheet.add (std::make_unique<SimpleBarGraph> (Palette::barFill, Palette::pink,
                                                                   Palette::barBackground),
                                 { x + 10, 134, 12, 60 }, juce::String (value));
        graph.setValue (value);
        x += 50;
    }

    sheet.title (218, "BarGraphControl");
    x = 20;
    for (const auto value : { 0.0f, 0.4f, 1.0f })
    {
        auto& control =
            sheet.add (std::make_unique<BarGraphControl> (Palette::barFill, Palette::barFill,
                                                          Palette::barBackground, 2, 5, false),
                       { x, 240, 16, 70 }, juce::String (value));
        control.setValue (value, false);
        x += 45;
    }
    // The last constructor argument is now true, and the values run from -1 to 1 where the bars
    // before were fed 0 to 1. The caption is built from the value, so the two cannot drift apart.
    for (const auto value : { -1.0f, 0.0f, 1.0f })
    {
        auto& control = sheet.add (
            std::make_unique<BarGraphControl> (Palette::accentBlueDark, Palette::accentBlueDark,
                                               Palette::outlineGrey, 2, 5, true),
            { x, 240, 16, 70 }, "bipolar " + juce::String (value));
        control.setValue (value, false);
        x += 55;
    }
    // From here x stays put and y moves: five flat bars of 8 px at 240, 254, 268, 282 and 296.
    // They get empty captions, since text under each would run into the next bar.
    int y = 240;
    for (const auto value : { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f })
    {
        auto& control = sheet.add (
            std::make_unique<BarGraphControl> (Palette::accentBlueDark, Palette::accentBlueDark,
                                               Palette::outlineGrey, 0, 0, true),
            { x + 40, y, 140, 8 }, {});
        control.setValue (value, false);
        y += 14;
    }
    // A bare component draws nothing and serves to carry one caption for the whole stack. After
    // the loop y is 310, so it sits at 306, below the last bar's end at 304, and its caption
    // starts at 310.
    sheet.add (std::make_unique<juce::Component>(), { x + 40, y - 4, 140, 1 },
               "bipolar -1, -0.5, 0, 0.5, 1");
    auto& disabledBar =
        sheet.add (std::make_unique<BarGraphControl> (Palette::barFill, Palette::barFill,
                                                      Palette::barBackground, 0, 0, false),
                   { x + 220, 240, 120, 10 }, "unipolar 0.65");
    disabledBar.setValue (0.65f, false);

    sheet.title (348, "RotaryBarGraph");
    x = 20;
    // All values lie within 0 to 1, for the bipolar graphs as well, unlike the bipolar
    // BarGraphControl bars above, which are fed from -1 to 1.
    for (const auto& [bipolar, value] :
         { std::pair{ false, 0.0f }, std::pair{ false, 0.3f }, std::pair{ false, 1.0f },
           std::pair{ true, 0.5f }, std::pair{ true, 0.2f }, std::pair{ true, 0.85f } })
    {
        auto& graph = sheet.add (
            std::make_unique<RotaryBarGraph> (Palette::lightSkyBlue, Palette::deepPink,
                                              Palette::barBackground, bipolar),
            { x, 372, 34, 34 }, juce::String (bipolar ? "bipolar " : "") + juce::String (value));
        graph.setValue (value);
        x += 80;
    }

    // Saving comes last because the picture shows the widgets in the state they have at this
    // moment.
    save (sheet, "widgets_knob_and_bars");
}

// The matrices count cells from 0, while the captions count slots from 1, so each index below is
// one less than the number a reader sees in the picture.
TEST (WidgetSheet, CellAndLampMatrices)
{
    Sheet sheet (720, 520);

    sheet.title (14, "NumericButtonMatrix (slot picker) and NumericButtonMatrixWithOff (animate)");
    auto& slots = sheet.add (std::make_unique<NumericButtonMatrix> (
                                 2, 10, Palette::textDimAquaColours.data(), Palette::accentBlueDark,
                                 Palette::textDim, Palette::textDim, getRegularFont14()),
                             { 20, 36, 260, 44 }, "2 x 10, cell 13 selected");
    // Index 12 is the cell the caption calls 13.
    slots.setSelectedIndex (12, false);
    auto& animate = sheet.add (std::make_unique<NumericButtonMatrixWithOff> (
                                   1, 9, Palette::textDimAquaColours.data(), Palette::transparent,
                                   Palette::textDim, Palette::transparent, getRegularFont12()),
                               { 320, 48, 230, 20 }, "1 x 9, \"Off\" selected, square corners");
    animate.cornerSize = 0.0f;
    // In this matrix index 0 is the "Off" cell, so the numbered cells come after it.
    animate.setSelectedIndex (0, false);

    sheet.title (118, "NumericIndicatorMatrix (used in mod slot)");
    // Two copies with the same insets and top line stand side by side at x 20 and 160. The first
    // stays unlit, the second lights indices 1, 6 and 7, which are slots 2, 7 and 8.
    for (int k = 0; k < 2; ++k)
    {
        auto& used =
            sheet.add (std::make_unique<NumericIndicatorMatrix> (
                           10, 2, Palette::textDimAquaColours.data(), Palette::accentBlueDark,
                           Palette::textDim, Palette::textDim, getRegularFont9()),
                       { 20 + k * 140, 140, 90, 232 },
                       k == 0 ? "insets 20, 32; top line" : "slots 2, 7, 8 lit");
        used.insetX = 20;
        used.insetY = 32;
        used.drawTopLine = true;
        if (k == 1)
            for (const auto i : { 1, 6, 7 })
                used.setCellLit (i, true);
    }

    // Both text matrices below are built from this table. Static storage keeps the names alive
    // longer than the widgets, so it does not matter whether those keep the pointers. The order
    // counts, because the captions name cells by their position here.
    static const char* const shortNames[] = { "BYPASS",       "EQ",           "Compressor 1",
                                              "Compressor 2", "Distortion 1", "Distortion 2",
                                              "Delay 1",      "Delay 2",      "Reverb 1",
                                              "Reverb 2",     "Chorus 1",     "Chorus 2",
                                              "Chorus 3",     "Chorus 4",     "Gator" };
    auto& types = sheet.add (
        std::make_unique<TextSelectorMatrix> (
            8, 2, true, shortNames, Palette::textBrightAquaDimColours.data(),
            Palette::darkPanelGrey, Palette::pureBlack, Palette::pureBlack, getRegularFont10()),
        { 320, 140, 140, 130 }, "TextSelectorMatrix: Delay 2 selected, Reverb 1 disabled");
    types.cornerSize = 2.5f;
    types.cellPaddingX = 2;
    // Counting from 0 in shortNames, 7 is "Delay 2" and 8 is "Reverb 1", as the caption says.
    // Reordering the names would make the caption wrong without failing the test.
    types.setSelectedIndex (7, false);
    types.setCellDisabled (8, true);

    auto& indicator =
        sheet.add (std::make_unique<TextIndicatorMatrix> (3, 3, false, shortNames,
                                                          Palette::textBrightAquaDimColours.data(),
                                                          Palette::darkPanelGrey, Palette::textDim,
                                                          Palette::textDim, getRegularFont10()),
                   { 500, 140, 190, 54 }, "TextIndicatorMatrix 3 x 3, lit and disabled");
    // In shortNames, 1 and 4 are "EQ" and "Distortion 1", and the disabled 6 is "Delay 1".
    indicator.setCellLit (1, true);
    indicator.setCellLit (4, true);
    indicator.setCellDisabled (6, true);

    sheet.title (400, "OvalLampMatrix (modulation tab slot lamps)");
    auto& lamps =
        sheet.add (std::make_unique<OvalLampMatrix> (10, 2, Palette::textBright, Palette::textDim),
                   { 20, 424, 200, 40 }, "10 x 2, slots 1, 4, 13, 20 on");
    // With 10 x 2 lamps the indices run from 0 to 19, so this list covers both the first and the
    // last lamp.
    for (const auto i : { 0, 3, 12, 19 })
        lamps.setLampOn (i, true);
    auto& wide =
        sheet.add (std::make_unique<OvalLampMatrix> (5, 1, juce::Colours::aqua, Palette::textDim),
                   { 260, 430, 150, 26 }, "5 x 1, lamps 2 and 3 on");
    wide.setLampOn (1, true);
    wide.setLampOn (2, true);

    save (sheet, "widgets_matrices");
}

// The last row plots tables filled by hand; the rows before it set plain widget states, as in the
// other sheets.
TEST (WidgetSheet, ButtonsLampsIconAndPlot)
{
    Sheet sheet (720, 500);

    sheet.title (14, "TabButton (radio group)");
    // The tabs get pointers to these pages, but the pages are never added to the sheet and so do
    // not show in the picture.
    juce::Component pages[3];
    int x = 20;
    for (int i = 0; i < 3; ++i)
    {
        auto& tab =
            sheet.add (std::make_unique<TabButton> (7, "Tab " + juce::String (i + 1), &pages[i]),
                       { x, 36, 100, 40 }, i == 1 ? "on" : "off");
        // JUCE looks for the other members of a radio group among a button's siblings, so the tab
        // is switched on after add has given it a parent. This is the one toggle in the test that
        // sends a notification.
        if (i == 1)
            tab.setToggleState (true, juce::sendNotification);
        x += 110;
    }

    sheet.title (104, "TextButton");
    x = 20;
    // The entries below are filled in this field order: caption, on, enabled, corner, height.
    struct ButtonState
    {
        const char* caption;
        bool on, enabled;
        float corner;
        int height;
    };
    for (const auto& s :
         { ButtonState{ "off", false, true, 0.0f, 22 }, ButtonState{ "on", true, true, 0.0f, 22 },
           ButtonState{ "disabled", false, false, 0.0f, 22 },
           ButtonState{ "rounded 4, on", true, true, 4.0f, 22 },
           ButtonState{ "rounded 4, off", false, true, 4.0f, 22 },
           ButtonState{ "9 px high", false, true, 0.0f, 9 } })
    {
        // Half of the missing height is added to y, which keeps low buttons in the middle of the
        // 22 px row: a height of 9 gives 128 + 13 / 2 = 134 in integer division.
        auto& button = sheet.add (std::make_unique<TextButton> ("Librarian"),
                                  { x, 128 + (22 - s.height) / 2, 90, s.height }, s.caption);
        button.setToggleState (s.on, juce::dontSendNotification);
        button.setEnabled (s.enabled);
        button.cornerSize = s.corner;
        x += 110;
    }

    sheet.title (184, "IconButton and SimpleButtonWithIcon");
    x = 20;
    for (const auto on : { false, true })
    {
        auto& icon = sheet.add (
            std::make_unique<IconButton> (BinaryData::settings_svg, Palette::lightSkyBlue),
            { x, 206, 26, 26 }, on ? "on" : "normal");
        icon.setClickingTogglesState (true);
        icon.setToggleState (on, juce::dontSendNotification);
        x += 70;
    }
    auto& withIcon =
        sheet.add (std::make_unique<SimpleButtonWithIcon> ("Settings", BinaryData::settings_svg,
                                                           Palette::lightSkyBlue, 16, 16, 6, 0, 0),
                   { x + 20, 206, 120, 26 }, "SimpleButtonWithIcon");
    withIcon.setToggleState (false, juce::dontSendNotification);

    sheet.title (262, "IndicatorLamp, OvalIndicatorLamp and quorlan::IconComponent");
    x = 20;
    for (const auto on : { false, true })
    {
        auto& lamp = sheet.add (std::make_unique<IndicatorLamp> (juce::Colours::orange),
                                { x, 288, 24, 10 }, on ? "on" : "off");
        lamp.setOn (on);
        x += 60;
    }
    // x carries on from the round lamps, so the oval ones stand at 140 and 200 and the icons after
    // them at 280 and 430.
    for (const auto on : { false, true })
    {
        auto& lamp = sheet.add (std::make_unique<OvalIndicatorLamp> (Palette::textBright),
                                { x, 286, 30, 12 }, on ? "oval on" : "oval off");
        lamp.setOn (on);
        x += 60;
    }
    // One drawable feeds both components, once in a box of 120 x 46 and once in 46 x 46, so the
    // pair shows how the same picture fits a wide and a narrow space.
    const auto routing = getLevelsRoutingDrawable();
    sheet.add (std::make_unique<quorlan::IconComponent> (routing), { x + 20, 268, 120, 46 },
               "levels routing, centred");
    sheet.add (std::make_unique<quorlan::IconComponent> (routing), { x + 170, 268, 46, 46 },
               "same drawable, narrow");

    sheet.title (340, "FunctionTablePlot");
    // The plots are given the addresses of these tables. Static storage matters here: plain locals
    // declared after the sheet would be destroyed before it, while its plots still point at them.
    static ShapeTable envelope, sine, flat;
    // The sizes are set before the loop writes, since it fills indices 0 to 511 straight through
    // getData.
    envelope.setSize (512);
    sine.setSize (512);
    flat.setSize (512);
    for (int i = 0; i < 512; ++i)
    {
        // Dividing by 511 and not 512 makes the last sample land exactly on 1, so the release ends
        // at level 0.
        const auto t = (float) i / 511.0f;
        // attack, decay to a sustain level, release: the look of an envelope thumbnail.
        const auto level = t < 0.2f    ? t / 0.2f
                           : t < 0.45f ? 1.0f - (t - 0.2f) / 0.25f * 0.4f
                           : t < 0.75f ? 0.6f
                                       : 0.6f * (1.0f - (t - 0.75f) / 0.25f);
        // Maps a level of 0..1 to -1..1, the fixed range given to the envelope plots. The peak 1
        // becomes 1, the sustain 0.6 becomes 0.2 and the end 0 becomes -1.
        envelope.getData()[i] = level * 2.0f - 1.0f;
        // Two full periods that swing between 1 and 5. Most of that lies outside -1..1, so the
        // curve fits its plot only if the automatic range works.
        sine.getData()[i] =
            3.0f + 2.0f * std::sin ((float) i * juce::MathConstants<float>::twoPi / 256.0f);
        // A constant table has equal lowest and highest values, the edge case for an automatic
        // range, whose span is then zero.
        flat.getData()[i] = 0.25f;
    }
    const auto plotLine = Palette::lightSkyBlue.withSaturation (0.2f);
    auto& plot = sheet.add (std::make_unique<FunctionTablePlot> (&envelope, 2, -1.0f, 1.0f),
                            { 20, 362, 80, 40 }, "envelope, -1..1");
    plot.setColours (Palette::transparent, Palette::transparent, plotLine);
    auto& outlined = sheet.add (std::make_unique<FunctionTablePlot> (&sine, 4, 0.0f, 0.0f),
                                { 140, 362, 120, 40 }, "auto range, outlined");
    // The table is already filled at this point, so there is real data to take the range from. The
    // two zeros passed to the constructor are no usable range by themselves.
    outlined.setAutoRange();
    outlined.setColours (Palette::pureBlack, Palette::textDim, plotLine);
    auto& flatPlot = sheet.add (std::make_unique<FunctionTablePlot> (&flat, 2, 0.0f, 0.0f),
                                { 300, 362, 80, 40 }, "auto range, flat table");
    flatPlot.setAutoRange();
    flatPlot.setColours (Palette::pureBlack, Palette::textDim, plotLine);
    auto& disabledPlot = sheet.add (std::make_unique<FunctionTablePlot> (&envelope, 2, -1.0f, 1.0f),
                                    { 420, 362, 80, 40 }, "disabled");
    // Same table and range as the first plot, so a difference between the two comes from the
    // colours and the disabled state.
    disabledPlot.setColours (Palette::pureBlack, Palette::textDim, plotLine);
    disabledPlot.setEnabled (false);
    auto& thin = sheet.add (std::make_unique<FunctionTablePlot> (&envelope, 2, -1.0f, 1.0f),
                            { 540, 362, 80, 40 }, "line 1.0, textBright");
    thin.setColours (Palette::transparent, Palette::transparent, Palette::textBright);
    thin.setLineThickness (1.0f);

    save (sheet, "widgets_buttons_lamps_plot");
}
