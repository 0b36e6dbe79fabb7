#pragma once

#include "controls/ControlBinder.h"
#include "controls/MainPagesBase.h"
#include "pages/perform/AnimateControls.h"
#include "pages/perform/TweakControls.h"

#include <array>

/** The perform page: eight tweak knobs, each driving the parameter its selector picks wherever
    it lives in the patch, and eight animate buttons with their envelope and modulation-slot
    lamps. Listens to the whole patch tree. */
class PerformPage : public MainPagesBase
{
public:
    explicit PerformPage (juce::ValueTree projectTree);
    ~PerformPage() override;

    void resized() override;

    TweakControls& getTweakControls() { return tweakControls; }
    AnimateControls& getAnimateControls() { return animateControls; }

private:
    void bindTouchButtons();
    void bindTweakSelectors();
    void bindAnimateIndicators();

    /** Shows the value of a changed property on every tweak group whose target it is. */
    void updateTweakTargets (juce::ValueTree& tree, const juce::Identifier& property);
    /** Shows group `group`'s current target value, or nothing when it drives nothing. */
    void showTweakTarget (int group);
    void updateAnimateIndicators();

    juce::Identifier getTweakTarget (int group) const;

    TweakControls tweakControls;
    AnimateControls animateControls;
    juce::ValueTree perform, project;
    // Each group's target as its selector last showed it: every change of the patch is matched
    // against all eight, so they are not worked out from the selectors again each time.
    std::array<juce::Identifier, TweakControls::numGroups> shownTargets;
    ControlBinder bind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformPage)
};
