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

    int getSize() const noexcept { return size; }
    float* getData() noexcept { return data.get(); }
    const float* getData() const noexcept { return data.get(); }

private:
    std::unique_ptr<float[]> data;
    int size = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeTable)
};
