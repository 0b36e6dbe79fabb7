#include "widgets/MultiTextControl.h"

#include "widgets/ControlGestures.h"

MultiTextControl::MultiTextControl (int numTexts, const char* const* textList, int numColours,
                                    const juce::Colour* colours, int justificationFlags,
                                    juce::Font fontToUse, bool showPopupOnClick)
    : GestureControl (numTexts, textList, numColours, colours, justificationFlags,
                      std::move (fontToUse))
    , popupOnClick (showPopupOnClick)
{
    setInterceptsMouseClicks (true, true);
}

bool MultiTextControl::setIndex (int newIndex, bool notify)
{
    if (!MultiTextIndicator::setIndex (newIndex))
        return false;

    if (notify && onChange)
        onChange (index);
    return true;
}

void MultiTextControl::changeByUser (int newIndex)
{
    // Targets outside the list are dropped, not clamped: with 4 texts and index 2, a request for 5
    // leaves 2 in place.
    if (!juce::isPositiveAndBelow (newIndex, texts.size()) || newIndex == index)
        return;

    storeIndex (newIndex);
    if (onChange)
        onChange (index);
}

juce::PopupMenu MultiTextControl::buildMenu() const
{
    juce::PopupMenu menu;
    if (popupOnClick)
    {
        // Ids start at 1 because a pop-up menu returns 0 when it is dismissed.
        for (int i = 0; i < texts.size(); ++i)
            menu.addItem (i + 1, texts[i], true, i == index);
    }
    else if (menuBuilder)
    {
        menuBuilder (menu, index);
    }
    return menu;
}

void MultiTextControl::handleMenuResult (int result)
{
    // Undoes the + 1 of the menu ids, so id 3 selects index 2. Menus filled by menuBuilder come
    // through here too and need the same numbering.
    if (result > 0)
        changeByUser (result - 1);
}

juce::String MultiTextControl::getDisplayText() const
{
    auto shown = getCurrentText();
    if (formatDisplayText)
        formatDisplayText (shown);
    return shown;
}

void MultiTextControl::paint (juce::Graphics& g)
{
    paintRoundedBox (g);
    applyTextColour (g);
    g.setFont (font);
    g.drawText (getDisplayText(), getLocalBounds().reduced (4, 0),
                juce::Justification (justification), true);
}

void MultiTextControl::enabledMouseDown (const juce::MouseEvent&)
{
    if (hasMenu())
        ControlGestures::showMenu (buildMenu(), *this,
                                   [this] (int result) { handleMenuResult (result); });
    else
        dragStartIndex = index;
}

void MultiTextControl::enabledMouseDrag (const juce::MouseEvent& e)
{
    if (hasMenu())
        return;

    changeByUser (ControlGestures::dragTarget (dragStartIndex, e, 6));
}

void MultiTextControl::enabledMouseWheelMove (const juce::MouseEvent&,
                                              const juce::MouseWheelDetails& wheel)
{
    if (const auto step = ControlGestures::wheelStep (wheel); step != 0)
        changeByUser (index + step);
}
