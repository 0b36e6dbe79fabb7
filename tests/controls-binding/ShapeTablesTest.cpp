/*
 * Tests the chain from eight envelope parameters to a drawable table. ShapeCurve turns the
 * parameters into four segments with normalised times, ShapeSegmentCurve bends each one, and
 * render samples the result into an array as level * scale + offset. ShapeTable owns such an array
 * and can also fill it with basic waveforms. SharedShapeTables keeps a curve and a 512-point table
 * per shape, and its holders all see the same object, so an update through one shows in the others
 * until the last holder goes.
 */
#include "controls/SharedShapeTables.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (ShapeCurve, TimesOfZeroOrLessGetASliverAndAllFourAddUpToOne)
{
    struct Case
    {
        float a, d, s, r;
        float expected[4];
    };
    // A time that is zero, negative or NaN counts as 0.001 before the four are divided by their
    // sum. For 0.5, 0.5, 0, 0 the sum is 1.002, and for four zeros each share is 0.001 / 0.004 =
    // 0.25.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 0.0f, { 0.25f, 0.25f, 0.25f, 0.25f } },
        { 0.5f,
          0.5f,
          0.0f,
          0.0f,
          { 0.5f / 1.002f, 0.5f / 1.002f, 0.001f / 1.002f, 0.001f / 1.002f } },
        { -3.0f,
          1.0f,
          1.0f,
          -0.0f,
          { 0.001f / 2.002f, 1.0f / 2.002f, 1.0f / 2.002f, 0.001f / 2.002f } },
        { 1.0f, 2.0f, 3.0f, 4.0f, { 0.1f, 0.2f, 0.3f, 0.4f } },
        { std::nanf (""),
          1.0f,
          1.0f,
          1.0f,
          { 0.001f / 3.001f, 1.0f / 3.001f, 1.0f / 3.001f, 1.0f / 3.001f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.a) + " " + juce::String (c.d) + " " + juce::String (c.s) + " "
                      + juce::String (c.r));
        // Times sit at the even positions of the eight arguments; the sixth is the sustain level
        // and the other odd positions are curvatures.
        const ShapeCurve curve (c.a, 0.0f, c.d, 0.0f, c.s, 0.5f, c.r, 0.0f);

        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (curve.getTimes()[(size_t) i], c.expected[i], 1.0e-6f) << "time " << i;

        const auto& segments = curve.getSegments();
        ASSERT_EQ (segments.size(), 4u);
        EXPECT_FLOAT_EQ (segments[0].start, 0.0f);
        EXPECT_NEAR (segments[3].end, 1.0f, 1.0e-6f);
    }
}

TEST (ShapeCurve, CurvaturesBelowTheThresholdAreStraight)
{
    struct Case
    {
        float curvature;
        bool linear;
    };
    // The straight range is open at 0.0005: that value itself already bends, in both directions.
    const Case cases[] = { { 0.0f, true },     { 0.0004f, true },   { -0.0004f, true },
                           { 0.0005f, false }, { -0.0005f, false }, { 3.0f, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.curvature);
        const auto curve = ShapeSegmentCurve::forCurvature (c.curvature);
        EXPECT_EQ (curve.linear, c.linear);
        EXPECT_NEAR (curve.shape (0.0f), 0.0f, 1.0e-5f);
        EXPECT_NEAR (curve.shape (1.0f), 1.0f, 1.0e-5f);
        EXPECT_NEAR (curve.shape (0.5f), c.linear ? 0.5f : curve.shape (0.5f), 1.0e-6f);
    }

    // A positive bend rises fast and flattens; a negative one starts slowly.
    EXPECT_GT (ShapeSegmentCurve::forCurvature (3.0f).shape (0.25f), 0.25f);
    EXPECT_LT (ShapeSegmentCurve::forCurvature (-3.0f).shape (0.25f), 0.25f);
    const auto c = 2.0f;
    // This closed form gives about 0.712 here. At curvature 0 both its numerator and denominator
    // are 0, which is why tiny curvatures need the straight case.
    EXPECT_NEAR (ShapeSegmentCurve::forCurvature (c).shape (0.3f),
                 (std::exp (c) - std::exp (c - 2.0f * c * 0.3f)) / (std::exp (c) - std::exp (-c)),
                 1.0e-5f);
}

TEST (ShapeCurve, RendersTheAttackRampThenHoldsTheSustainAndEndsOnZero)
{
    // Sustain level 1 makes decay and sustain both flat at 1, so only the attack and the release
    // sliver change the output.
    const ShapeCurve curve (0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    float values[512];
    curve.render (values, 512, 2.0f, -1.0f);

    const auto attackEnd = 0.5f / 1.002f;

    // The last point is left out because the release takes only 0.001 / 1.002 of the width, less
    // than one step of 1 / 511. Point 510 still lies before it.
    for (int i = 0; i < 511; ++i)
    {
        const auto x = (float) i / 511.0f;
        // At i = 100, x is about 0.196 and the attack level about 0.392, which scale 2 and offset
        // -1 turn into about -0.216.
        const auto expected = x < attackEnd ? 2.0f * x / attackEnd - 1.0f : 1.0f;
        ASSERT_NEAR (values[i], expected, 2.0e-3f) << "point " << i;
    }

    EXPECT_FLOAT_EQ (values[0], -1.0f);
    // Level 0 at the end; the summed steps may leave the last x a hair inside the release.
    EXPECT_NEAR (values[511], -1.0f, 0.01f);
}

TEST (ShapeCurve, LevelZeroAndOneRenderAsMinusOneAndPlusOne)
{
    ShapeCurve curve (0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    float values[512];
    curve.render (values, 512, 2.0f, -1.0f);
    EXPECT_FLOAT_EQ (values[0], -1.0f);
    EXPECT_FLOAT_EQ (values[256], 1.0f); // inside decay-to-1 or sustain at 1
    // valueAt returns the raw level without scale or offset, and gives 0 beyond the last segment.
    EXPECT_FLOAT_EQ (curve.valueAt (2.0f), 0.0f);
}

TEST (ShapeCurve, RenderingFewOrNoPointsStaysInBounds)
{
    const ShapeCurve curve;
    float values[3] = { 7.0f, 7.0f, 7.0f };

    // The 7s are sentinels: a zero or negative count must write nothing, and a null target must be
    // refused even with a positive count.
    curve.render (values, 0, 2.0f, -1.0f);
    curve.render (values, -5, 2.0f, -1.0f);
    curve.render (nullptr, 10, 2.0f, -1.0f);
    EXPECT_FLOAT_EQ (values[0], 7.0f);

    // A single point must sample the start of the curve, level 0, and leave the next element
    // alone.
    curve.render (values, 1, 2.0f, -1.0f);
    EXPECT_FLOAT_EQ (values[0], -1.0f);
    EXPECT_FLOAT_EQ (values[1], 7.0f);
}

TEST (ShapeCurve, BoundaryLevelsMoveTwoSegmentsUntilTheNextParameterChange)
{
    ShapeCurve curve;
    // Boundary n joins the end of segment n - 1 to the start of segment n, so both must move
    // together or the curve would jump.
    curve.setBoundaryLevel (2, 0.3f);
    EXPECT_FLOAT_EQ (curve.getSegments()[2].startLevel, 0.3f);
    EXPECT_FLOAT_EQ (curve.getSegments()[1].endLevel, 0.3f);

    // An index past the end is clamped to the final boundary, whereas a negative one is ignored.
    curve.setBoundaryLevel (17, 0.6f);
    EXPECT_FLOAT_EQ (curve.getSegments()[3].endLevel, 0.6f);
    curve.setBoundaryLevel (0, 0.2f);
    EXPECT_FLOAT_EQ (curve.getSegments()[0].startLevel, 0.2f);
    curve.setBoundaryLevel (-1, 0.9f); // out of range: nothing
    EXPECT_FLOAT_EQ (curve.getSegments()[0].startLevel, 0.2f);

    // Setting parameters rebuilds every level, dropping the boundary edits above.
    curve.setParameters (0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ (curve.getSegments()[2].startLevel, -1.0f);
    EXPECT_FLOAT_EQ (curve.getSegments()[3].endLevel, 0.0f);
}

TEST (ShapeCurve, ABlockEqualsTheEightParameters)
{
    const float block[8] = { 0.1f, 0.5f, 0.2f, -0.5f, 0.3f, 0.7f, 0.4f, 1.0f };
    const ShapeCurve fromBlock (block);
    const ShapeCurve fromValues (0.1f, 0.5f, 0.2f, -0.5f, 0.3f, 0.7f, 0.4f, 1.0f);

    // Rounding drift in x is harmless, as both curves are read at the same x.
    for (float x = 0.0f; x <= 1.0f; x += 0.05f)
        EXPECT_FLOAT_EQ (fromBlock.valueAt (x), fromValues.valueAt (x));
}

TEST (ShapeTable, FillsAllocateOnceAndStayInsideTheTable)
{
    ShapeTable table;
    table.fillRamp (2.0f);
    ASSERT_EQ (table.getSize(), 512);
    EXPECT_FLOAT_EQ (table.getData()[0], 0.0f);
    EXPECT_FLOAT_EQ (table.getData()[511], 2.0f);

    // Unlike the ramp, a triangle of one cycle on an unsized table allocates just two points:
    // offset minus and plus amplitude, 0.5 - 1 and 0.5 + 1.
    ShapeTable triangle;
    triangle.fillTriangle (1.0f, 0.5f, 1.0f);
    ASSERT_EQ (triangle.getSize(), 2);
    EXPECT_FLOAT_EQ (triangle.getData()[0], -0.5f);
    EXPECT_FLOAT_EQ (triangle.getData()[1], 1.5f);

    struct Case
    {
        const char* name;
        std::function<void (ShapeTable&)> fill;
        int point;
        float expected;
    };
    // The pulse is shifted so its mean equals the offset: a quarter at 1.5 and three quarters at
    // -0.5 average 0. Point 64 of 512 is inside the on part, point 300 outside. With no cycles
    // only the offset remains.
    const Case cases[] = {
        { "constant", [] (ShapeTable& t) { t.fillConstant (0.3f); }, 100, 0.3f },
        { "line", [] (ShapeTable& t) { t.fillLine (-1.0f, 1.0f); }, 511, 1.0f },
        { "sine", [] (ShapeTable& t) { t.fillSine (2.0f, 1.0f, 1.0f); }, 128, 3.0f },
        { "triangle", [] (ShapeTable& t) { t.fillTriangle (1.0f, 0.0f, 1.0f); }, 128, 1.0f },
        { "saw", [] (ShapeTable& t) { t.fillSaw (1.0f, 0.0f, 1.0f); }, 0, 0.0f },
        { "pulse", [] (ShapeTable& t) { t.fillPulse (1.0f, 0.25f, 0.0f, 1.0f); }, 64, 1.5f },
        { "pulse off", [] (ShapeTable& t) { t.fillPulse (1.0f, 0.25f, 0.0f, 1.0f); }, 300, -0.5f },
        { "no cycles", [] (ShapeTable& t) { t.fillPulse (1.0f, 0.25f, 0.4f, 0.0f); }, 300, 0.4f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ShapeTable t;
        t.setSize (512);
        // A table that already has a size must be refilled in place, so the array's address is
        // kept for comparison.
        const auto* array = t.getData();
        c.fill (t);
        EXPECT_EQ (t.getData(), array);
        EXPECT_NEAR (t.getData()[c.point], c.expected, 1.0e-4f);
    }

    // One point: nothing divides by N - 1.
    ShapeTable single;
    single.setSize (1);
    single.fillRamp (5.0f);
    EXPECT_FLOAT_EQ (single.getData()[0], 0.0f);
    single.fillLine (2.0f, 3.0f);
    EXPECT_FLOAT_EQ (single.getData()[0], 2.0f);
}

TEST (ShapeTable, ANewTableIsZeroedAndANegativeSizeIsEmpty)
{
    ShapeTable table;
    table.setSize (64);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (table.getData()[i], 0.0f);

    // A negative size acts as 0 and drops the array, so getData returns null.
    table.setSize (-4);
    EXPECT_EQ (table.getSize(), 0);
    EXPECT_EQ (table.getData(), nullptr);
}

TEST (SharedShapeTables, StartsWithTheFlatAndTheDefaultOutlines)
{
    const SharedShapeTables tables;

    for (int n = 0; n < SharedShapeTables::numShapes; ++n)
    {
        SCOPED_TRACE (n);
        const auto& table = tables.getTable (n);
        ASSERT_EQ (table.getSize(), 512);
        // All-zero parameters: attack of a quarter, then sustain level 0. Default: -1 sustain.
        const auto sustain = table.getData()[(int) (0.625f * 511.0f)];
        // Position 0.625 is the middle of the third quarter, the sustain. Level 0 becomes 2 * 0 -
        // 1 = -1 and the default level -1 becomes -3.
        EXPECT_NEAR (sustain, n < 2 ? -1.0f : -3.0f, 1.0e-5f);
        EXPECT_NEAR (table.getData()[(int) (0.25f * 511.0f)], 1.0f, 0.02f);
    }

    EXPECT_EQ (tables.getButtonSprite().getNumFrames(), 2);
    EXPECT_EQ (tables.getButtonSprite().getFrameWidth(), 27);
    EXPECT_EQ (tables.getButtonSprite().getFrameHeight(), 23);
}

TEST (SharedShapeTables, UpdatingATableReusesItsArrayAndIgnoresBadIndices)
{
    SharedShapeTables tables;
    const auto* array = tables.getTable (3).getData();
    // Equal times give four quarters, and sustain level 0.5 lands on 2 * 0.5 - 1 = 0, far from the
    // default -3.
    const float values[8] = { 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 1.0f, 0.0f };

    tables.updateShapeTable (3, values);
    EXPECT_EQ (tables.getTable (3).getData(), array);
    EXPECT_EQ (tables.getTable (3).getSize(), 512);
    EXPECT_NEAR (tables.getTable (3).getData()[(int) (0.625f * 511.0f)], 0.0f, 1.0e-5f);

    // Point 200 lies in the decay, where the new sustain level would change the value, so a stray
    // write to table 0 would show.
    const auto before = tables.getTable (0).getData()[200];
    tables.updateShapeTable (-1, values);
    tables.updateShapeTable (6, values);
    tables.updateShapeTable (0, nullptr);
    EXPECT_FLOAT_EQ (tables.getTable (0).getData()[200], before);

    // Reads with a bad index yield an empty table and a curve with the default sustain level
    // instead of failing.
    for (const auto n : { -1, 6, std::numeric_limits<int>::min() })
    {
        SCOPED_TRACE (n);
        EXPECT_EQ (tables.getTable (n).getSize(), 0);
        EXPECT_EQ (tables.getTable (n).getData(), nullptr);
        EXPECT_FLOAT_EQ (tables.getCurve (n).getParameters()[5], -1.0f);
    }
}

TEST (SharedShapeTables, HoldersShareOneObjectAndALaterHolderGetsFreshDefaults)
{
    const float values[8] = { 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 1.0f, 0.0f };
    const auto probe = (int) (0.625f * 511.0f);

    {
        juce::SharedResourcePointer<SharedShapeTables> first;
        juce::SharedResourcePointer<SharedShapeTables> second;
        EXPECT_EQ (&first.get(), &second.get());
        first->updateShapeTable (4, values);
        EXPECT_NEAR (second->getTable (4).getData()[probe], 0.0f, 1.0e-5f);
    }

    juce::SharedResourcePointer<SharedShapeTables> later;
    EXPECT_NEAR (later->getTable (4).getData()[probe], -3.0f, 1.0e-5f);
}
