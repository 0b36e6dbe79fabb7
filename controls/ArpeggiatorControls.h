#pragma once

#include "controls/ControlBinder.h"
#include "controls/SharedShapeTables.h"
#include "widgets/MultiTextControl.h"
#include "widgets/NumericTextControl.h"
#include "widgets/OwnedSpriteButton.h"
#include "widgets/SharedSpriteButton.h"
#include "widgets/SimpleKnob.h"
#include "widgets/SimpleTextIndicator.h"

#include <array>
#include <memory>

/** The effects page's arpeggiator panel, bound to the "FX" section: on and latch, length, gate
    time and swing, the eight-step pattern editor, rate sync, mode, octaves and the preset
    pattern. A tempo knob with its "BPM" caption is bound but kept hidden (the synthesizer's
    own tempo is shown elsewhere). The controls are public so the page and the tests can reach
    them; the panel owns them. */
class ArpeggiatorControls : public juce::Component
{
public:
    static constexpr int numSteps = 8;
    static constexpr int numSyncRates = 19;
    static constexpr int numModes = 7;

    /** The mode chooser's texts, index = "Arpeggiator Mode". */
    static const char* const modeNames[numModes];

    /** `fxTree` is the "FX" section (the panel keeps a reference and listens to it). */
    explicit ArpeggiatorControls (juce::ValueTree fxTree);
    ~ArpeggiatorControls() override;

    /** What the panel shows and edits, for owners that account for every parameter. */
    const ControlBinder& getBinder() const noexcept { return bind; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::SharedResourcePointer<SharedShapeTables> sharedTables;

public:
    SimpleTextIndicator onCaption, latchCaption;
    SharedSpriteButton onButton, latchButton;
    NumericTextControl length;
    SimpleTextIndicator tempoCaption, gateTimeCaption, swingCaption;
    SimpleKnob tempoKnob, gateTimeKnob, swingKnob;
    std::array<std::unique_ptr<OwnedSpriteButton>, numSteps> steps;
    SimpleTextIndicator syncCaption, modeCaption, octaveCaption, patternCaption;
    MultiTextControl sync, mode;
    NumericTextControl octaves, pattern;

private:
    ControlBinder bind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArpeggiatorControls)
};
