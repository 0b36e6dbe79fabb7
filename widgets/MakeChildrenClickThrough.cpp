/*
 * Turns off mouse clicks for each direct child and everything nested in it.
 */
#include "widgets/MakeChildrenClickThrough.h"

void makeChildrenClickThrough (juce::Component& component)
{
    for (auto* child : component.getChildren())
        child->setInterceptsMouseClicks (false, false);
}
