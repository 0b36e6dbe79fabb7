#pragma once

#include "widgets/FittedTextIndicator.h"
#include "widgets/SimpleKnob.h"

/** The look that the oscillators page's groups share: their captions, knob colours, panels and
    titles. */
namespace OscillatorPageStyle
{
/** The dark blue of the unison and portamento headers, the common title strip and their
    choosers' boxes. */
juce::Colour headerBlue();

/** A caption in the dim text colour; `lit` adds the bright colour as colour index 1. */
FittedTextIndicator caption (const juce::String& text, juce::Font font, bool lit = true,
                             int justification = juce::Justification::centred);

/** The oscillators' light knobs with a dark pointer. */
void makeLightKnob (SimpleKnob& knob);

/** The box at the top right of a group of w x h in which its title is centred. */
juce::Rectangle<int> titleBox (int w, int h);

/** The rounded panel of a group of w x h in the section colour, optionally outlined. */
void fillRoundedPanel (juce::Graphics& g, int w, int h);
void outlineRoundedPanel (juce::Graphics& g, int w, int h);

/** A title in the page's bold title font, centred in the title box. */
void drawTitle (juce::Graphics& g, const juce::String& title, int w, int h);

/** A title turned a quarter turn clockwise (reading downwards), its baseline start moved to
    `origin`. */
void drawRotatedTitle (juce::Graphics& g, const juce::String& title, juce::Font font,
                       juce::Point<float> origin);

/** The unison and portamento panel: dark blue with a header band holding the title. */
void paintHeaderPanel (juce::Graphics& g, const juce::String& title, int w, int h);
} // namespace OscillatorPageStyle
