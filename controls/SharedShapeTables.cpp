/*
 * Keeps each envelope's curve and its sampled table in step: a parameter change passes through
 * render, which refills the whole table, and readers get references that show later updates.
 */
#include "controls/SharedShapeTables.h"

#include <BinaryData.h>

SharedShapeTables::SharedShapeTables()
    : buttonSprite (BinaryData::button_png, BinaryData::button_pngSize, 0.0f, 2, true)
{
    // A default curve has sustain level -1, which the scaling in render turns into -3; a sustain
    // level of 0 gives -1 for these two.
    curves[0].setParameters (0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    curves[1].setParameters (0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);

    for (int n = 0; n < numShapes; ++n)
        render (n);
}

void SharedShapeTables::updateShapeTable (int n, const float* values)
{
    if (n < 0 || n >= numShapes || values == nullptr)
        return;

    curves[(size_t) n].setParameterBlock (values);
    render (n);
}

void SharedShapeTables::render (int n)
{
    auto& table = tables[(size_t) n];
    table.setSize (tableSize);
    curves[(size_t) n].render (table.getData(), table.getSize(), 2.0f, -1.0f);
}

const ShapeCurve& SharedShapeTables::getCurve (int n) const
{
    static const ShapeCurve none;
    return n >= 0 && n < numShapes ? curves[(size_t) n] : none;
}

const ShapeTable& SharedShapeTables::getTable (int n) const
{
    static const ShapeTable none;
    return n >= 0 && n < numShapes ? tables[(size_t) n] : none;
}
