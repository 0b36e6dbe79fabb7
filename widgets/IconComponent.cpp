/*
 * Draws a shared drawing inside the component's bounds as the placement member directs, and paints
 * nothing when the pointer is null.
 */
#include "widgets/IconComponent.h"

namespace quorlan
{
IconComponent::IconComponent (std::shared_ptr<juce::Drawable> drawableToShow)
    : drawable (std::move (drawableToShow))
{
    setInterceptsMouseClicks (false, false);
    repaint();
}

void IconComponent::paint (juce::Graphics& g)
{
    if (drawable != nullptr)
        drawable->drawWithin (g, getLocalBounds().toFloat(), placement, 1.0f);
}
} // namespace quorlan
