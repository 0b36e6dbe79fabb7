#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvell::test
{
/** The folder where screenshot tests write their PNG files (created on first use). */
juce::File screenshotFolder();

/** Renders the component (at its current size, children included) into a PNG file named
    `name` + ".png" in the screenshot folder and returns the file. The component need not be on
    the desktop. `scale` renders at a multiple of the component's size. */
juce::File saveSnapshot (juce::Component& component, const juce::String& name, float scale = 1.0f);

/** Writes an image that a test has drawn itself. */
juce::File saveImage (const juce::Image& image, const juce::String& name);

/** Renders the component into an image without writing it, for pixel checks. */
juce::Image renderComponent (juce::Component& component, float scale = 1.0f);
} // namespace tarvell::test
