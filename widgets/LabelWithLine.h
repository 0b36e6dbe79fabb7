#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A caption with a horizontal rule beside it. Text position 0 centres the text with a rule on
    each side; a positive position puts the text that many pixels from the left edge, a negative
    one ends it that many pixels before the right edge. The font (the framework's, three
    quarters of the height) and the layout are made in resized(). */
class LabelWithLine : public juce::Component
{
public:
    LabelWithLine (juce::String text, int textPosition, juce::Colour textColour,
                   juce::Colour lineColour);

    /** Stores the line colour; the next paint uses it. */
    void setLineColour (juce::Colour colour) { lineColour = colour; }

    const juce::Font& getFont() const noexcept { return font; }
    juce::Rectangle<int> getTextBox() const noexcept { return textBox; }
    int getRuleY() const noexcept { return ruleY; }
    float getLeftRuleEnd() const noexcept { return leftRuleEnd; }
    float getRightRuleStart() const noexcept { return rightRuleStart; }
    float getRightRuleEnd() const noexcept { return rightRuleEnd; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::String text;
    int textPosition;
    juce::Colour textColour, lineColour;
    juce::Font font;
    juce::Rectangle<int> textBox;
    int ruleY = 0;
    float leftRuleStart = 0.0f, leftRuleEnd = 0.0f, rightRuleStart = 0.0f, rightRuleEnd = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelWithLine)
};
