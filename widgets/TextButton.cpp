/*
 * Paints a flat button from four stored colours, deriving the pressed, hovered and switched-on
 * looks by scaling brightness. paintButton draws the box first, then takes the text's colour and
 * height from the two helpers, so the label lies on top.
 */
#include "widgets/TextButton.h"

#include "widgets/Palette.h"

TextButton::TextButton (juce::String text)
    : GestureControl (text)
    , buttonColours{ Palette::pureBlack, Palette::controlGrey, Palette::textDim, Palette::textDim }
{
    setButtonText (text);
}

int TextButton::getTextHeightForPaint() const
{
    // The smaller limit must be tested first: height 7 gives 9, height 9 gives 10, and from 10 up
    // fontHeight applies.
    if (getHeight() < 8)
        return 9;
    if (getHeight() < 10)
        return 10;
    return fontHeight;
}

juce::Colour TextButton::getTextColourFor (bool highlighted, bool down) const
{
    auto f = 0.6f;

    if (isEnabled())
    {
        // Factors multiply: on, pressed and hovered together give 1.4 x 1.2 x 1.2, about 2.02.
        f = getToggleState() ? 1.4f : 1.0f;
        if (down)
            f *= 1.2f;
        if (highlighted)
            f *= 1.2f;
    }

    return buttonColours[text].withMultipliedBrightness (f);
}

void TextButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto k = down ? 1.4f : 1.0f;
    if (highlighted)
        k *= 1.4f;

    const auto background =
        buttonColours[getToggleState() ? backgroundOn : backgroundOff].withMultipliedBrightness (k);
    const auto b = getLocalBounds();

    if (cornerSize == 0.0f)
    {
        g.fillAll (background);
        g.setColour (buttonColours[outline]);
        g.drawRect (b, 1);
    }
    else
    {
        // A width of 0 would become -1 after the inset, so both sizes stop at 0.
        const juce::Rectangle<float> box ((float) b.getX() + 0.5f, (float) b.getY() + 0.25f,
                                          juce::jmax (0.0f, (float) b.getWidth() - 1.0f),
                                          juce::jmax (0.0f, (float) b.getHeight() - 0.5f));
        g.setColour (buttonColours[outline]);
        g.drawRoundedRectangle (box, cornerSize, 1.0f);
        g.setColour (background);
        // Filling last covers the inner half of the outline's stroke.
        g.fillRoundedRectangle (box, cornerSize);
    }

    g.setColour (getTextColourFor (highlighted, down));
    g.setFont ((float) getTextHeightForPaint());
    g.drawText (getButtonText(), b, juce::Justification::centred, true);
}
