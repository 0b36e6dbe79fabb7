#pragma once

#include "controls/SharedShapeTables.h"
#include "widgets/MultiTextControl.h"
#include "widgets/SimpleKnob.h"

#include <functional>
#include <vector>

/** One of the five effect slots: its type chooser and its Amount knob, drawn as a button that
    the routing controls select. Two slots never hold the same effect: the chooser's menu greys
    out and its wheel skips the types other slots hold ("BYPASS" is always there). */
class EffectSlotControls : public juce::Button
{
public:
    /** The type chooser, whose wheel passes over the types in use elsewhere. */
    class EffectChooser : public MultiTextControl
    {
    public:
        explicit EffectChooser (EffectSlotControls& owner);

    protected:
        void enabledMouseWheelMove (const juce::MouseEvent&,
                                    const juce::MouseWheelDetails&) override;

    private:
        EffectSlotControls& owner;
    };

    explicit EffectSlotControls (int slotIndex);

    void setLevel (float level);
    /** The chooser shows `type` (ignored outside 0..14); no callback. */
    void setEffect (int type);
    void addUsedEffect (int type);
    void clearUsedEffects();
    /** Whether another slot holds `type`: never for "BYPASS" or this slot's own type. */
    bool isUsedElsewhere (int type) const;
    void fillEffectMenu (juce::PopupMenu& menu, int currentType) const;

    bool hasAnEffect() const noexcept { return hasEffect; }
    SimpleKnob& getAmountKnob() noexcept { return amountKnob; }
    EffectChooser& getChooser() noexcept { return chooser; }

    void paintButton (juce::Graphics&, bool, bool) override;
    void resized() override;

    std::function<void (float)> onLevelChanged;
    std::function<void (int)> onEffectChanged;

private:
    void showHasEffect (bool shouldHaveEffect);

    SimpleKnob amountKnob{ 0.0, 1.0 };
    EffectChooser chooser;
    std::vector<int> usedEffects;
    const int slotIndex;
    bool hasEffect = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectSlotControls)
};
