#pragma once

#include "WidgetTestSupport.h"
#include "controls/Envelope.h"

#include <vector>

namespace envelope_test
{
/** Presses at `down` and drags to each of `positions` in turn (positions local to the graphic). */
inline void pressAndDragTo (juce::Component& c, juce::Point<float> down,
                            std::initializer_list<juce::Point<float>> positions)
{
    c.mouseDown (tarvell::test::mouseEvent (c, down, down));
    for (auto p : positions)
        c.mouseDrag (tarvell::test::mouseEvent (c, down, p));
}

/** Every vertex of a path, in order. */
inline std::vector<juce::Point<float>> vertices (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath
            || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
    return points;
}
} // namespace envelope_test
