#pragma once

#include "widgets/FittedTextIndicator.h"
#include "widgets/GestureControl.h"
#include "widgets/SpriteIndicator.h"

#include <functional>

/** The eight animate buttons of the perform page, each with an "Env Trigger" lamp above it and
    an "In Mod Slot" lamp below it. Binds nothing itself: the page writes the touch parameters
    from onTouch and refreshes through the silent setters. */
class AnimateControls : public juce::Component
{
public:
    /** Frames: 0 not assigned, 1 touched, 2 assigned (an envelope or a modulation slot uses it). */
    class AnimateButton : public GestureControl<SpriteIndicator>
    {
    public:
        /** Button `number` (1 to 8) on its own animate strip. */
        explicit AnimateButton (int number);

        std::function<void()> onPress;
        std::function<void()> onRelease;
        bool usedByEnvelope = false;
        bool usedByModSlot = false;

    protected:
        void enabledMouseDown (const juce::MouseEvent&) override;
        void enabledMouseUp (const juce::MouseEvent&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimateButton)
    };

    static constexpr int numColumns = 8;

    AnimateControls();

    void setTouched (int column, bool touched);
    void setEnvTriggerUsed (int column, bool used);
    void setModSlotUsed (int column, bool used);

    AnimateButton& getButton (int column) { return *buttons[column]; }
    FittedTextIndicator& getEnvTriggerLamp (int column) { return *envTriggerLamps[column]; }
    FittedTextIndicator& getModSlotLamp (int column) { return *modSlotLamps[column]; }

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The column (0 to 7) and whether its button went down (true) or up (false). */
    std::function<void (int, bool)> onTouch;

private:
    void showAssignment (int column);

    juce::OwnedArray<FittedTextIndicator> envTriggerLamps;
    juce::OwnedArray<AnimateButton> buttons;
    juce::OwnedArray<FittedTextIndicator> modSlotLamps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimateControls)
};
