#pragma once

#include <juce_graphics/juce_graphics.h>

/** The embedded typefaces and the editor's ten fixed font styles.

    Each base font is made once per process from the embedded typeface and kept until the
    process ends; every getter returns a copy of a base font at its fixed height, so all fonts
    of one typeface share one typeface object. Call them on the message thread. */

/** The fixed font styles: index into fontStyleHeights, with the typeface of getStyleBaseFont. */
enum FontStyle
{
    boldFont28Style = 0,
    semiboldFont20Style,
    semiboldFont18Style,
    semiboldFont16Style,
    regularFont14Style,
    semiboldFont14Style,
    regularFont15Style,
    regularFont12Style,
    regularFont10Style,
    regularFont9Style,
    numFontStyles
};

extern const float fontStyleHeights[numFontStyles];

const juce::Font& getRegularBaseFont();
const juce::Font& getSemiboldBaseFont();
const juce::Font& getBoldBaseFont();

juce::Font getBoldFont28();
juce::Font getSemiboldFont20();
juce::Font getSemiboldFont18();
juce::Font getSemiboldFont16();
juce::Font getRegularFont14();
juce::Font getSemiboldFont14();
juce::Font getRegularFont15();
juce::Font getRegularFont12();
juce::Font getRegularFont10();
juce::Font getRegularFont9();

/** The base font of a style's typeface (style 0 Bold; 1, 2, 3 and 5 Semibold; the rest
    Regular) at the base font's own height. A style outside 0..9 is clamped into it. */
const juce::Font& getStyleBaseFont (int style);

/** The font of a style: its base font at the style's height. A style outside 0..9 is clamped. */
juce::Font getStyleFont (int style);
