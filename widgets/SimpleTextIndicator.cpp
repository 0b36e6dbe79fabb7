/*
 * Lays out and paints one line of text over an optional fill and outline. The setters store a
 * value and repaint; paint then fetches the glyphs from getTextLayout, which applies the indent
 * and either squeezes, curtails or simply justifies the text.
 */
#include "widgets/SimpleTextIndicator.h"

SimpleTextIndicator::SimpleTextIndicator (juce::String textToShow, int numColours,
                                          const juce::Colour* colours, int justificationFlags,
                                          juce::Font fontToUse)
    : font (std::move (fontToUse))
    , text (std::move (textToShow))
    , justification (justificationFlags)
{
    if (colours != nullptr && numColours > 0)
        textColours.addArray (colours, numColours);

    setInterceptsMouseClicks (false, false);
}

void SimpleTextIndicator::setText (juce::String newText)
{
    if (newText == text)
        return;

    text = std::move (newText);
    repaint();
}

void SimpleTextIndicator::setColourIndex (int index)
{
    // The range check keeps the stored index usable by applyTextColour; without colours even 0 is
    // refused.
    if (!juce::isPositiveAndBelow (index, textColours.size()))
        return;

    colourIndex = index;
    repaint();
}

void SimpleTextIndicator::setTextIndent (int indent)
{
    textIndent = indent;
    repaint();
}

void SimpleTextIndicator::setMinimumHorizontalScale (float scale)
{
    minimumHorizontalScale = juce::jlimit (0.0f, 1.0f, scale);
    repaint();
}

void SimpleTextIndicator::applyTextColour (juce::Graphics& g) const
{
    if (juce::isPositiveAndBelow (colourIndex, textColours.size()))
        g.setColour (textColours.getReference (colourIndex));
}

void SimpleTextIndicator::paintRoundedBox (juce::Graphics& g) const
{
    // A transparent fill skips the outline too. Otherwise the context is left with the outline's
    // grey, so a text colour has to be set after this call.
    if (fillColour.isTransparent())
        return;

    const auto bounds = getLocalBounds().toFloat();
    g.setColour (fillColour);
    g.fillRoundedRectangle (bounds, 3.0f);
    g.setColour (Palette::outlineGrey);
    g.drawRoundedRectangle (bounds, 3.0f, 1.0f);
}

void SimpleTextIndicator::paint (juce::Graphics& g)
{
    if (!fillColour.isTransparent())
        g.fillAll (fillColour);

    if (!outlineColour.isTransparent())
    {
        g.setColour (outlineColour);
        g.drawRect (getLocalBounds(), 1);
    }

    // Comes after the outline, which changes the context's colour.
    applyTextColour (g);
    getTextLayout().draw (g);
}

juce::GlyphArrangement SimpleTextIndicator::getTextLayout() const
{
    auto area = getLocalBounds();
    // Limits the indent to the width: in a component 40 wide, an indent of 60 becomes 40 and
    // leaves an empty box, and a negative one becomes 0.
    area.setLeft (juce::jlimit (0, area.getWidth(), textIndent));
    const auto box = area.toFloat();
    juce::GlyphArrangement glyphs;

    // Text that fits skips this branch even with a scale set. The inset is capped at half the
    // width, so a box 3 wide loses 1.5 per side and ends at zero, not below.
    if (minimumHorizontalScale > 0.0f && font.getStringWidthFloat (text) > box.getWidth())
    {
        // Kept a pixel clear of each side so that a squeezed text never touches an outline.
        const auto inner = box.reduced (juce::jmin (2.0f, box.getWidth() / 2.0f), 0.0f);
        glyphs.addFittedText (font, text, inner.getX(), inner.getY(), inner.getWidth(),
                              inner.getHeight(), juce::Justification (justification), 1,
                              minimumHorizontalScale);
        return glyphs;
    }

    // As the framework's drawText lays a line out, so that texts that fit look as they always did.
    glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, box.getWidth(), true);
    // The line was laid out at the origin; this step moves it into the box, which brings in the
    // indent and the vertical placement.
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(),
                          box.getHeight(), juce::Justification (justification));
    return glyphs;
}
