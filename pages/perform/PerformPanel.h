#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rounded dark panel with its title that the tweak and animate groups stand on. */
void paintPerformPanel (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& title);
