#include "widgets/ShapeTable.h"

ShapeTable::~ShapeTable()
{
    clear();
}

void ShapeTable::setSize (int newSize)
{
    newSize = juce::jmax (0, newSize);

    if (newSize == size)
        return;

    data = newSize > 0 ? std::make_unique<float[]> ((size_t) newSize) : nullptr;
    size = newSize;
}

void ShapeTable::clear()
{
    data.reset();
    size = 0;
}
