/*
 * Ties a page's visibility to the button's toggle state through the state-change callback.
 */
#include "widgets/TabButton.h"

TabButton::TabButton (int radioGroupId, juce::String name, juce::Component* pageToShow)
    : ButtonBase (name)
    , page (pageToShow)
{
    setRadioGroupId (radioGroupId, juce::sendNotification);
    setClickingTogglesState (true);
    // Hover and press changes also run this; setting the same visibility again then has no effect.
    onStateChange = [this]
    {
        if (page != nullptr)
            page->setVisible (getToggleState());
    };
}

void TabButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (getToggleState())
        g.fillAll (fillColour);

    g.setColour (outlineColour);
    g.drawRect (getLocalBounds(), 1);
}
