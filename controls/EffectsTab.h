#pragma once

#include "controls/ControlBinder.h"
#include "controls/MainTabsBase.h"

#include <array>

/** The effects page's tab: a lamp per effect slot that holds an effect, and lamps for the
    arpeggiator, the vocoder and vocal tune while they are on. */
class EffectsTab : public MainTabsBase
{
public:
    static constexpr int numSlots = 5;

    /** `tree` is the "FX" section or the root that holds it. */
    EffectsTab (juce::Component& page, juce::ValueTree tree);
    ~EffectsTab() override;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void resized() override;

    SimpleTextIndicator& getCaption() noexcept { return caption; }
    SimpleTextIndicator& getSlotLamp (int slot) { return *slotLamps[(size_t) slot]; }
    SimpleTextIndicator& getArpLamp() noexcept { return arp; }
    SimpleTextIndicator& getVocoderLamp() noexcept { return vocoder; }
    SimpleTextIndicator& getVocalTuneLamp() noexcept { return vocalTune; }

private:
    SimpleTextIndicator caption;
    std::array<std::unique_ptr<SimpleTextIndicator>, numSlots> slotLamps;
    SimpleTextIndicator arp, vocoder, vocalTune;
    juce::ValueTree fx;
    ControlBinder bind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsTab)
};
