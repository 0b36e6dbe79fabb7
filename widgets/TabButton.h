#pragma once

#include "widgets/ButtonBase.h"

/** A toggle of a radio group that shows its page while it is on and hides it while off, so
    selecting one tab of the group swaps the visible page. */
class TabButton : public ButtonBase
{
public:
    /** Does not take ownership of `page`, which may be null. */
    TabButton (int radioGroupId, juce::String name, juce::Component* page);

    juce::Component* getPage() const noexcept { return page; }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

protected:
    juce::Component* page = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabButton)
};
