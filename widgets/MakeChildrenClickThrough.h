#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Lets clicks on every current child fall through to the component itself (a tab button's
    summary widgets, for example). Children added later are not affected. */
void makeChildrenClickThrough (juce::Component& component);
