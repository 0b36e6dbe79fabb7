/*
 * Checks the envelope graphic from outside: a test sets a shape and reads the handle rectangles or
 * the path's vertices, or sends mouse events and reads the shape back. Expected positions are
 * worked out in pixels from the fixture's fixed size, where attack, decay and release take up to
 * 50 pixels each and sustain takes exactly 50. Handles go by field number: 0 sets attack, 2 sets
 * decay and sustain level together, 6 sets release. A drag needs a press on a handle first and
 * mouseUp ends it, so loops that drag on one graphic release before the next case.
 */
#include "EnvelopeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using envelope_test::pressAndDragTo;
using envelope_test::vertices;
using quorlan::Envelope;

namespace
{
// A 220 x 120 graphic: inner box left 10, top 10, 200 x 100, a stage is q = 50 pixels wide.
constexpr float left = 10.0f, top = 10.0f, innerW = 200.0f, innerH = 100.0f, q = 50.0f;
// y grows downwards, so level 0 lies at 110 and full level at 10.
constexpr float bottom = top + innerH;

// Takes the four stage values first and reorders them into the field order, where each curve
// follows its stage and tilt comes before release. The default tilt of 0.5 keeps the sustain stage
// level.
EnvelopeShape shapeOf (float attack, float decay, float sustainLevel, float release,
                       float attackCurve = 0.0f, float decayCurve = 0.0f, float tilt = 0.5f)
{
    return { attack, attackCurve, decay, decayCurve, sustainLevel, tilt, release };
}

// GoogleTest builds a new fixture for each test, so no shape, callback or selection carries over
// from one test to the next.
struct EnvelopeGraphic : ::testing::Test
{
    EnvelopeGraphic() { graphic.setBounds (0, 0, 220, 120); }

    juce::Point<float> handleCentre (int index) const
    {
        return graphic.getHandleBounds (index).getCentre();
    }

    Envelope graphic;
};
} // namespace

TEST_F (EnvelopeGraphic, PlacesTheThreeHandlesOnTheStageEndsAndLeavesTheOthersEmpty)
{
    graphic.setShape (shapeOf (0.5f, 0.5f, 0.4f, 1.0f));

    // With these values xa = 35, xd = 60, xs = 110 and xr = 160. No field stretches the sustain
    // stage, which adds a full q.
    const auto xa = left + q * 0.5f, xd = xa + q * 0.5f, xs = xd + q, xr = xs + q;
    EXPECT_EQ (graphic.getHandleBounds (0), juce::Rectangle<float> (xa - 5, top - 5, 10, 10));
    EXPECT_EQ (graphic.getHandleBounds (2),
               juce::Rectangle<float> (xd - 5, top + innerH * 0.6f - 5, 10, 10));
    EXPECT_EQ (graphic.getHandleBounds (6), juce::Rectangle<float> (xr - 5, bottom - 5, 10, 10));
    // Fields 1, 3 and 5 are the curves and the tilt, and field 4 is moved by handle 2, so none of
    // them has a handle of its own. -1 and 7 lie just outside the field numbers and must give an
    // empty rectangle too.
    for (int i : { 1, 3, 4, 5, -1, 7 })
        EXPECT_TRUE (graphic.getHandleBounds (i).isEmpty()) << i;
}

TEST_F (EnvelopeGraphic, DragsSetTheFieldFromTheAbsoluteMousePosition)
{
    struct Case
    {
        const char* name;
        EnvelopeShape start;
        int handle;
        juce::Point<float> to;
        // Can differ from the handle: handle 2 sets field 2 from x and field 4 from y.
        int field;
        float expected;
    };
    // Release starts at the sustain end xs = left + q * (attack + decay) + q = 60 here.
    const Case cases[] = {
        { "release left of the sustain end", shapeOf (0, 0, 0.5f, 0.6f), 6, { 40, 110 }, 6, 0.0f },
        { "release at the sustain end", shapeOf (0, 0, 0.5f, 0.6f), 6, { 60, 110 }, 6, 0.0f },
        { "release 25 px right", shapeOf (0, 0, 0.5f, 0.6f), 6, { 85, 110 }, 6, 0.5f },
        { "release exactly q right", shapeOf (0, 0, 0.5f, 0.6f), 6, { 110, 110 }, 6, 1.0f },
        { "release beyond q", shapeOf (0, 0, 0.5f, 0.2f), 6, { 300, 110 }, 6, 1.0f },
        { "attack a fifth", shapeOf (0.8f, 0, 0.5f, 0), 0, { 20, 50 }, 0, 0.2f },
        { "attack left of the box", shapeOf (0.8f, 0, 0.5f, 0), 0, { -30, 50 }, 0, 0.0f },
        { "decay from the attack end", shapeOf (0.4f, 0, 0.5f, 0), 2, { 55, 60 }, 2, 0.5f },
        { "decay left of the attack end", shapeOf (0.4f, 0.6f, 0.5f, 0), 2, { 25, 60 }, 2, 0.0f },
        { "decay above the inner top", shapeOf (0, 0.5f, 0.5f, 0), 2, { 35, 9.5f }, 4, 1.0f },
        { "decay on the inner top", shapeOf (0, 0.5f, 0.5f, 0), 2, { 35, 10 }, 4, 1.0f },
        { "decay a quarter down", shapeOf (0, 0.5f, 0.5f, 0), 2, { 35, 35 }, 4, 0.75f },
        { "decay on the inner bottom", shapeOf (0, 0.5f, 0.5f, 0), 2, { 35, 110 }, 4, 0.0f },
        { "decay below the inner bottom", shapeOf (0, 0.5f, 0.5f, 0), 2, { 35, 200 }, 4, 0.0f },
    };

    // Two traces: attack dragged to x = 20 gives (20 - 10) / 50 = 0.2. With attack at 0.4 the
    // decay starts at x = 30, so x = 55 gives 25 / 50 = 0.5. Positions beyond a stage's limits
    // clamp to 0 or 1.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        graphic.setShape (c.start);
        int changes = 0;
        graphic.onChange = [&] { ++changes; };

        // Press a little off the handle's centre: where the drag starts must not matter.
        const auto down = handleCentre (c.handle).translated (2.0f, -3.0f);
        // If the 2-pixel offset counted, the attack dragged to x = 20 would come out as 0.16
        // instead of 0.2.
        pressAndDragTo (graphic, down, { c.to });
        ASSERT_EQ (graphic.getSelectedHandle(), c.handle);
        EXPECT_FLOAT_EQ (*graphic.getShape().field (c.field), c.expected);
        // One drag step reports once, even for handle 2, which sets two fields.
        EXPECT_EQ (changes, 1);

        // Only the dragged handle's own fields move.
        for (int f = 0; f < EnvelopeShape::numFields; ++f)
        {
            if (f != c.handle && !(c.handle == 2 && f == 4))
            {
                EXPECT_EQ (*graphic.getShape().field (f), *c.start.field (f)) << "field " << f;
            }
        }
        graphic.mouseUp (tarvell::test::mouseEvent (graphic, down, c.to));
    }
}

TEST_F (EnvelopeGraphic, CoincidingHandlesSelectTheLaterStage)
{
    // Zero attack and decay at full sustain: handles 0 and 2 lie on one another at (10, 10).
    graphic.setShape (shapeOf (0, 0, 1.0f, 0));
    ASSERT_EQ (graphic.getHandleBounds (0), graphic.getHandleBounds (2));

    // An empty position list is a press without any movement, which already selects the handle and
    // counts as dragging.
    pressAndDragTo (graphic, { 10, 10 }, {});
    // Moving the attack shifts the decay end along with it, so if handle 0 won here, handle 2
    // would stay covered and out of the mouse's reach.
    EXPECT_EQ (graphic.getSelectedHandle(), 2);
    EXPECT_TRUE (graphic.isDragging());

    graphic.mouseUp (tarvell::test::mouseEvent (graphic, { 10, 10 }, { 10, 10 }));
    EXPECT_EQ (graphic.getSelectedHandle(), -1);
    EXPECT_FALSE (graphic.isDragging());
}

TEST_F (EnvelopeGraphic, HandleEdgesFollowTheHalfOpenRule)
{
    graphic.setShape (shapeOf (0, 0, 0.0f, 0.5f)); // release handle centred on (85, 110)
    struct Case
    {
        juce::Point<float> at;
        int selected;
    };
    // The rectangle spans 80 to 90 across and 105 to 115 down. Its left and top edges count as
    // inside, its right and bottom edges as outside, so (80, 105) hits and (90, 110) misses.
    const Case cases[] = { { { 80, 105 }, 6 },  { { 89.9f, 114.9f }, 6 }, { { 90, 110 }, -1 },
                           { { 85, 115 }, -1 }, { { 79.9f, 110 }, -1 },   { { 150, 60 }, -1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());
        pressAndDragTo (graphic, c.at, {});
        EXPECT_EQ (graphic.getSelectedHandle(), c.selected);
        graphic.mouseUp (tarvell::test::mouseEvent (graphic, c.at, c.at));
    }
}

TEST_F (EnvelopeGraphic, DragWithoutAHandleChangesNothing)
{
    const auto start = shapeOf (0.3f, 0.3f, 0.3f, 0.3f);
    graphic.setShape (start);
    int changes = 0;
    graphic.onChange = [&] { ++changes; };
    // The handles are centred on (25, 10), (40, 80) and (105, 110), so a press at (200, 20) misses
    // them all. The hover position still follows the drag to its last point.
    pressAndDragTo (graphic, { 200, 20 }, { { 30, 30 }, { 100, 100 } });
    EXPECT_EQ (graphic.getSelectedHandle(), -1);
    EXPECT_EQ (graphic.getShape(), start);
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (graphic.getHoverPosition(), juce::Point<float> (100, 100));
}

TEST_F (EnvelopeGraphic, OnChangeSeesTheNewShapeBeforeTheOutlineFollows)
{
    graphic.setShape (shapeOf (0, 0, 0.5f, 0.2f));
    const auto handleBefore = graphic.getHandleBounds (6);

    EnvelopeShape seen;
    juce::Rectangle<float> handleSeen;
    // Both values are captured inside the callback, because after the drag the outline has caught
    // up and the order can no longer be seen.
    graphic.onChange = [&]
    {
        seen = graphic.getShape();
        handleSeen = graphic.getHandleBounds (6);
    };
    pressAndDragTo (graphic, handleBefore.getCentre(), { { 100, 110 } });

    // The sustain end lies at x = 60, so dragging to x = 100 gives 40 / 50 = 0.8.
    EXPECT_FLOAT_EQ (seen.release, 0.8f);
    // A listener that asks for handle positions inside onChange gets those from before the change.
    EXPECT_EQ (handleSeen, handleBefore);
    EXPECT_NE (graphic.getHandleBounds (6), handleBefore);
    EXPECT_FLOAT_EQ (graphic.getHandleBounds (6).getCentreX(), 100.0f);
}

TEST_F (EnvelopeGraphic, HoverFollowsTheMouseAndIsClearedOnEnterAndExit)
{
    const juce::Point<float> at (40, 50);
    graphic.mouseMove (tarvell::test::mouseEvent (graphic, at, at));
    EXPECT_EQ (graphic.getHoverPosition(), at);
    graphic.mouseExit (tarvell::test::mouseEvent (graphic, at, at));
    // (-1, -1) stands for no hover, as it lies outside the component. Entering resets to it as
    // well, so a new position appears only with the next move or drag.
    EXPECT_EQ (graphic.getHoverPosition(), juce::Point<float> (-1, -1));
    graphic.mouseMove (tarvell::test::mouseEvent (graphic, at, at));
    graphic.mouseEnter (tarvell::test::mouseEvent (graphic, at, at));
    EXPECT_EQ (graphic.getHoverPosition(), juce::Point<float> (-1, -1));
}

TEST (EnvelopeGraphicTooSmall, CollapsesOntoTheLeftEdgeAndDragsGiveOnlyZeroOrOne)
{
    Envelope graphic;
    // Margins of 10 pixels on both sides leave nothing of 15, and the inner size stops at 0
    // instead of going negative. Each stage is then 0 wide and all vertices fall on (10, 10).
    graphic.setBounds (0, 0, 15, 15); // W = H = 0
    graphic.setShape (shapeOf (0.7f, 0.3f, 0.4f, 0.9f));

    for (auto p : vertices (graphic.getPath()))
    {
        EXPECT_FLOAT_EQ (p.x, 10.0f);
        EXPECT_FLOAT_EQ (p.y, 10.0f);
    }

    // All three handles sit on (10, 10); the search from the release end takes handle 6 first.
    for (float x : { -5.0f, 9.99f, 10.0f, 10.01f, 300.0f })
    {
        SCOPED_TRACE (x);
        pressAndDragTo (graphic, { 10, 10 }, { { x, 12 } });
        ASSERT_EQ (graphic.getSelectedHandle(), 6);
        const auto r = graphic.getShape().release;
        // A stage of width 0 offers nothing to divide by, so the side of the edge decides: 9.99
        // gives 0 and 10 itself gives 1. At normal size the release dragged exactly onto its start
        // gives 0.
        EXPECT_EQ (r, x < 10.0f ? 0.0f : 1.0f);
        EXPECT_FALSE (std::isnan (r));
        graphic.mouseUp (tarvell::test::mouseEvent (graphic, { 10, 10 }, { x, 12 }));
    }
}

TEST (EnvelopeGraphicTooSmall, DecayHandleGivesSustainZeroOrOneWithoutAHeight)
{
    Envelope graphic;
    graphic.setBounds (0, 0, 100, 15); // H = 0, W = 80
    // A stage is 20 pixels wide here, so handle 6 lies at x = 50. Only handles 0 and 2 coincide at
    // (10, 10), where the later one wins.
    graphic.setShape (shapeOf (0, 0, 0.4f, 1.0f));
    for (float y : { 5.0f, 10.0f, 30.0f })
    {
        SCOPED_TRACE (y);
        // The handle's place is read anew for each press, because dragging to x = 20 sets the
        // decay to 0.5 and moves the handle there.
        pressAndDragTo (graphic, graphic.getHandleBounds (2).getCentre(), { { 20, y } });
        ASSERT_EQ (graphic.getSelectedHandle(), 2);
        // The inner top itself, y = 10, gives 0 here, whereas with a real height it gives 1.
        EXPECT_EQ (graphic.getShape().sustainLevel, y < 10.0f ? 1.0f : 0.0f);
        graphic.mouseUp (tarvell::test::mouseEvent (graphic, { 0, 0 }, { 20, y }));
    }
}

TEST_F (EnvelopeGraphic, SustainTiltMovesTheSustainEndByUpToFifteenPercent)
{
    struct Case
    {
        float tilt, level, expectedY;
    };
    // The sustain end moves by (tilt - 0.5) * 0.3 * H. For tilt 1 that is 0.5 * 0.3 * 100 = 15
    // pixels, from 60 down to 75.
    const Case cases[] = {
        { 0.5f, 0.5f, 60.0f },  // level
        { 1.0f, 0.5f, 75.0f },  // 0.15 H lower
        { 0.0f, 0.5f, 45.0f },  // 0.15 H higher
        { 1.0f, 0.0f, 110.0f }, // clamped at the bottom
        { 0.0f, 1.0f, 10.0f },  // clamped at the top
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "tilt " << c.tilt << " level " << c.level);
        graphic.setShape (shapeOf (0.2f, 0.2f, c.level, 0.5f, 0.0f, 0.0f, c.tilt));
        const auto points = vertices (graphic.getPath());
        ASSERT_GE (points.size(), 4u);
        // Counting from the back keeps the test independent of how many curve points attack and
        // decay add: the last three vertices are the ends of decay, sustain and release.
        const auto decayEnd = points[points.size() - 3];
        const auto sustainEnd = points[points.size() - 2];
        const auto releaseEnd = points.back();
        EXPECT_FLOAT_EQ (decayEnd.y, top + innerH * (1.0f - c.level));
        EXPECT_FLOAT_EQ (sustainEnd.x, decayEnd.x + q);
        EXPECT_NEAR (sustainEnd.y, c.expectedY, 1e-4);
        EXPECT_FLOAT_EQ (releaseEnd.y, bottom);
    }
}

TEST_F (EnvelopeGraphic, AttackCurveBendsFromAQuarterPowerToAStraightLine)
{
    struct Case
    {
        float curve, exponent;
    };
    // These exponents fit 0.25 + 0.75 * curve, so 0.5 gives 0.625. Halfway through the attack,
    // curve 0 has already risen to about 0.84 of the height and curve 1 to 0.5.
    for (const auto& c : { Case{ 0.0f, 0.25f }, Case{ 1.0f, 1.0f }, Case{ 0.5f, 0.625f } })
    {
        SCOPED_TRACE (c.curve);
        graphic.setShape (shapeOf (1.0f, 0.0f, 0.5f, 0.0f, c.curve));
        const auto points = vertices (graphic.getPath());
        // Start, then one point per pixel column of the 50-pixel attack, then the attack end.
        ASSERT_GE (points.size(), 52u);
        EXPECT_EQ (points[0], juce::Point<float> (left, bottom));
        for (int i = 1; i <= 50; ++i)
        {
            const auto u = (float) i / q;
            EXPECT_NEAR (points[(size_t) i].x, left + q * u, 1e-3) << i;
            EXPECT_NEAR (points[(size_t) i].y, bottom - std::pow (u, c.exponent) * innerH, 1e-3)
                << i;
        }
        // The column at i = 50 has u = 1 and already reaches the top. The attack end still follows
        // as a vertex of its own, which makes 52 points.
        EXPECT_EQ (points[51], juce::Point<float> (left + q, top));
    }
}

TEST_F (EnvelopeGraphic, DecayCurveFallsTowardsTheSustainLevel)
{
    graphic.setShape (shapeOf (0.0f, 1.0f, 0.2f, 0.0f, 0.0f, 0.0f));
    const auto points = vertices (graphic.getPath());
    // Start, attack end, then 50 decay points.
    ASSERT_GE (points.size(), 52u);
    // Sustain level 0.2 puts yd at 90, so the decay falls through 80 pixels.
    const auto yd = top + innerH * 0.8f;
    for (int i = 1; i <= 50; ++i)
    {
        const auto u = (float) i / q;
        // An attack of zero width adds no column points, so the decay's first point sits at index
        // 2, hence i + 1.
        EXPECT_NEAR (points[(size_t) i + 1].y, top + std::pow (u, 0.25f) * (yd - top), 1e-3);
    }
}

TEST_F (EnvelopeGraphic, AStageNarrowerThanAPixelStaysInsideTheBox)
{
    // Attack ends at 20.9 and decay at 21.1: one pixel boundary is crossed over 0.2 pixels, which
    // unclamped would put the decay point at u = 5, far below the box.
    graphic.setShape (shapeOf (10.9f / q, 0.2f / q, 0.0f, 0.3f));
    for (auto p : vertices (graphic.getPath()))
    {
        EXPECT_GE (p.y, top - 1e-3f);
        EXPECT_LE (p.y, bottom + 1e-3f);
        EXPECT_LE (p.x, left + innerW + 1e-3f);
    }
    EXPECT_LE (graphic.getPath().getBounds().getBottom(), bottom + 1e-3f);
}

TEST_F (EnvelopeGraphic, SetShapeClampsToTheUnitRangeAndKeepsAFieldOnNaN)
{
    graphic.setShape (shapeOf (0.3f, 0.3f, 0.3f, 0.3f));
    // -1 becomes 0, 7 becomes 1, and NaN leaves the 0.3 from the call before. The release in the
    // same call is still applied.
    graphic.setShape (shapeOf (-1.0f, 7.0f, std::nanf (""), 0.5f));
    const auto s = graphic.getShape();
    EXPECT_EQ (s.attack, 0.0f);
    EXPECT_EQ (s.decay, 1.0f);
    EXPECT_FLOAT_EQ (s.sustainLevel, 0.3f);
    EXPECT_FLOAT_EQ (s.release, 0.5f);
}
