/*
 * Paints a line of text as a filled glyph path, so that it can be measured and rotated as a shape.
 */
#include "widgets/RotatedTextIndicator.h"

void RotatedTextIndicator::paint (juce::Graphics& g)
{
    if (!fillColour.isTransparent())
        g.fillAll (fillColour);

    applyTextColour (g);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);

    float tx = 5.0f, ty = 0.0f;
    if (justification == juce::Justification::centred)
    {
        // These bounds are from before the rotation: the path's height becomes its width on screen
        // and so sets x, while its width sets y.
        const auto bounds = path.getBounds();
        tx = (float) (getWidth() / 2) - bounds.getHeight() * 0.5f;
        ty = (float) (getHeight() / 2) - bounds.getWidth() * 0.5f;
    }

    path.applyTransform (juce::AffineTransform::rotation (1.5707964f).translated (tx, ty));
    g.fillPath (path);
}
