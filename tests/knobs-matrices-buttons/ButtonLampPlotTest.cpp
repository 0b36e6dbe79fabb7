/*
 * Checks the kit's buttons, lamps, icons, shape table and curve plot by setting up a widget,
 * changing its state and reading back its accessors or the pixels that render() draws. Colours are
 * judged either from the strokes found in an icon's drawable tree or from the brightest pixel of a
 * rendered image. Where a click or a flash finishes through the message loop, the test pumps
 * messages before it looks at the result. The plot tests write into a table the plot already
 * points to and then render again, so the plot has to follow the table's current contents.
 */
#include "MessagePump.h"
#include "WidgetTestSupport.h"

#include "widgets/FunctionTablePlot.h"
#include "widgets/IconButton.h"
#include "widgets/IconComponent.h"
#include "widgets/IndicatorLamp.h"
#include "widgets/MakeChildrenClickThrough.h"
#include "widgets/OvalIndicatorLamp.h"
#include "widgets/Palette.h"
#include "widgets/ShapeTable.h"
#include "widgets/SimpleButtonWithIcon.h"
#include "widgets/TabButton.h"
#include "widgets/TextButton.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace tarvell::test;

namespace
{
// It holds two stroked shapes, a circle and a line, so a recolouring that reaches only one of them
// leaves two colours in the set returned by strokeColours.
const char* const ringIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"
    viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2">
  <circle cx="12" cy="12" r="8"/><path d="M4 12h16"/></svg>)";

// JUCE keeps one flag for the component and one for its children. False here means both are off,
// so a click passes through the whole subtree.
bool interceptsClicks (juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self || children;
}

// Walks the drawable tree depth first. Equal colours collapse in the set, so a result with one
// entry means that all visible strokes share that colour.
void collectStrokeColours (const juce::Component& c, std::set<juce::uint32>& colours)
{
    // Groups in the tree are not shapes and fail the cast, but their children are still visited
    // below. A shape without a visible stroke adds nothing.
    if (auto* shape = dynamic_cast<const juce::DrawableShape*> (&c))
        if (!shape->getStrokeFill().isInvisible())
            colours.insert (shape->getStrokeFill().colour.getARGB());

    for (auto* child : c.getChildren())
        collectStrokeColours (*child, colours);
}

// A null drawable gives an empty set, so an image that is missing fails the comparison instead of
// crashing the test.
std::set<juce::uint32> strokeColours (const juce::Drawable* d)
{
    std::set<juce::uint32> colours;
    if (d != nullptr)
        collectStrokeColours (*d, colours);
    return colours;
}

// Starts from transparent black, and only a strictly brighter pixel replaces it. An empty or
// wholly black image therefore returns alpha 0, which the lamp and plot tests use as the sign that
// nothing was drawn.
juce::Colour brightestPixel (const juce::Image& image)
{
    juce::Colour best;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > best.getBrightness())
                best = image.getPixelAt (x, y);
    return best;
}
} // namespace

TEST (TabButton, ShowsItsPageWhileOnAndHidesItWhenAnotherTabOfTheGroupIsChosen)
{
    // Declared before the tabs that receive their addresses. Destruction runs in reverse, so the
    // pages outlive the tabs.
    juce::Component pages[3];
    TabButton first (1, "First Tab", &pages[0]);
    TabButton second (1, "Second Tab", &pages[1]);
    TabButton third (1, "Third Tab", &pages[2]);
    TabButton pageless (1, "Tab Without Page", nullptr);
    juce::Component parent; // a radio group is the set of siblings with the same id
    for (auto* tab : { &first, &second, &third, &pageless })
        parent.addAndMakeVisible (tab);

    EXPECT_FALSE (first.getWantsKeyboardFocus());
    EXPECT_TRUE (first.getClickingTogglesState());

    // Gives one digit per page in array order: "010" means that only the second page is visible.
    // Comparing the whole string also catches a page that was left showing.
    auto visiblePages = [&pages]
    {
        juce::String shown;
        for (auto& p : pages)
            shown << (p.isVisible() ? "1" : "0");
        return shown;
    };

    struct Step
    {
        TabButton* clicked;
        const char* pagesShown;
    };
    // The steps share one set of tabs, so each starts from the state the previous one left.
    // Choosing the tab without a page gives "000": the old page must go even though no new one
    // comes.
    const Step steps[] = {
        { &first, "100" }, { &second, "010" },   { &second, "010" }, // the tab that is on stays on
        { &third, "001" }, { &pageless, "000" }, { &first, "100" },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.clicked->getName());
        // triggerClick only posts a message; the toggle state and the pages change once the queue
        // is pumped.
        step.clicked->triggerClick();
        tarvell::test::pumpPending();
        EXPECT_TRUE (step.clicked->getToggleState());
        EXPECT_EQ (visiblePages(), step.pagesShown);
        // Exactly one of the four tabs may be on, and it must be the one just clicked.
        for (auto* tab : { &first, &second, &third, &pageless })
            EXPECT_EQ (tab->getToggleState(), tab == step.clicked);
    }
}

TEST (TextButton, UsesSmallerTextOnlyOnVeryLowButtons)
{
    struct Case
    {
        int height;
        int fontHeight;
        int expected;
    };
    // The heights sit on both sides of each step: 7 gives 9, 8 and 9 give 10, and 10 uses
    // fontHeight unchanged. The case of height 0 with font 20 shows that the reduced size does not
    // grow with the font, and the last case that a small font is not enlarged.
    const Case cases[] = {
        { 7, 14, 9 },   { 0, 20, 9 },   { 8, 14, 10 },  { 9, 14, 10 },
        { 10, 14, 14 }, { 30, 14, 14 }, { 30, 20, 20 }, { 10, 8, 8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.height) + " px high, font " + juce::String (c.fontHeight));
        TextButton button ("Store");
        button.fontHeight = c.fontHeight;
        button.setSize (60, c.height);
        EXPECT_EQ (button.getTextHeightForPaint(), c.expected);
    }
}

TEST (TextButton, DrawsItsTextBrighterWhenOnAndDimmedWhenDisabled)
{
    struct Case
    {
        const char* name;
        bool enabled, on;
        float brightness;
    };
    // The last case shows that being disabled wins over being on: the factor is 0.6 alone, not 0.6
    // times 1.4.
    const Case cases[] = {
        { "off", true, false, 1.0f },
        { "on", true, true, 1.4f },
        { "disabled", false, false, 0.6f },
        { "disabled while on", false, true, 0.6f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TextButton button ("MWMW");
        // The other three colours are black, so the brightest pixel of the rendered button can
        // only come from the text.
        button.buttonColours = { Palette::pureBlack, Palette::pureBlack, Palette::pureBlack,
                                 juce::Colour (0xff406080) };
        // Large, heavy letters leave some pixels wholly covered by a stroke. With thin text,
        // smoothing would mix each pixel with the black behind it and the brightest one would miss
        // the expected colour.
        button.fontHeight = 28;
        button.setSize (120, 40);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);

        // The blue channel is the largest, so it shows the factor best: 128 stays 128 when off,
        // becomes about 179 when on and about 77 when disabled.
        const auto expected = juce::Colour (0xff406080).withMultipliedBrightness (c.brightness);
        EXPECT_TRUE (near (button.getTextColourFor (false, false), expected, 1));
        EXPECT_TRUE (near (brightestPixel (render (button)), expected, 3));
    }

    TextButton button ("x");
    button.buttonColours[TextButton::text] = juce::Colour (0xff406080);
    // With both arguments true, a button that is enabled and off is expected at 1.44 times the
    // brightness, which takes blue from 128 to about 184.
    EXPECT_TRUE (near (button.getTextColourFor (true, true),
                       juce::Colour (0xff406080).withMultipliedBrightness (1.44f), 1));
}

TEST (TextButton, StartsWithTheEditorsFlatColoursAndItsText)
{
    TextButton button ("Librarian");
    EXPECT_EQ (button.getButtonText(), "Librarian");
    // The slots are read by number, so both a changed default and a changed order of the colours
    // show up here.
    EXPECT_EQ (button.buttonColours[0], Palette::pureBlack);
    EXPECT_EQ (button.buttonColours[1], Palette::controlGrey);
    EXPECT_EQ (button.buttonColours[2], Palette::textDim);
    EXPECT_EQ (button.buttonColours[3], Palette::textDim);
    EXPECT_EQ (button.fontHeight, 14);
    EXPECT_FLOAT_EQ (button.cornerSize, 0.0f);
}

TEST (IconButton, RecoloursItsIconPerState)
{
    const auto colour = Palette::textBright;
    // JUCE's darker (0.4) divides each colour channel by 1.4, while brighter (0.4) shrinks each
    // channel's distance from 255 by the same factor.
    const auto dim = colour.darker (0.4f).getARGB();
    const auto plain = colour.getARGB();
    const auto bright = colour.brighter (0.4f).getARGB();
    ASSERT_EQ (dim, 0xffabb1b6u); // the palette's dim text colour

    // A drawing of two shapes, and the global strip's gear icon.
    for (const char* svg : { ringIcon, (const char*) BinaryData::settings_svg })
    {
        SCOPED_TRACE (svg == ringIcon ? "two shapes" : "gear");
        IconButton button (svg, colour);
        EXPECT_FALSE (button.getWantsKeyboardFocus());
        EXPECT_EQ (button.getStyle(), juce::DrawableButton::ImageFitted);
        EXPECT_TRUE (button.getName().isEmpty());

        // While the button is off, the normal and pressed images share the dim shade and only the
        // hover image has the plain one. Each set has one entry, so every stroke in the icon must
        // have been recoloured.
        EXPECT_EQ (strokeColours (button.getNormalImage()), std::set<juce::uint32>{ dim });
        EXPECT_EQ (strokeColours (button.getOverImage()), std::set<juce::uint32>{ plain });
        EXPECT_EQ (strokeColours (button.getDownImage()), std::set<juce::uint32>{ dim });

        // Turning the button on moves each image one shade up, dim to plain and plain to bright.
        // The getters follow the toggle state, so they are asked again.
        button.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (strokeColours (button.getNormalImage()), std::set<juce::uint32>{ plain });
        EXPECT_EQ (strokeColours (button.getOverImage()), std::set<juce::uint32>{ bright });
        EXPECT_EQ (strokeColours (button.getDownImage()), std::set<juce::uint32>{ plain });
    }
}

TEST (IconButton, TextThatIsNotSvgGivesAButtonWithoutImages)
{
    for (const char* text : { (const char*) nullptr, "", "not xml at all" })
    {
        SCOPED_TRACE (text == nullptr ? "null" : text);
        IconButton button (text, Palette::textBright);
        EXPECT_EQ (button.getNormalImage(), nullptr);
        button.setSize (30, 30);
        // There is nothing to compare in the picture; the call checks that painting copes with
        // having no image.
        render (button);
    }
}

TEST (SimpleButtonWithIcon, PlacesAStrokedIconThatLetsClicksThroughBesideTheText)
{
    SimpleButtonWithIcon button ("Send", ringIcon, Palette::lightSkyBlue, 16, 16, 6, 1, 0);
    button.setSize (120, 30);

    auto* icon = button.getIcon();
    ASSERT_NE (icon, nullptr);
    EXPECT_FALSE (interceptsClicks (*icon));
    EXPECT_EQ (strokeColours (icon), std::set<juce::uint32>{ Palette::lightSkyBlue.getARGB() });

    // Measured rather than written as a number, because the width of the text depends on the fonts
    // of the machine.
    const auto textWidth = juce::Font().getStringWidth ("Send");
    // Icon, gap of 6 and text are centred together, and the vertical centre (30 - 16) / 2 = 7 is
    // moved down by 1. With a text 30 wide, the icon would start at (120 - 52) / 2 = 34.
    EXPECT_EQ (button.getIconBounds(),
               juce::Rectangle<int> ((120 - (16 + 6 + textWidth)) / 2, 7 + 1, 16, 16));
    // The drawable's bounds are in its own coordinates. Only after its transform can they be
    // compared with the place the button reports for the icon.
    EXPECT_EQ (icon->getDrawableBounds()
                   .transformedBy (icon->getTransform())
                   .getSmallestIntegerContainer(),
               button.getIconBounds());
    // The text's position leaves the gap of 6 out of the sum: with a text 30 wide it starts at
    // (120 - 46) / 2 + 16 = 53, three pixels after an icon that ends at 50.
    EXPECT_EQ (button.getTextBounds(),
               juce::Rectangle<int> ((120 - 16 - textWidth) / 2 + 16, 7, textWidth, 16));

    // A lone "<" is not valid XML, so no icon can be made from it and the button has to paint
    // without one.
    SimpleButtonWithIcon broken ("Send", "<", Palette::lightSkyBlue, 16, 16, 6, 1, 0);
    broken.setSize (120, 30);
    EXPECT_EQ (broken.getIcon(), nullptr);
    render (broken);
}

TEST (IndicatorLamp, SwitchesAndRepaintsOnlyOnAChangeAndNeverTakesTheMouse)
{
    IndicatorLamp lamp (juce::Colours::orange);
    EXPECT_FALSE (lamp.isOn());
    EXPECT_FALSE (interceptsClicks (lamp));
    // The count runs on through the test: 0 after a repeated off, 1 after two calls that switch
    // on, 2 after the final off.
    RepaintCounter repaints (lamp);

    lamp.setOn (false);
    EXPECT_EQ (repaints.count(), 0);
    lamp.setOn (true);
    lamp.setOn (true);
    EXPECT_EQ (repaints.count(), 1);
    lamp.setOn (false);
    EXPECT_EQ (repaints.count(), 2);
}

TEST (IndicatorLamp, FlashTurnsTheLampOffAfterOneTickAndStopsItsTimer)
{
    IndicatorLamp lamp (juce::Colours::orange);
    RepaintCounter repaints (lamp);

    lamp.flash (10);
    EXPECT_TRUE (lamp.isOn());
    EXPECT_TRUE (lamp.isTimerRunning());
    EXPECT_EQ (repaints.count(), 1);

    // JUCE timers call back from the message loop, so the lamp stays lit until messages are
    // pumped. The flash costs two repaints in all, one for on and one for off.
    ASSERT_TRUE (tarvell::test::pumpUntil ([&lamp] { return !lamp.isOn(); }));
    EXPECT_FALSE (lamp.isTimerRunning());
    EXPECT_EQ (repaints.count(), 2);

    // A flash while lit repaints nothing and restarts the wait; its tick turns the lamp off.
    lamp.setOn (true);
    // Switching the lamp on has just repainted it; without the reset that repaint would be counted
    // against the flash.
    repaints.reset();
    // A minute is far longer than the test runs, so the timer cannot fire by itself and the tick
    // is made by hand below.
    lamp.flash (60000);
    EXPECT_EQ (repaints.count(), 0);
    EXPECT_TRUE (lamp.isTimerRunning());
    EXPECT_EQ (lamp.getTimerInterval(), 60000);

    lamp.timerCallback();
    EXPECT_FALSE (lamp.isOn());
    EXPECT_FALSE (lamp.isTimerRunning());
    EXPECT_EQ (repaints.count(), 1);
}

TEST (OvalIndicatorLamp, LightsTheCircleInTheCentredSquare)
{
    const auto lampColour = juce::Colours::orange;
    OvalIndicatorLamp lamp (lampColour);
    lamp.setSize (30, 12);
    // The side is the smaller dimension, 12, and the square is centred across the width: (30 - 12)
    // / 2 = 9.
    EXPECT_EQ (lamp.getLampSquare(), juce::Rectangle<int> (9, 0, 12, 12));
    EXPECT_EQ (brightestPixel (render (lamp)).getAlpha(), 0); // off: nothing drawn

    lamp.setOn (true);
    const auto image = render (lamp);
    EXPECT_TRUE (near (image.getPixelAt (15, 6), lampColour));
    // The square covers x from 9 to 20. Column 10 is just inside the circle at mid height, while 7
    // and 22 lie outside the square.
    EXPECT_TRUE (near (image.getPixelAt (10, 6), lampColour));
    EXPECT_EQ (image.getPixelAt (7, 6).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (22, 6).getAlpha(), 0);
    EXPECT_LT (image.getPixelAt (9, 0).getAlpha(), 40); // the square's corner is outside the circle
}

TEST (IconComponent, DrawsItsSharedDrawableCentredWithoutTakingTheMouse)
{
    auto square = std::make_shared<juce::DrawablePath>();
    juce::Path p;
    p.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    square->setPath (p);
    square->setFill (juce::Colours::red);

    quorlan::IconComponent icon (square);
    EXPECT_FALSE (interceptsClicks (icon));
    EXPECT_EQ (icon.getDrawable().get(), square.get());
    // One reference is held here and one by the component, so the drawable is shared and not
    // copied.
    EXPECT_EQ (square.use_count(), 2);

    icon.setSize (40, 20); // the square fits as 20 × 20 in the middle
    const auto image = render (icon);
    EXPECT_TRUE (near (image.getPixelAt (20, 10), juce::Colours::red));
    // Scaled to 20 wide, the square covers x from 10 to 29, so 11 is inside and 8 and 31 are
    // outside. Left at its own width of 10 it would start at 15 and miss column 11.
    EXPECT_TRUE (near (image.getPixelAt (11, 10), juce::Colours::red));
    EXPECT_EQ (image.getPixelAt (8, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (31, 10).getAlpha(), 0);

    quorlan::IconComponent empty (nullptr);
    empty.setSize (10, 10);
    render (empty);
}

TEST (MakeChildrenClickThrough, LetsClicksOnEveryCurrentChildReachTheParent)
{
    juce::Component parent, a, b, later;
    parent.addChildComponent (a);
    parent.addChildComponent (b);
    makeChildrenClickThrough (parent);
    // Added after the call, so it keeps JUCE's default of taking clicks. The function treats the
    // children present at that moment and has to be called once they are all in place.
    parent.addChildComponent (later);

    EXPECT_TRUE (interceptsClicks (parent));
    EXPECT_FALSE (interceptsClicks (a));
    EXPECT_FALSE (interceptsClicks (b));
    EXPECT_TRUE (interceptsClicks (later));
}

TEST (ShapeTable, ReallocatesOnlyForANewSizeAndStartsAtZero)
{
    ShapeTable table;
    EXPECT_EQ (table.getSize(), 0);
    EXPECT_EQ (table.getData(), nullptr);

    table.setSize (512);
    ASSERT_NE (table.getData(), nullptr);
    EXPECT_EQ (table.getData()[511], 0.0f);
    const auto* before = table.getData();
    // Setting the size it already has must keep the same block, so a pointer taken from getData
    // stays valid.
    table.setSize (512);
    EXPECT_EQ (table.getData(), before);

    // A negative size counts as 0 and leaves the table without data.
    table.setSize (-4);
    EXPECT_EQ (table.getSize(), 0);
    EXPECT_EQ (table.getData(), nullptr);

    // The table is empty at this point; it needs some size first, or clear would have nothing to
    // undo.
    table.setSize (2);
    table.clear();
    EXPECT_EQ (table.getSize(), 0);
    EXPECT_EQ (table.getData(), nullptr);
}

namespace
{
const juce::Colour lineColour{ 0xffff0000 };

// Sizes the table and overwrites every element in place, returning the same table. Refilling at an
// unchanged size keeps the data where it was.
ShapeTable& filledTable (ShapeTable& table, int size, std::function<float (int)> value)
{
    table.setSize (size);
    for (int i = 0; i < size; ++i)
        table.getData()[i] = value (i);
    return table;
}

/** Rows of column x whose pixel is (mostly) the line colour. */
std::vector<int> lineRows (FunctionTablePlot& plot, int x)
{
    // Only opacity is tested, so callers first make the plot's other two colours transparent. An
    // opaque background would make every row count as line.
    const auto image = render (plot);
    std::vector<int> rows;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y).getAlpha() > 128)
            rows.push_back (y);
    return rows;
}
} // namespace

TEST (FunctionTablePlot, MapsItsRangeToTheHeightLessTheMarginAndThePointsAcrossTheWidth)
{
    ShapeTable table;
    FunctionTablePlot plot (&table, 2, -1.0f, 1.0f);
    plot.setSize (100, 50);
    plot.setColours (juce::Colours::transparentBlack, juce::Colours::transparentBlack, lineColour);
    filledTable (table, 512, [] (int) { return 0.0f; });

    const auto transform = plot.getPlotTransform();
    // Stops the test when there is no transform, since the loop below dereferences it.
    ASSERT_TRUE (transform.has_value());
    struct Case
    {
        float index, value, x, y;
    };
    // One pixel is kept free on each side, leaving 98 by 48. Value -1 maps to y = 49, 1 to y = 1
    // and 0 to the middle, 25. The width is divided by the 512 points and not by the 511 steps
    // between them, so the last point lies at about 98.81 and not at 99.
    const Case cases[] = {
        { 0.0f, -1.0f, 1.0f, 49.0f },
        { 0.0f, 1.0f, 1.0f, 1.0f },
        { 511.0f, 0.0f, 1.0f + 511.0f * 98.0f / 512.0f, 25.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.index) + ", " + juce::String (c.value));
        // transformPoint changes its arguments in place, so it works on copies of the constant
        // case.
        auto x = c.index;
        auto y = c.value;
        transform->transformPoint (x, y);
        EXPECT_NEAR (x, c.x, 1.0e-3f);
        EXPECT_NEAR (y, c.y, 1.0e-3f);
    }

    // Drawn with thickness 2: a line at y = 49 covers rows 48 and 49.
    filledTable (table, 512, [] (int) { return -1.0f; });
    EXPECT_EQ (lineRows (plot, 50), (std::vector<int>{ 48, 49 }));
    filledTable (table, 512, [] (int) { return 1.0f; });
    EXPECT_EQ (lineRows (plot, 50), (std::vector<int>{ 0, 1 }));

    // The table still holds 1 everywhere, so the line covers rows 0 and 1. Column 98 is only
    // partly covered, as the line ends near 98.81, and is therefore not tested.
    const auto image = render (plot);
    EXPECT_EQ (image.getPixelAt (0, 1).getAlpha(), 0); // left of the first point
    EXPECT_GT (image.getPixelAt (1, 1).getAlpha(), 250);
    EXPECT_GT (image.getPixelAt (97, 1).getAlpha(), 250);
    EXPECT_EQ (image.getPixelAt (99, 1).getAlpha(), 0); // right of 1 + 511 × 98 / 512
}

TEST (FunctionTablePlot, DrawsNoCurveWithoutATableARangeOrWhileDisabled)
{
    ShapeTable table;
    filledTable (table, 64, [] (int i) { return std::sin ((float) i * 0.2f); });

    struct Case
    {
        const char* name;
        std::function<void (FunctionTablePlot&)> setUp;
        bool curve;
    };
    // Each case changes one thing in a setup that otherwise draws. The first changes nothing and
    // proves that the curve would be visible, so the others cannot pass on an empty picture by
    // accident.
    const Case cases[] = {
        { "enabled with a table", [] (FunctionTablePlot&) {}, true },
        { "disabled", [] (FunctionTablePlot& p) { p.setEnabled (false); }, false },
        { "no table", [] (FunctionTablePlot& p) { p.setTable (nullptr); }, false },
        { "empty range", [] (FunctionTablePlot& p) { p.setRange (0.5f, 0.5f); }, false },
        { "NaN range", [] (FunctionTablePlot& p) { p.setRange (std::nanf (""), 1.0f); }, false },
        { "infinite range", [] (FunctionTablePlot& p) { p.setRange (-INFINITY, 1.0f); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FunctionTablePlot plot (&table, 2, -1.0f, 1.0f);
        plot.setSize (80, 40);
        plot.setColours (juce::Colours::transparentBlack, juce::Colours::transparentBlack,
                         lineColour);
        c.setUp (plot);
        // The other colours are transparent, so a visible pixel can only belong to the curve.
        EXPECT_EQ (brightestPixel (render (plot)).getAlpha() > 0, c.curve);
    }

    // A table that exists but has no points is a different case from a null one: there is no
    // transform, and painting must still work.
    ShapeTable empty;
    FunctionTablePlot plot (&empty, 2, -1.0f, 1.0f);
    plot.setSize (80, 40);
    EXPECT_FALSE (plot.getPlotTransform().has_value());
    render (plot);
}

TEST (FunctionTablePlot, AutoRangeSpansTheTableAndCentresAFlatOne)
{
    ShapeTable table;
    FunctionTablePlot plot (&table, 2, -1.0f, 1.0f);
    plot.setSize (100, 50);
    plot.setColours (juce::Colours::transparentBlack, juce::Colours::transparentBlack, lineColour);
    plot.setAutoRange();

    // Both values lie outside the range given to the constructor. Auto range makes 3 the bottom
    // and 7 the top; column 20 falls in the first half of the table and column 80 in the second.
    filledTable (table, 100, [] (int i) { return i < 50 ? 3.0f : 7.0f; });
    EXPECT_EQ (lineRows (plot, 20), (std::vector<int>{ 48, 49 }));
    EXPECT_EQ (lineRows (plot, 80), (std::vector<int>{ 0, 1 }));

    // A flat table has no span to scale by, so its line goes to the middle, y = 25, which covers
    // rows 24 and 25. The plot is not told of the refill and has to find the new extremes itself.
    filledTable (table, 100, [] (int) { return 0.3f; });
    EXPECT_EQ (lineRows (plot, 50), (std::vector<int>{ 24, 25 }));

    plot.setRange (0.0f, 0.6f); // switches auto range off: 0.3 is again the middle
    EXPECT_EQ (lineRows (plot, 50), (std::vector<int>{ 24, 25 }));
    // This range tells the two modes apart: the fixed range puts 0.3 at the bottom, while auto
    // range would still centre it.
    plot.setRange (0.3f, 1.3f);
    EXPECT_EQ (lineRows (plot, 50), (std::vector<int>{ 48, 49 }));
}

TEST (FunctionTablePlot, RepaintsWhenGivenATableButNotWhenItsLookChanges)
{
    ShapeTable table;
    FunctionTablePlot plot (nullptr, 2, -1.0f, 1.0f);
    RepaintCounter repaints (plot);

    // None of these setters repaints, so code that changes the look of a visible plot has to ask
    // for the repaint itself.
    plot.setRange (0.0f, 1.0f);
    plot.setAutoRange();
    plot.setColours (juce::Colours::black, juce::Colours::white, juce::Colours::red);
    plot.setLineThickness (1.0f);
    EXPECT_EQ (repaints.count(), 0);

    plot.setTable (&table);
    EXPECT_EQ (repaints.count(), 1);
    EXPECT_EQ (plot.getTable(), &table);
}
