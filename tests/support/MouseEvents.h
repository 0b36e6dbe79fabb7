#pragma once

// Mouse events built by hand, for driving a component's mouse handlers directly: the
// framework's own delivery needs a component on the screen and a pointer over it.

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvell::test
{
/** A mouse event on `component` now at `position` (local), the button having gone down at
    `downPosition` on `origin` (the component itself when null); it counts as a drag once the
    two positions differ. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> downPosition,
                                    juce::Point<float> position, juce::Component* origin = nullptr)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             juce::ModifierKeys(),
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             origin != nullptr ? origin : &component,
             now,
             downPosition,
             now,
             1,
             position != downPosition };
}

/** The same on whole pixels, with the position first. */
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<int> position,
                                 juce::Point<int> downPosition)
{
    return mouseEvent (component, downPosition.toFloat(), position.toFloat());
}

/** A mouse event on `component` at `position`, where the button went down. */
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<int> position)
{
    return mouseAt (component, position, position);
}

/** A vertical wheel turn (positive turns up). */
inline juce::MouseWheelDetails wheel (float deltaY)
{
    juce::MouseWheelDetails details{};
    details.deltaY = deltaY;
    return details;
}
} // namespace tarvell::test
