#pragma once

#include "controls/ControlBinder.h"
#include "controls/MainTabsBase.h"

#include <array>

/** The perform page's tab: a lamp per tweak knob that drives a parameter and a lamp per
    animate button that an envelope or a modulation slot uses. Listens to the whole patch tree,
    since the animate buttons are chosen in three sections. */
class PerformTab : public MainTabsBase
{
public:
    static constexpr int numLamps = 8;

    /** `root` is the patch tree's root ("Project"). */
    PerformTab (juce::Component& page, juce::ValueTree root);
    ~PerformTab() override;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void resized() override;

    SimpleTextIndicator& getCaption() noexcept { return caption; }
    SimpleTextIndicator& getTweakCaption() noexcept { return tweakCaption; }
    SimpleTextIndicator& getAnimateCaption() noexcept { return animateCaption; }
    SimpleTextIndicator& getTweakLamp (int i) { return *tweakLamps[(size_t) i]; }
    SimpleTextIndicator& getAnimateLamp (int i) { return *animateLamps[(size_t) i]; }

private:
    void updateTweakLamps();
    void updateAnimateLamps();

    SimpleTextIndicator caption, tweakCaption, animateCaption;
    std::array<std::unique_ptr<SimpleTextIndicator>, numLamps> tweakLamps, animateLamps;
    juce::ValueTree project, perform;
    ControlBinder bind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformTab)
};
