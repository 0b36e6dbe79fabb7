#pragma once

#include "controls/SharedShapeTables.h"
#include "pages/effects/EffectSlotControls.h"
#include "widgets/SharedSpriteButton.h"
#include "widgets/SimpleKnob.h"

#include <functional>

/** The five effect slots, the eight ways of chaining them, the feedback and dry/wet knobs and
    the diagram of the chosen chain. Binds nothing itself; its setters never call back. */
class EffectRoutingControls : public juce::Component
{
public:
    EffectRoutingControls();

    /** Routing button `routing` on (ignored outside 0..7); no callback. */
    void setRouting (int routing);
    int getRouting() const noexcept { return currentRouting; }
    /** Slot `slot` drawn selected, the others not (ignored outside 0..4); no callback. */
    void selectSlot (int slot);
    void setSlotEffect (int slot, int type);
    void setSlotLevel (int slot, float level);
    void setFeedback (float x);
    void setDryWet (float x);
    void addUsedEffect (int type);
    void clearUsedEffects();

    EffectSlotControls& getSlot (int slot) { return *slots[slot]; }
    juce::Button& getRoutingButton (int routing) { return *routingButtons[routing]; }
    SimpleKnob& getFeedbackKnob() noexcept { return feedbackKnob; }
    SimpleKnob& getDryWetKnob() noexcept { return dryWetKnob; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void paintRoutingDiagram (juce::Graphics&);

    std::function<void (int)> onSlotSelected;
    std::function<void (int, int)> onSlotEffectChanged;
    std::function<void (int, float)> onSlotLevelChanged;
    std::function<void (float)> onFeedbackChanged;
    std::function<void (float)> onDryWetChanged;
    std::function<void (int)> onRoutingChanged;

private:
    /** The knob captions, the feedback disc and the input and output names. */
    void paintRoutingCaptions (juce::Graphics&, juce::Rectangle<int> diagramArea);

    juce::SharedResourcePointer<SharedShapeTables> shapes;
    SpriteImage routingStrip;
    juce::OwnedArray<SharedSpriteButton> routingButtons;
    juce::OwnedArray<EffectSlotControls> slots;
    SimpleKnob feedbackKnob{ 0.0, 1.0 }, dryWetKnob{ 0.0, 1.0 };
    int currentRouting = -1;
    juce::Rectangle<int> feedbackKnobBounds, dryWetKnobBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectRoutingControls)
};
