/*
 * Draws a single line of text over an optional flat fill and one-pixel outline, in a colour picked
 * by index from a list copied at construction. The setters store a value and ask for a repaint,
 * and paint reads the stored state when that repaint comes. A subclass can paint differently by
 * reusing the two protected helpers.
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
    // An empty colour list rejects every index, so colourIndex then stays 0.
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

void SimpleTextIndicator::applyTextColour (juce::Graphics& g) const
{
    if (juce::isPositiveAndBelow (colourIndex, textColours.size()))
        g.setColour (textColours.getReference (colourIndex));
}

void SimpleTextIndicator::paintRoundedBox (juce::Graphics& g) const
{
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

    // Without colours the text takes the outline's colour, if one was just drawn.
    applyTextColour (g);
    g.setFont (font);
    auto area = getLocalBounds();
    // A negative indent counts as 0, and one past the width as the width: at 50 pixels, an indent
    // of 80 leaves no room for text.
    area.setLeft (juce::jlimit (0, area.getWidth(), textIndent));
    g.drawText (text, area, juce::Justification (justification), true);
}
