#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** A table of floats that plots and shape renderers share. Its size changes only through
    `setSize`; new points start at 0. */
class ShapeTable
{
public:
    ShapeTable() = default;
    ~ShapeTable();

    /** Reallocates only when the size differs; negative sizes count as 0. */
    void setSize (int newSize);
    /** Frees the points; the size becomes 0. */
    void clear();

    /** The fills first give a table without points 512 of them (the triangle fill 2), then set
        every point j of the table's N. */
    static constexpr int defaultFillSize = 512;

    void fillConstant (float c);
    /** j * x / (N - 1); a single point gets 0. */
    void fillRamp (float x);
    /** From a to b in equal steps (added in single precision); nothing when a equals b. */
    void fillLine (float a, float b);
    /** sin (2 pi j C / N) * amplitude + offset. */
    void fillSine (float amplitude, float offset, float cycles);
    /** A triangle between offset - amplitude and offset + amplitude, `cycles` times over the
        table; with two points just those two levels. */
    void fillTriangle (float amplitude, float offset, float cycles);
    /** A rising saw between offset - amplitude and offset + amplitude. */
    void fillSaw (float amplitude, float offset, float cycles);
    /** +amplitude while the phase is below `width`, else -amplitude, plus the offset; an offset
        of 0 is replaced by the one that centres the pulse's mean. No cycles: the offset
        throughout. */
    void fillPulse (float amplitude, float width, float offset, float cycles);

    int getSize() const noexcept { return size; }
    float* getData() noexcept { return data.get(); }
    const float* getData() const noexcept { return data.get(); }

private:
    /** Gives a table without points `sizeWhenEmpty` of them. */
    void prepareFill (int sizeWhenEmpty);

    std::unique_ptr<float[]> data;
    int size = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeTable)
};
