/*
 * Checks a rotary knob and three bar displays through their public calls, with no window or event
 * loop. Most tests walk a table of cases and build a fresh widget for each row, so no state
 * carries over from one case to the next. Input goes straight into hitTest, the setters or the
 * mouse handlers, and the results are read back from getters, collected callbacks, repaint counts
 * or single pixels of a rendered image. Pixel probes depend on the widget's size being set before
 * it is rendered. The three colours below are shared by the bar tests, which tell bar from
 * background by them.
 */
#include "WidgetTestSupport.h"

#include "widgets/BarGraphControl.h"
#include "widgets/Palette.h"
#include "widgets/RotaryBarGraph.h"
#include "widgets/SimpleBarGraph.h"
#include "widgets/SimpleKnob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tarvell::test;

namespace
{
// Pure red, green and blue lie as far apart as colours can, so a pixel blended at an edge is not
// easily taken for another part. The rotary test also relies on the blue background having no red
// at all when it counts bar pixels by their red channel.
const juce::Colour bar{ 0xffff0000 };
const juce::Colour outline{ 0xff00ff00 };
const juce::Colour background{ 0xff0000ff };

// The outline counts as part of the bar, so a probe that lands on the bar's edge passes as well as
// one inside it. A bar only one pixel thick, as at bipolar value 0, is found whichever of the two
// colours it is drawn in.
bool isBarPixel (const juce::Image& image, int x, int y)
{
    const auto c = image.getPixelAt (x, y);
    return near (c, bar) || near (c, outline);
}
} // namespace

TEST (SimpleKnob, TakesClicksOnlyInsideItsDisc)
{
    struct Case
    {
        int size;
        juce::Point<int> point;
        bool hit;
    };
    // A side of 60 gives radius 20 around (30, 30), and a hit needs a distance strictly below that
    // radius. The corner (45, 45) lies 15 px off on both axes, and 225 + 225 = 450 is more than
    // 400, so it misses.
    const Case cases[] = {
        { 60, { 30, 30 }, true },  // centre
        { 60, { 49, 30 }, true },  // 19 px right of the centre
        { 60, { 50, 30 }, false }, // on the ring of radius 20: not inside
        { 60, { 30, 11 }, true },  { 60, { 30, 10 }, false },
        { 60, { 44, 44 }, true },  // 14² + 14² = 392 < 400
        { 60, { 45, 45 }, false }, // a corner of the square passes the click through
        { 60, { 0, 0 }, false },   { 60, { 59, 59 }, false },
        { 18, { 9, 9 }, false }, // too small for its ring: radius 0, no disc at all
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.size) + " at " + c.point.toString());
        SimpleKnob knob (0.0, 1.0);
        knob.setSize (c.size, c.size);
        EXPECT_EQ (knob.hitTest (c.point.x, c.point.y), c.hit);
    }
}

TEST (SimpleKnob, NeverHasANegativeRadiusAndUsesTheSmallerSide)
{
    // The expected radii fit half the smaller side less 10 px, held at 0 or above. For 80 × 60
    // that is 60 / 2 − 10 = 20, where the wider side would give 30. For 12 × 40 it is 6 − 10 = −4,
    // which must come out as 0.
    SimpleKnob knob (0.0, 1.0);
    knob.setSize (80, 60);
    EXPECT_FLOAT_EQ (knob.getKnobRadius(), 20.0f);
    knob.setSize (12, 40);
    EXPECT_FLOAT_EQ (knob.getKnobRadius(), 0.0f);
}

TEST (SimpleKnob, IsAnUntextedRotaryOfItsRangeAndIgnoresNaN)
{
    SimpleKnob knob (0.0, 1.0);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_DOUBLE_EQ (knob.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (knob.getMaximum(), 1.0);
    EXPECT_DOUBLE_EQ (knob.getInterval(), 0.0);

    // 0.25 is stored silently first, so a kept value can be told from a fall back to the minimum
    // 0. The NaN is then sent with synchronous notification, which would run the callback before
    // setValue returns, so the counter would catch a report at once.
    int changes = 0;
    knob.onValueChange = [&changes] { ++changes; };
    knob.setValue (0.25, juce::dontSendNotification);
    knob.setValue (std::nan (""), juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.25);
    EXPECT_EQ (changes, 0);
}

TEST (SimpleKnob, FillsItsDiscGreyWhileDisabled)
{
    SimpleKnob knob (0.0, 1.0);
    knob.setSize (60, 60);
    knob.setValue (1.0, juce::dontSendNotification); // pointer at lower right, away from the probe

    // The probe is 8 px left of the centre (30, 30), well inside the radius of 20, so it reads the
    // disc's fill. The same knob is rendered twice, and only its enabled state differs between the
    // two images.
    EXPECT_TRUE (near (render (knob).getPixelAt (22, 30), Palette::accentBlue));
    knob.setEnabled (false);
    EXPECT_TRUE (near (render (knob).getPixelAt (22, 30), Palette::outlineGrey));
}

TEST (SimpleKnob, PointerTravelsFromLowerLeftThroughTheTopToLowerRight)
{
    // Angles run clockwise from 12 o'clock, so a dot at distance r and angle a sits at (r sin a,
    // −r cos a) from the centre. For 1.2π and r = 30.75 that is about (−18.1, +24.9), rounded here
    // to (−18, +25). Value 1 mirrors it, and value 0.5 gives (0, −30.75).
    struct Case
    {
        double value;
        juce::Point<int> dot; // where the dot's centre must be
    };
    // Radius 40, dot 0.8 × 40 − 1.25 = 30.75 px from the centre (50, 50).
    const Case cases[] = {
        { 0.0, { 50 - 18, 50 + 25 } }, // 1.2π: lower left
        { 0.5, { 50, 50 - 31 } },      // 2π: top
        { 1.0, { 50 + 18, 50 + 25 } }, // 2.8π: lower right
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        SimpleKnob knob (0.0, 1.0);
        knob.setSize (100, 100);
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_TRUE (near (render (knob).getPixelAt (c.dot.x, c.dot.y), Palette::textBright, 40));
    }
}

TEST (SimpleBarGraph, ClampsIgnoresNaNAndRepaintsOnlyOnAChange)
{
    SimpleBarGraph graph (bar, outline, background);
    RepaintCounter repaints (graph);

    // 1.7 is stored as 1.0, so the following setValue (1.0f) must count as no change. That works
    // only if the comparison is made after clamping. NaN compares unequal to everything, itself
    // included, so a plain "differs from the old value" test would let it through.
    graph.setValue (1.7f);
    EXPECT_FLOAT_EQ (graph.getValue(), 1.0f);
    EXPECT_EQ (repaints.count(), 1);

    graph.setValue (1.0f);
    graph.setValue (std::nanf (""));
    EXPECT_FLOAT_EQ (graph.getValue(), 1.0f);
    EXPECT_EQ (repaints.count(), 1);

    graph.setValue (-0.2f);
    EXPECT_FLOAT_EQ (graph.getValue(), 0.0f);
    EXPECT_EQ (repaints.count(), 2);
}

TEST (SimpleBarGraph, GrowsFromTheLeftWhenWideAndFromTheBottomOtherwise)
{
    struct Case
    {
        int w, h;
        juce::Point<int> filled, empty;
    };
    // At 0.5 the bar ends halfway along its axis, and the probes sit 2 px on either side of that
    // edge. For 100 × 20 the edge is x = 50, so 48 is filled and 52 is empty. A square is not
    // wider than high, so it follows the tall layout.
    const Case cases[] = {
        { 100, 20, { 48, 10 }, { 52, 10 } }, // wide: from the left
        { 20, 100, { 10, 52 }, { 10, 48 } }, // tall: from the bottom
        { 40, 40, { 20, 22 }, { 20, 18 } },  // square: from the bottom
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h));
        SimpleBarGraph graph (bar, outline, background);
        graph.setSize (c.w, c.h);
        graph.setValue (0.5f);
        const auto image = render (graph);
        EXPECT_TRUE (isBarPixel (image, c.filled.x, c.filled.y));
        EXPECT_TRUE (near (image.getPixelAt (c.empty.x, c.empty.y), background));
    }
}

// The longer side picks the drag axis, and moves along the other axis are ignored. Screen y grows
// downwards, so a drag of −50 px raises the value: 0.2 + 50 × 0.01 = 0.7. A wheel move counts as
// one step of 0.01 whatever its size, so a delta of 0.3 takes 0.5 to 0.51, and only its sign sets
// the direction.
TEST (BarGraphControl, DragAndWheelMoveByOneHundredthPerPixelAndNotchWithinTheRange)
{
    struct Case
    {
        const char* name;
        bool bipolar;
        int w, h;
        float start;
        juce::Point<int> drag; // distance from the drag start; (0, 0) means a wheel move
        float wheelDeltaY;
        float expected;
    };
    const Case cases[] = {
        { "vertical drag up increases", false, 20, 80, 0.2f, { 0, -50 }, 0.0f, 0.7f },
        { "vertical drag down decreases", false, 20, 80, 0.5f, { 0, 30 }, 0.0f, 0.2f },
        { "horizontal drag ignores vertical moves", false, 80, 20, 0.5f, { 0, -40 }, 0.0f, 0.5f },
        { "horizontal drag right increases", false, 80, 20, 0.5f, { 25, 7 }, 0.0f, 0.75f },
        { "unipolar drag stops at 1", false, 20, 80, 0.2f, { 0, -500 }, 0.0f, 1.0f },
        { "unipolar drag stops at 0", false, 80, 20, 0.2f, { -100, 0 }, 0.0f, 0.0f },
        { "bipolar drag goes below 0", true, 80, 20, 0.1f, { -40, 0 }, 0.0f, -0.3f },
        { "bipolar drag stops at -1", true, 20, 80, 0.0f, { 0, 300 }, 0.0f, -1.0f },
        { "wheel up adds one step", false, 20, 80, 0.5f, {}, 0.3f, 0.51f },
        { "wheel down takes one step", true, 20, 80, 0.0f, {}, -0.01f, -0.01f },
        { "wheel at the top stays", false, 20, 80, 1.0f, {}, 1.0f, 1.0f },
        { "unipolar wheel at 0 stays", false, 20, 80, 0.0f, {}, -1.0f, 0.0f },
        { "bipolar wheel at -1 stays", true, 20, 80, -1.0f, {}, -1.0f, -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BarGraphControl control (bar, outline, background, 2, 5, c.bipolar);
        control.setSize (c.w, c.h);
        // The start value is set silently and before the callback is attached, so the reports hold
        // only what the gesture causes.
        control.setValue (c.start, false);

        std::vector<float> reports;
        control.onChange = [&reports] (float v) { reports.push_back (v); };

        const juce::Point<int> down{ c.w / 2, c.h / 2 };
        if (c.drag != juce::Point<int>())
        {
            control.mouseDown (mouseAt (control, down));
            // The drag event carries both its current position and the point where the button went
            // down, so the control can work from the distance between the two.
            control.mouseDrag (mouseAt (control, down + c.drag, down));
        }
        else
        {
            control.mouseWheelMove (mouseAt (control, down), wheel (c.wheelDeltaY));
        }

        EXPECT_NEAR (control.getValue(), c.expected, 1.0e-5f);
        // A report is due only if the clamped value differs from the start. The wheel at 1.0 stays
        // at 1.0 and reports nothing, while a drag of 500 px is a single event and yields a single
        // report of 1.0.
        const bool moved = std::abs (c.expected - c.start) > 1.0e-6f;
        // This has to stop the test on a mismatch, because front() on an empty vector is
        // undefined.
        ASSERT_EQ (reports.size(), moved ? 1u : 0u);
        if (moved)
        {
            EXPECT_FLOAT_EQ (reports.front(), control.getValue());
        }
    }
}

// Each event gives the total distance from the mouse-down point, not the distance since the last
// event. After 3 events the value must be 0.2 + 0.03 = 0.23. Adding every total to the running
// value would give 0.2 + 0.01 + 0.02 + 0.03 = 0.26 instead.
TEST (BarGraphControl, ReportsEachDistinctValueOnceAndNothingPastTheEnd)
{
    BarGraphControl control (bar, outline, background, 2, 5, false);
    control.setSize (20, 200);
    control.setValue (0.2f, false);

    std::vector<float> reports;
    control.onChange = [&reports] (float v) { reports.push_back (v); };

    const juce::Point<int> down{ 10, 150 };
    control.mouseDown (mouseAt (control, down));
    for (int dy = 1; dy <= 50; ++dy)
        control.mouseDrag (mouseAt (control, down - juce::Point<int> (0, dy), down));

    ASSERT_EQ (reports.size(), 50u);
    EXPECT_NEAR (reports.back(), 0.7f, 1.0e-5f);

    // Repeating the last position adds no distance, so the value stays the same and nothing is
    // reported.
    control.mouseDrag (mouseAt (control, down - juce::Point<int> (0, 50), down)); // no move
    EXPECT_EQ (reports.size(), 50u);

    for (int dy = 51; dy <= 140; ++dy)
        control.mouseDrag (mouseAt (control, down - juce::Point<int> (0, dy), down));

    // About 30 more steps up to 1.0 (single-precision sums may need one pixel more), each value
    // reported once, and nothing once the bar is full.
    EXPECT_GE (reports.size(), 80u);
    EXPECT_LE (reports.size(), 81u);
    // Strictly rising reports show both that no value came twice and that the bar never stepped
    // back on its way up.
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_GT (reports[i], reports[i - 1]);
    EXPECT_FLOAT_EQ (reports.back(), 1.0f);
    EXPECT_FLOAT_EQ (control.getValue(), 1.0f);
}

TEST (BarGraphControl, SettersCallBackOnlyWhenAskedAndOnlyOnAChange)
{
    struct Case
    {
        bool bipolar;
        float input;
        bool notify;
        float stored;
        int reports;
    };
    // Each case starts from 0.5.
    const Case cases[] = {
        { false, 0.25f, false, 0.25f, 0 },       { false, 0.25f, true, 0.25f, 1 },
        { false, 0.5f, true, 0.5f, 0 }, // equal value
        { false, 1.7f, false, 1.0f, 0 },         { false, -0.2f, true, 0.0f, 1 },
        { true, -0.2f, true, -0.2f, 1 },         { true, -3.0f, false, -1.0f, 0 },
        { true, std::nanf (""), true, 0.5f, 0 },
    };

    // The control is never given a size here, so the setters must work without a layout. Clamping
    // comes before the report: unipolar −0.2 is stored as 0.0 and reported once because that
    // differs from 0.5.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.input) + (c.bipolar ? " bipolar" : " unipolar"));
        BarGraphControl control (bar, outline, background, 0, 0, c.bipolar);
        control.setValue (0.5f, false);
        int reports = 0;
        control.onChange = [&reports] (float) { ++reports; };
        RepaintCounter repaints (control);

        control.setValue (c.input, c.notify);
        EXPECT_FLOAT_EQ (control.getValue(), c.stored);
        EXPECT_EQ (reports, c.reports);
        // Repainting follows the stored value and not the notify flag, so a silent change to 0.25
        // still repaints once. The exact comparison with 0.5 is sound because binary floating
        // point holds 0.5 exactly.
        EXPECT_EQ (repaints.count(), c.stored != 0.5f ? 1 : 0);
    }
}

// A gesture must change the value even when nobody listens, hence 0.51 after the first wheel move.
// The handlers are called directly, so the control itself has to check its enabled state;
// otherwise the 30 px drag or the second wheel step would move it.
TEST (BarGraphControl, UserGesturesWithoutACallbackOrWhileDisabled)
{
    BarGraphControl control (bar, outline, background, 0, 0, false);
    control.setSize (20, 80);
    control.setValue (0.5f, true); // no callback set: nothing to call
    control.mouseWheelMove (mouseAt (control, { 5, 5 }), wheel (1.0f));
    EXPECT_FLOAT_EQ (control.getValue(), 0.51f);

    int reports = 0;
    control.onChange = [&reports] (float) { ++reports; };
    control.setEnabled (false);
    control.mouseDown (mouseAt (control, { 5, 40 }));
    control.mouseDrag (mouseAt (control, { 5, 10 }, { 5, 40 }));
    control.mouseWheelMove (mouseAt (control, { 5, 5 }), wheel (1.0f));
    EXPECT_FLOAT_EQ (control.getValue(), 0.51f);
    EXPECT_EQ (reports, 0);
}

// Rows (vertical) or columns (horizontal) of the inner area that show the bar, measured on the
// rendered control along its middle line.
std::vector<int> filledRun (BarGraphControl& control, bool horizontal)
{
    const auto image = render (control);
    // The scan covers the inner area only and subtracts its origin, so the result does not depend
    // on the margins. With a top margin of 5, image row 25 is returned as 20. The right and bottom
    // limits are exclusive.
    const auto inner = control.getInnerBounds();
    std::vector<int> filled;

    if (horizontal)
    {
        for (int x = inner.getX(); x < inner.getRight(); ++x)
            if (isBarPixel (image, x, inner.getCentreY()))
                filled.push_back (x - inner.getX());
    }
    else
    {
        for (int y = inner.getY(); y < inner.getBottom(); ++y)
            if (isBarPixel (image, inner.getCentreX(), y))
                filled.push_back (y - inner.getY());
    }
    return filled;
}

// The centre line belongs to the lower or right half: row 20 of 40, column 50 of 100. Value 0
// still draws that one line, so the bar never vanishes. A full bar on the upper or left side stops
// one pixel short of the centre, at 18 or 48, while half values reach right up to it, at 19 or 49.
TEST (BarGraphControl, BipolarBarsGrowFromTheCentreLineOfTheirInnerArea)
{
    struct Case
    {
        const char* name;
        bool horizontal;
        float value;
        int first, last; // inclusive range of filled rows or columns, inner coordinates
    };
    // Vertical: 20 × 50 with margins 2 and 5, inner height 40. Horizontal: 104 × 20 with margins
    // 2 and 5, inner width 100.
    const Case cases[] = {
        { "vertical 0 is a line at the centre", false, 0.0f, 20, 20 },
        { "vertical -1 fills the lower half", false, -1.0f, 20, 39 },
        { "vertical +1 leaves the row above the centre empty", false, 1.0f, 0, 18 },
        { "vertical +0.5 grows up from the centre", false, 0.5f, 10, 19 },
        { "vertical -0.5 grows down from the centre", false, -0.5f, 20, 29 },
        { "horizontal 0 is a line at the centre", true, 0.0f, 50, 50 },
        { "horizontal +1 fills the right half", true, 1.0f, 50, 99 },
        { "horizontal -1 leaves the column left of the centre empty", true, -1.0f, 0, 48 },
        { "horizontal -0.5 grows left from the centre", true, -0.5f, 25, 49 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BarGraphControl control (bar, outline, background, 2, 5, true);
        control.setSize (c.horizontal ? 104 : 20, c.horizontal ? 20 : 50);
        control.setValue (c.value, false);

        const auto filled = filledRun (control, c.horizontal);
        // front() and back() need at least one filled pixel, so an empty run must end the test
        // here.
        ASSERT_FALSE (filled.empty());
        EXPECT_EQ (filled.front(), c.first);
        EXPECT_EQ (filled.back(), c.last);
        EXPECT_EQ ((int) filled.size(), c.last - c.first + 1); // one unbroken bar
    }
}

// The margins are 2 px at the sides and 5 px at top and bottom. The points x = 1 and y = 4 are the
// last pixels inside them and must stay fully transparent even with a full bar.
TEST (BarGraphControl, KeepsItsMarginsFreeAndNeverHasANegativeInnerArea)
{
    BarGraphControl control (bar, outline, background, 2, 5, false);
    control.setSize (20, 50);
    control.setValue (1.0f, false);
    const auto image = render (control);
    EXPECT_TRUE (isBarPixel (image, 10, 25));
    EXPECT_EQ (image.getPixelAt (1, 25).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10, 4).getAlpha(), 0);

    // Twice the margins is more than the control has: 3 − 4 = −1 and 8 − 10 = −2 must both become
    // 0. The render that follows has no check of its own; it only has to get through painting an
    // empty area.
    control.setSize (3, 8);
    EXPECT_EQ (control.getInnerBounds().getWidth(), 0);
    EXPECT_EQ (control.getInnerBounds().getHeight(), 0);
    render (control);
}

// The angle runs linearly from −2.7052603 to +2.7052603 radians, or ±155° from the top, so value
// 0.5 points straight up. Bipolar mode moves only the start of the arc to the top. Its values
// still run from 0 to 1, unlike BarGraphControl, whose bipolar range is −1 to 1.
TEST (RotaryBarGraph, ArcRunsFromItsStartAngleToTheValue)
{
    struct Case
    {
        bool bipolar;
        float value;
        float angle;
    };
    const Case cases[] = {
        { false, 0.0f, -2.7052603f }, { false, 1.0f, 2.7052603f }, { false, 0.5f, 0.0f },
        { true, 0.5f, 0.0f },         { true, 0.0f, -2.7052603f }, { true, 1.0f, 2.7052603f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + (c.bipolar ? " bipolar" : " unipolar"));
        RotaryBarGraph graph (bar, outline, background, c.bipolar);
        graph.setValue (c.value);
        EXPECT_NEAR (graph.getValueAngle(), c.angle, 1.0e-6f);
        EXPECT_FLOAT_EQ (graph.getStartAngle(), c.bipolar ? 0.0f : -2.7052603f);
    }
}

TEST (RotaryBarGraph, BipolarCentreDrawsNoArcAndEachSideGrowsFromTheTop)
{
    struct Case
    {
        float value;
        bool leftLit, rightLit;
    };
    const Case cases[] = { { 0.5f, false, false }, { 0.2f, true, false }, { 0.8f, false, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // Fill and outline are both red here, so any part of a drawn arc shows in the red count.
        // Value 0.2 ends at about −93° and 0.8 at about +93°, so each arc passes the probe on its
        // own side, about 48° from the top.
        RotaryBarGraph graph (bar, bar, background, true);
        graph.setSize (60, 40); // drawing area 40 × 40 centred at (30, 20)
        graph.setValue (c.value);
        const auto image = render (graph);

        int barPixels = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                barPixels += image.getPixelAt (x, y).getRed() > 128 ? 1 : 0;

        EXPECT_EQ (barPixels > 0, c.leftLit || c.rightLit);
        // On the ring, 15 px from the centre, at 10 and 2 o'clock.
        EXPECT_EQ (near (image.getPixelAt (30 - 11, 20 - 10), bar, 60), c.leftLit);
        EXPECT_EQ (near (image.getPixelAt (30 + 11, 20 - 10), bar, 60), c.rightLit);
        EXPECT_EQ (image.getPixelAt (5, 20).getAlpha(), 0); // outside the square area
    }
}
