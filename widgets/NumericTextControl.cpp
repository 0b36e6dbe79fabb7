#include "widgets/NumericTextControl.h"

#include "widgets/ControlGestures.h"

NumericTextControl::NumericTextControl (juce::String format, int numColours,
                                        const juce::Colour* colours, int minimumValue,
                                        int maximumValue, int initialValue, juce::Font fontToUse,
                                        int offset)
    : GestureControl (std::move (format), numColours, colours, juce::Justification::centred,
                      std::move (fontToUse), offset)
    , minimum (minimumValue)
    , maximum (juce::jmax (minimumValue, maximumValue))
{
    value = initialValue;
    setInterceptsMouseClicks (true, true);
}

void NumericTextControl::changeByUser (int newValue)
{
    if (newValue == value)
        return;

    // Stored before the callback, so code in onChange that reads the value sees the new one.
    value = newValue;
    repaint();
    if (onChange)
        onChange (value);
}

juce::PopupMenu NumericTextControl::buildMenu() const
{
    juce::PopupMenu menu;
    for (int v = minimum; v <= maximum; ++v)
        menu.addItem (v - minimum + 1, formatValue (v), true, v == value);
    return menu;
}

void NumericTextControl::handleMenuResult (int result)
{
    if (result <= 0)
        return;

    // Reverses the id made in buildMenu: with minimum 24, id 3 gives 26. The 64-bit sum keeps a
    // large id from overflowing before the range check.
    const auto chosen = (juce::int64) minimum + result - 1;
    if (chosen <= maximum)
        changeByUser ((int) chosen);
}

void NumericTextControl::enabledMouseDown (const juce::MouseEvent&)
{
    if (popupOnClick)
        ControlGestures::showMenu (buildMenu(), *this,
                                   [this] (int result) { handleMenuResult (result); });
    else
        dragStartValue = value;
}

void NumericTextControl::enabledMouseDrag (const juce::MouseEvent& e)
{
    if (popupOnClick)
        return;

    changeByUser (
        juce::jlimit (minimum, maximum, ControlGestures::dragTarget (dragStartValue, e, 3)));
}

void NumericTextControl::enabledMouseWheelMove (const juce::MouseEvent&,
                                                const juce::MouseWheelDetails& wheel)
{
    if (const auto step = ControlGestures::wheelStep (wheel); step != 0)
        changeByUser (juce::jlimit (minimum, maximum, value + step));
}
