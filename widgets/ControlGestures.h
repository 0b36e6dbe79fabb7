#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The drag, wheel and menu rules that the editor's stepping controls share. */
namespace ControlGestures
{
/** The index a drag reaches: one step per `pixelsPerStep` pixels upwards from the drag start,
    the quotient truncated toward zero. */
inline int dragTarget (int startIndex, const juce::MouseEvent& e, int pixelsPerStep)
{
    return startIndex - e.getDistanceFromDragStartY() / pixelsPerStep;
}

/** +1 for a wheel turned up, -1 down, 0 for a horizontal or empty move. */
inline int wheelStep (const juce::MouseWheelDetails& wheel)
{
    return wheel.deltaY > 0.0f ? 1 : (wheel.deltaY < 0.0f ? -1 : 0);
}

/** Clamps `newIndex` into 0 .. count - 1 (0 when count is 0) and stores it; false when that
    is the index already stored. */
inline bool storeClampedIndex (int& index, int newIndex, int count)
{
    const auto clamped = juce::jlimit (0, juce::jmax (0, count - 1), newIndex);
    if (clamped == index)
        return false;

    index = clamped;
    return true;
}

/** Shows the menu asynchronously, targeted at the control, and hands the result to `onResult`
    unless the control has been deleted meanwhile. */
inline void showMenu (juce::PopupMenu menu, juce::Component& control,
                      std::function<void (int)> onResult)
{
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&control),
                        [safe = juce::Component::SafePointer<juce::Component> (&control),
                         onResult = std::move (onResult)] (int result)
                        {
                            if (safe != nullptr && onResult)
                                onResult (result);
                        });
}
} // namespace ControlGestures
