#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A root component that is laid out at one design size and drawn at a scale: the owner applies
    the scale as a transform and sizes its own window to the design size times the scale. */
class ScalableGUI : public juce::Component
{
public:
    ScalableGUI() = default;
    ~ScalableGUI() override;

    int designWidth = 600;
    int designHeight = 400;
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScalableGUI)
};
