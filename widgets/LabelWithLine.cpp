/*
 * Draws a caption with a horizontal rule on either side. resized computes the font, text box and
 * rule ends from the current size, and paint only uses those stored results.
 */
#include "widgets/LabelWithLine.h"

#include <cmath>

LabelWithLine::LabelWithLine (juce::String textToShow, int position, juce::Colour colourOfText,
                              juce::Colour colourOfLine)
    : text (std::move (textToShow))
    , textPosition (position)
    , textColour (colourOfText)
    , lineColour (colourOfLine)
{
}

void LabelWithLine::resized()
{
    const auto h = getHeight();
    const auto fontHeight = 0.75f * (float) h;
    font = juce::Font (fontHeight, juce::Font::plain);
    // For height 20 the font height is 15, and 15 * 0.75 + 0.5 = 11.75 truncates to row 11.
    ruleY = (int) ((float) (int) (fontHeight + 0.5f) * 0.75f + 0.5f);

    const auto textWidth = font.getStringWidthFloat (text) + 4.0f;
    const auto w = (float) getWidth();
    float start, end;

    // Zero centres the text, a positive position is its left edge, and a negative one sets its
    // right edge back from the component's right: width 200 with -10 ends the text at 190.
    if (textPosition == 0)
    {
        start = (float) (getWidth() / 2) - std::floor (textWidth / 2.0f);
        end = start + textWidth;
    }
    else if (textPosition > 0)
    {
        start = (float) textPosition;
        end = start + textWidth;
    }
    else
    {
        end = w + (float) textPosition;
        start = end - textWidth;
    }

    leftRuleStart = 0.0f;
    leftRuleEnd = start;
    rightRuleStart = end;
    rightRuleEnd = w;
    textBox = { (int) juce::jmin (start, end), 0, (int) juce::jmax (0.0f, end - start), h };
}

void LabelWithLine::paint (juce::Graphics& g)
{
    g.setColour (lineColour);
    // A rule of one pixel or less is left out, which also covers text reaching past the edge.
    if (leftRuleEnd - leftRuleStart > 1.0f)
        g.drawHorizontalLine (ruleY, leftRuleStart, leftRuleEnd);
    if (rightRuleEnd - rightRuleStart > 1.0f)
        g.drawHorizontalLine (ruleY, rightRuleStart, rightRuleEnd);

    g.setColour (textColour);
    g.setFont (font);
    g.drawText (text, textBox, juce::Justification::centred, true);
}
