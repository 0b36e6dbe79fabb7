/*
 * Fills a float array with basic waveforms. Each fill calls prepareFill() first, which allocates
 * only when there are no points, so an earlier setSize() decides the length. Pointer and size
 * change together: a null pointer goes with size 0.
 */
#include "widgets/ShapeTable.h"

#include <cmath>

ShapeTable::~ShapeTable()
{
    clear();
}

void ShapeTable::setSize (int newSize)
{
    newSize = juce::jmax (0, newSize);

    if (newSize == size)
        return;

    // make_unique zeroes the new points; the old ones are not carried over.
    data = newSize > 0 ? std::make_unique<float[]> ((size_t) newSize) : nullptr;
    size = newSize;
}

void ShapeTable::clear()
{
    data.reset();
    size = 0;
}

void ShapeTable::prepareFill (int sizeWhenEmpty)
{
    if (data == nullptr)
        setSize (sizeWhenEmpty);
}

void ShapeTable::fillConstant (float c)
{
    prepareFill (defaultFillSize);
    std::fill (data.get(), data.get() + size, c);
}

void ShapeTable::fillRamp (float x)
{
    prepareFill (defaultFillSize);

    // Five points with x = 1 give 0, 0.25, 0.5, 0.75 and 1; a single point would divide by zero.
    for (int j = 0; j < size; ++j)
        data[(size_t) j] = size > 1 ? (float) j * x / (float) (size - 1) : 0.0f;
}

void ShapeTable::fillLine (float a, float b)
{
    prepareFill (defaultFillSize);

    // By now an empty table has its 512 zeros; one with points keeps what it held.
    if (a == b)
        return;

    const auto step = size > 1 ? (b - a) / (float) (size - 1) : 0.0f;
    auto value = a;

    for (int j = 0; j < size; ++j)
    {
        data[(size_t) j] = value;
        value += step;
    }
}

void ShapeTable::fillSine (float amplitude, float offset, float cycles)
{
    prepareFill (defaultFillSize);

    for (int j = 0; j < size; ++j)
        data[(size_t) j] =
            std::sin (juce::MathConstants<float>::twoPi * (float) j * cycles / (float) size)
                * amplitude
            + offset;
}

void ShapeTable::fillTriangle (float amplitude, float offset, float cycles)
{
    prepareFill (2);

    // With one cycle both points would fall on the offset, at phases 0.25 and 0.75, so the two
    // extremes are set directly.
    if (size == 2)
    {
        data[0] = offset - amplitude;
        data[1] = amplitude + offset;
        return;
    }

    for (int j = 0; j < size; ++j)
    {
        // The added 0.25 starts the wave at the offset and rising: phase 0.5 is the peak, phase 0
        // the trough.
        const auto phase = std::fmod ((float) j * cycles / (float) size + 0.25f, 1.0f);
        data[(size_t) j] = (0.25f - std::abs (phase - 0.5f)) * 4.0f * amplitude + offset;
    }
}

void ShapeTable::fillSaw (float amplitude, float offset, float cycles)
{
    prepareFill (defaultFillSize);

    for (int j = 0; j < size; ++j)
        data[(size_t) j] =
            std::fmod ((float) j * cycles / (float) size + 0.5f, 1.0f) * 2.0f * amplitude + offset
            - amplitude;
}

void ShapeTable::fillPulse (float amplitude, float width, float offset, float cycles)
{
    prepareFill (defaultFillSize);

    if (cycles == 0.0f)
        return fillConstant (offset);

    // Width 0.25 and amplitude 1 give 0.5, so the levels are 1.5 for a quarter of the cycle and
    // -0.5 for the rest, with mean 0.
    if (offset == 0.0f)
        offset = (2.0f * width - 1.0f) * -amplitude;

    for (int j = 0; j < size; ++j)
    {
        // The first point takes the offset itself, midway between the two levels.
        if (j == 0)
            data[0] = offset;
        else
            data[(size_t) j] =
                (width > std::fmod ((float) j * cycles / (float) size, 1.0f) ? amplitude
                                                                             : -amplitude)
                + offset;
    }
}
