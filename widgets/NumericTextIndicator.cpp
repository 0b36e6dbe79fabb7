/*
 * Holds an integer and paints it as text. paint() asks the virtual getDisplayText, so a subclass
 * can word the value differently and keep this painting. The base version uses formatValue, which
 * tries the labels first and the format second.
 */
#include "widgets/NumericTextIndicator.h"

NumericTextIndicator::NumericTextIndicator (juce::String format, int numColours,
                                            const juce::Colour* colours, int justificationFlags,
                                            juce::Font fontToUse, int offset)
    : SimpleTextIndicator (std::move (format), numColours, colours, justificationFlags,
                           std::move (fontToUse))
    , displayOffset (offset)
{
}

void NumericTextIndicator::setValue (int newValue)
{
    if (newValue == value)
        return;

    value = newValue;
    repaint();
}

void NumericTextIndicator::addValueLabel (int labelValue, juce::String labelText)
{
    valueLabels.push_back ({ labelValue, std::move (labelText) });
}

// The result points into the label vector, so a later addValueLabel can invalidate it; use it at
// once.
const NumericTextIndicator::ValueLabel* NumericTextIndicator::findValueLabel (int valueToFind) const
{
    for (const auto& label : valueLabels)
        if (label.value == valueToFind)
            return &label;
    return nullptr;
}

juce::String NumericTextIndicator::formatValue (int valueToShow) const
{
    // A label replaces the whole text. With format "%d" and offset 1, value 4 reads "5" unless a
    // label for 4 exists.
    if (const auto* label = findValueLabel (valueToShow))
        return label->text;

    // The format is the owner's own constant, never outside input.
    return juce::String::formatted (text, valueToShow + displayOffset);
}

juce::String NumericTextIndicator::getDisplayText() const
{
    return formatValue (value);
}

void NumericTextIndicator::paint (juce::Graphics& g)
{
    paintRoundedBox (g);
    applyTextColour (g);
    g.setFont (font);
    g.drawText (getDisplayText(), getLocalBounds(), juce::Justification (justification), true);
}
