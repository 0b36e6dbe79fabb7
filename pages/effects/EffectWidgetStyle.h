#pragma once

#include "widgets/MultiTextControl.h"
#include "widgets/SimpleKnob.h"
#include "widgets/SimpleTextIndicator.h"

// The look that the effects page's knobs, captions and choosers share.

/** A caption in the dim text colour. */
SimpleTextIndicator makeEffectCaption (const char* text, juce::Font font,
                                       int justification = juce::Justification::centred);

/** A chooser over `count` texts in the dim text colour, centred, in the small font; give it
    its box colour with `fillColour`. */
MultiTextControl makeEffectChooser (int count, const char* const* texts, bool popupOnClick);

/** The rule under a group caption: `halfWidth` to each side of its centre, 2 pixels below it. */
void drawCaptionRule (juce::Graphics& g, const juce::Component& caption, int halfWidth);
