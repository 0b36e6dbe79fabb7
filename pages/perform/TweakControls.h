#pragma once

#include "widgets/MultiTextControl.h"
#include "widgets/SimpleKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The eight tweak groups of the perform page: a target chooser, a knob and a value label each.
    Binds nothing itself: the page binds each group's chooser to its selector, writes the tree
    from the knob's callback and refreshes through the silent setters. */
class TweakControls : public juce::Component
{
public:
    struct TweakControlGroup : public juce::Component
    {
        explicit TweakControlGroup (const juce::String& title);
        void resized() override;

        MultiTextControl targetChooser;
        SimpleKnob knob{ 0.0, 1.0 };
        juce::Label valueLabel;
        const juce::String title;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TweakControlGroup)
    };

    static constexpr int numGroups = 8;

    TweakControls();

    /** The chooser of `group` shows choice `index`; no callback. */
    void setTweakTarget (int group, int index);
    /** The knob of `group` at `value` and its label showing the value with one decimal. */
    void setTweakValue (int group, float value);
    /** The knob of `group` at 0 and its label showing the group's title: a group that drives
        nothing shows no value. */
    void clearTweakValue (int group);
    /** The knob of `group` takes input and shows at full strength only while its choice drives
        a parameter; otherwise it is disabled and dimmed. */
    void setTweakActive (int group, bool active);

    TweakControlGroup& getGroup (int group) { return *groups[group]; }

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The group (0 to 7) and the knob's value (0 to 1). */
    std::function<void (int, float)> onTweakValueChange;

private:
    juce::OwnedArray<TweakControlGroup> groups;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TweakControls)
};
