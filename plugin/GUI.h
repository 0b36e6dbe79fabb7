#pragma once

#include "plugin/ScalableGUI.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

/** The root component of the editor window, laid out at 1067 x 600. */
class GUI : public ScalableGUI
{
public:
    /** Keeps a reference to the root of the patch tree. */
    explicit GUI (juce::ValueTree projectTree);
    ~GUI() override;

    void paint (juce::Graphics& g) override;

    /** Steps the synthesizer to the next (true) or previous (false) patch; empty until the
        owner connects it. */
    std::function<void (bool up)> onPatchStep;

private:
    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUI)
};
