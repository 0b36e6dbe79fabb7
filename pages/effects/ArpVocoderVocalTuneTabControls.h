#pragma once

#include "widgets/GestureControl.h"
#include "widgets/SimpleTextIndicator.h"

#include <functional>

/** The three text tabs above the effects page's lower panels. It only reports the user's
    choice; the page shows the matching panel. */
class ArpVocoderVocalTuneTabControls : public GestureControl<juce::Component>
{
public:
    static constexpr int numTabs = 3;

    ArpVocoderVocalTuneTabControls();

    int getSelectedTab() const noexcept { return selectedTab; }
    /** Selects `tab` without calling back (ignored outside 0..2). */
    void setSelectedTab (int tab);
    const SimpleTextIndicator& getCaption (int tab) const { return *captions[tab]; }

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The newly chosen tab: 0 arpeggiator, 1 vocoder, 2 vocal tune. */
    std::function<void (int)> onTabChanged;

protected:
    void enabledMouseDown (const juce::MouseEvent&) override;

private:
    juce::OwnedArray<SimpleTextIndicator> captions;
    int selectedTab = 0;
    juce::Rectangle<int> tabs[numTabs];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpVocoderVocalTuneTabControls)
};
