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

/** Whether a user's gesture may reach `control`: not while it or any parent is disabled. */
inline bool takesGestures (const juce::Component& control)
{
    return control.isEnabled();
}

/** Shows a control's menu and hands back the chosen item id (0 when dismissed). Empty by
    default, which shows the framework's pop-up at the control; a program without a screen, where
    the pop-up cannot open, puts its own here. */
using MenuShower = std::function<void (const juce::PopupMenu&, juce::Component& control,
                                       std::function<void (int)>)>;

inline MenuShower& menuShower()
{
    static MenuShower shower;
    return shower;
}

/** Shows the menu asynchronously, targeted at the control, and hands the result to `onResult`
    unless the control has been deleted meanwhile. A disabled control shows none, and a choice
    made after it was disabled (the synthesizer unplugged while the menu was open) is dropped. */
inline void showMenu (juce::PopupMenu menu, juce::Component& control,
                      std::function<void (int)> onResult)
{
    if (!takesGestures (control))
        return;

    auto deliver = [safe = juce::Component::SafePointer<juce::Component> (&control),
                    onResult = std::move (onResult)] (int result)
    {
        if (safe != nullptr && takesGestures (*safe) && onResult)
            onResult (result);
    };

    if (const auto& shower = menuShower())
        shower (menu, control, std::move (deliver));
    else
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&control),
                            std::move (deliver));
}
} // namespace ControlGestures
