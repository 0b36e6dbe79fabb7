#pragma once

#include "controls/ShapeCurve.h"
#include "widgets/ShapeTable.h"
#include "widgets/SpriteImage.h"

#include <array>

/** Drawing material the whole process shares, held through
    juce::SharedResourcePointer<SharedShapeTables>: the film strip of the small on/off buttons
    (off frame 0, on frame 1) and six envelope outlines with their 512-point tables (0 the amp
    envelope, 1 the filter envelope, 2 to 5 envelopes 3 to 6). */
class SharedShapeTables
{
public:
    static constexpr int numShapes = 6;
    static constexpr int tableSize = 512;

    /** Tables 0 and 1 hold the all-zero outline, 2 to 5 the default one, until updated. */
    SharedShapeTables();

    /** Sets curve n to the eight parameters in `values` and renders it into table n (levels 0
        and 1 become -1 and +1). An n outside 0 to 5 or a null block changes nothing. */
    void updateShapeTable (int n, const float* values);

    /** Curve and table n; outside 0 to 5 a default curve and an empty table, which draw
        nothing of any envelope. */
    const ShapeCurve& getCurve (int n) const;
    const ShapeTable& getTable (int n) const;
    const SpriteImage& getButtonSprite() const noexcept { return buttonSprite; }

private:
    void render (int n);

    std::array<ShapeCurve, numShapes> curves;
    std::array<ShapeTable, numShapes> tables;
    SpriteImage buttonSprite;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedShapeTables)
};
