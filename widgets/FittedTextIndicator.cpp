/*
 * Paints an optional background and then the caption, drawing the same glyph arrangement that
 * getTextLayout returns to callers.
 */
#include "widgets/FittedTextIndicator.h"

void FittedTextIndicator::paint (juce::Graphics& g)
{
    if (!fillColour.isTransparent())
        g.fillAll (fillColour);

    applyTextColour (g);
    getTextLayout().draw (g);
}

juce::GlyphArrangement FittedTextIndicator::getTextLayout() const
{
    // A width of 100 leaves 92 for text; 8 or less leaves none, giving an empty arrangement.
    const auto area = getLocalBounds().reduced (4, 0);
    juce::GlyphArrangement glyphs;
    if (text.isEmpty() || area.isEmpty())
        return glyphs;

    glyphs.addFittedText (font, text, (float) area.getX(), (float) area.getY(),
                          (float) area.getWidth(), (float) area.getHeight(),
                          juce::Justification (justification), 2, getMinimumHorizontalScale());
    return glyphs;
}
