#pragma once

#include "widgets/TextButton.h"

/** A flat text button with an SVG icon to the left of its text. */
class SimpleButtonWithIcon : public TextButton
{
public:
    /** The SVG's root "stroke" is set to `iconColour`; text that is not SVG gives no icon. */
    SimpleButtonWithIcon (juce::String text, const char* svgText, juce::Colour iconColour,
                          int iconWidth, int iconHeight, int iconGap, int iconOffsetY,
                          int textOffsetY);

    juce::Drawable* getIcon() const noexcept { return icon.get(); }
    juce::Rectangle<int> getIconBounds() const;
    juce::Rectangle<int> getTextBounds() const;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
    void resized() override;

private:
    std::unique_ptr<juce::Drawable> icon;
    int iconWidth = 0;
    int iconHeight = 0;
    int iconGap = 0;
    int iconOffsetY = 0;
    int textOffsetY = 0;
    int textWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleButtonWithIcon)
};
