/*
 * Lays out an icon and a text side by side and paints a flat button behind them. resized()
 * measures the text and fits the icon, which is a child component and draws itself. paintButton()
 * then draws background, outline and text, using the width measured there.
 */
#include "widgets/SimpleButtonWithIcon.h"

#include "widgets/IconButton.h"

SimpleButtonWithIcon::SimpleButtonWithIcon (juce::String text, const char* svgText,
                                            juce::Colour iconColour, int width, int height, int gap,
                                            int offsetY, int textOffset)
    : TextButton (text)
    , icon (IconButton::createStrokedDrawable (svgText, iconColour))
    , iconWidth (width)
    , iconHeight (height)
    , iconGap (gap)
    , iconOffsetY (offsetY)
    , textOffsetY (textOffset)
{
    if (icon != nullptr)
        addAndMakeVisible (*icon);
}

juce::Rectangle<int> SimpleButtonWithIcon::getIconBounds() const
{
    return { (getWidth() - (iconWidth + iconGap + textWidth)) / 2,
             (getHeight() - iconHeight) / 2 + iconOffsetY, iconWidth, iconHeight };
}

juce::Rectangle<int> SimpleButtonWithIcon::getTextBounds() const
{
    // In a width of 100 with icon 16, gap 4 and text 40, the icon starts at 20 and the text at 38;
    // the gap enters only the icon's position.
    return { (getWidth() - iconWidth - textWidth) / 2 + iconWidth,
             (getHeight() - iconHeight) / 2 + textOffsetY, textWidth, iconHeight };
}

void SimpleButtonWithIcon::resized()
{
    // Both bounds use textWidth, so it has to be measured before the icon is placed.
    textWidth = juce::Font().getStringWidth (getButtonText());

    if (icon != nullptr)
        icon->setTransformToFit (getIconBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void SimpleButtonWithIcon::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // The factors multiply: pressed with the mouse over it gives 1.96.
    auto k = down ? 1.4f : 1.0f;
    if (highlighted)
        k *= 1.4f;

    g.fillAll (
        buttonColours[getToggleState() ? backgroundOn : backgroundOff].withMultipliedBrightness (
            k));
    g.setColour (buttonColours[outline]);
    g.drawRect (getLocalBounds(), 1);

    // Toggled, pressed and hovered together reach about 2.02.
    auto f = getToggleState() ? 1.4f : 1.0f;
    if (down)
        f *= 1.2f;
    if (highlighted)
        f *= 1.2f;

    g.setColour (buttonColours[text].withMultipliedBrightness (f));
    g.drawText (getButtonText(), getTextBounds(), juce::Justification::centredLeft, true);
}
