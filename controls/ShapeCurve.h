#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/** One stretch of a shape curve on a time axis from 0 to 1. */
struct ShapeSegment
{
    float start = 0.0f;
    float end = 0.0f;
    float startLevel = 0.0f;
    float endLevel = 0.0f;
    float curvature = 0.0f;
};

/** The bend of one segment: linear, or an exponential whose shaped fraction runs from 0 at the
    segment's start to 1 at its end. */
struct ShapeSegmentCurve
{
    /** Curvatures this small are drawn straight: the exponential would divide by almost 0. */
    static constexpr float linearThreshold = 0.001f;

    static ShapeSegmentCurve forCurvature (float curvature);
    /** The shaped fraction of the position g (0 to 1 across the segment). */
    float shape (float g) const;

    bool linear = true;
    float k1 = 0.0f, k2 = 0.0f, k3 = 0.0f, k4 = 0.0f;
};

/** An attack-decay-sustain-release outline. The eight parameters, in this order everywhere:
    attack time, attack curve, decay time, decay curve, sustain time, sustain level, release
    time, release curve. Times are relative: each is taken as at least 0.001 and all four are
    scaled to fill the axis. */
class ShapeCurve
{
public:
    static constexpr int numParameters = 8;

    /** All times 0 (a quarter each), sustain level -1, no curvature. */
    ShapeCurve();
    ShapeCurve (float attackTime, float attackCurve, float decayTime, float decayCurve,
                float sustainTime, float sustainLevel, float releaseTime, float releaseCurve);
    /** `block` holds the eight parameters. */
    explicit ShapeCurve (const float* block);

    void setParameters (float attackTime, float attackCurve, float decayTime, float decayCurve,
                        float sustainTime, float sustainLevel, float releaseTime,
                        float releaseCurve);
    /** `block` holds the eight parameters; a null block changes nothing. */
    void setParameterBlock (const float* block);

    /** Fills `count` values (nothing for a count below 1 or a null array) with the curve at
        evenly spaced positions from 0 to 1, each as value * scale + offset. */
    void render (float* values, int count, float scale, float offset) const;
    /** The curve at x, without scale or offset: the end level of the last segment at or beyond
        the end, 0 with no segments. */
    float valueAt (float x) const;

    /** Level edits that last until the next parameter change rebuilds the segments. */
    void setFirstLevel (float v);
    void setLastLevel (float v);
    /** Segment i's start level and segment i - 1's end level; i beyond the last segment sets
        the last end level, i = 0 the first start level, a negative i changes nothing. */
    void setBoundaryLevel (int i, float v);

    const std::array<float, numParameters>& getParameters() const noexcept { return parameters; }
    /** The four times after normalising, in parameter order. */
    const std::array<float, 4>& getTimes() const noexcept { return times; }
    const std::vector<ShapeSegment>& getSegments() const noexcept { return segments; }
    const std::vector<ShapeSegmentCurve>& getCurves() const noexcept { return curves; }

private:
    void rebuild();
    void rebuildCurves();

    std::array<float, numParameters> parameters{};
    std::array<float, 4> times{};
    std::vector<ShapeSegment> segments;
    std::vector<ShapeSegmentCurve> curves;

    JUCE_LEAK_DETECTOR (ShapeCurve)
};
