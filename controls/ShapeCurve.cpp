/*
 * Turns eight envelope parameters into four joined segments over 0 to 1 and samples them. A
 * parameter change goes through rebuild, which scales the times, lays out the segments and makes
 * one curve for each; valueAt relies on segments and curves sharing an index. Level edits change
 * the segments directly and leave the stored parameters as they were.
 */
#include "controls/ShapeCurve.h"

#include <cmath>

ShapeSegmentCurve ShapeSegmentCurve::forCurvature (float c)
{
    ShapeSegmentCurve curve;
    // The threshold is tested on twice the curvature, so magnitudes below 0.0005 count as linear.
    curve.linear = std::abs (-2.0f * c) < linearThreshold;

    if (!curve.linear)
    {
        curve.k1 = -c;
        curve.k2 = 2.0f * c;
        curve.k3 = -std::exp (c);
        curve.k4 = 1.0f / (std::exp (c) - std::exp (-c));
    }

    return curve;
}

float ShapeSegmentCurve::shape (float g) const
{
    if (linear)
        return g;

    // At g = 0 the exponential cancels k3 and gives 0; at g = 1 the difference is exp(c) -
    // exp(-c), which k4 scales to 1. With c = 1 the midpoint gives about 0.73, with c = -1 about
    // 0.27.
    return (-std::exp (-(k2 * g + k1)) - k3) * k4;
}

ShapeCurve::ShapeCurve()
    : ShapeCurve (0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f)
{
}

ShapeCurve::ShapeCurve (float attackTime, float attackCurve, float decayTime, float decayCurve,
                        float sustainTime, float sustainLevel, float releaseTime,
                        float releaseCurve)
{
    setParameters (attackTime, attackCurve, decayTime, decayCurve, sustainTime, sustainLevel,
                   releaseTime, releaseCurve);
}

// The default outline is built first, so a null block leaves that one in place.
ShapeCurve::ShapeCurve (const float* block)
    : ShapeCurve()
{
    setParameterBlock (block);
}

void ShapeCurve::setParameters (float attackTime, float attackCurve, float decayTime,
                                float decayCurve, float sustainTime, float sustainLevel,
                                float releaseTime, float releaseCurve)
{
    parameters = { attackTime,  attackCurve,  decayTime,   decayCurve,
                   sustainTime, sustainLevel, releaseTime, releaseCurve };
    rebuild();
}

void ShapeCurve::setParameterBlock (const float* block)
{
    if (block == nullptr)
        return;

    std::copy (block, block + numParameters, parameters.begin());
    rebuild();
}

void ShapeCurve::rebuild()
{
    times = { parameters[0], parameters[2], parameters[4], parameters[6] };

    // A time of 0 (or a NaN or negative one) still gets a sliver, so the sum is never 0.
    for (auto& t : times)
        if (!(t > 0.0f))
            t = 0.001f;

    const auto sum = times[0] + times[1] + times[2] + times[3];

    for (auto& t : times)
        t /= sum;

    // Relative times 1, 1, 2, 4 become 0.125, 0.125, 0.25, 0.5, so the segments meet at 0.125,
    // 0.25 and 0.5.
    const auto [a, d, s, r] = times;
    const auto level = parameters[5];
    segments = { { 0.0f, a, 0.0f, 1.0f, parameters[1] },
                 { a, a + d, 1.0f, level, parameters[3] },
                 { a + d, a + d + s, level, level, 0.0f },
                 { a + d + s, a + d + s + r, level, 0.0f, parameters[7] } };
    rebuildCurves();
}

void ShapeCurve::rebuildCurves()
{
    curves.clear();

    for (const auto& segment : segments)
        curves.push_back (ShapeSegmentCurve::forCurvature (segment.curvature));
}

float ShapeCurve::valueAt (float x) const
{
    for (size_t i = 0; i < segments.size(); ++i)
    {
        const auto& segment = segments[i];
        const auto length = segment.end - segment.start;

        // The start is inclusive and the end exclusive, so a shared boundary belongs to the later
        // segment. A tiny time can round to length 0; skipping it avoids a division by 0.
        if (length > 0.0f && segment.start <= x && segment.end > x)
            return segment.startLevel
                   + (segment.endLevel - segment.startLevel)
                         * curves[i].shape ((x - segment.start) / length);
    }

    return segments.empty() ? 0.0f : segments.back().endLevel;
}

void ShapeCurve::render (float* values, int count, float scale, float offset) const
{
    if (values == nullptr || count < 1)
        return;

    const auto step = count > 1 ? 1.0f / (float) (count - 1) : 0.0f;
    auto x = 0.0f;

    for (int i = 0; i < count; ++i)
    {
        values[i] = valueAt (x) * scale + offset;
        // Rounding in the summed steps may carry x slightly past 1, where valueAt still returns
        // the last end level.
        x += step;
    }
}

void ShapeCurve::setFirstLevel (float v)
{
    if (segments.empty())
        return;

    segments.front().startLevel = v;
    rebuildCurves();
}

void ShapeCurve::setLastLevel (float v)
{
    if (segments.empty())
        return;

    segments.back().endLevel = v;
    rebuildCurves();
}

void ShapeCurve::setBoundaryLevel (int i, float v)
{
    if (i < 0 || segments.empty())
        return;

    if (i == 0)
        return setFirstLevel (v);

    if ((size_t) i >= segments.size())
        return setLastLevel (v);

    // Both sides of the joint get v, which keeps the outline continuous: i = 2 sets the sustain's
    // start and the decay's end.
    segments[(size_t) i].startLevel = v;
    segments[(size_t) i - 1].endLevel = v;
    rebuildCurves();
}
