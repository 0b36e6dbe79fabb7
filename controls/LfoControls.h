#pragma once

#include "controls/LfoWaveformControl.h"
#include "controls/SharedShapeTables.h"
#include "widgets/MultiTextControl.h"
#include "widgets/PhaseAngleTextControl.h"
#include "widgets/SharedSpriteButton.h"
#include "widgets/SimpleKnob.h"
#include "widgets/SimpleTextIndicator.h"
#include "widgets/SpriteControl.h"

#include <functional>

/** The panel that edits one LFO: a picture and a film-strip chooser of its waveform, rate, slew
    and delay knobs, common, one-shot and key-sync buttons, and choosers for rate sync, delay
    sync, phase, delay trigger and fade type.

    It binds nothing: every user change goes out through one callback, and the owner refreshes
    the panel through one silent setter per control. One panel serves all three LFOs; only the
    phase control's window comes from their (shared) phase offset definition. A choice in the
   picture's menu or in the chooser reaches the other of the two only through the owner's
   setWaveform, and the picture follows the rate knob only through setRate. */
class LfoControls : public juce::Component
{
public:
    /** `unipolar` only changes the painted title. */
    LfoControls (juce::String title, bool unipolar);

    std::function<void (int)> onWaveformChange;
    std::function<void (float)> onRateChange;
    std::function<void (float)> onSlewRateChange;
    std::function<void (float)> onDelayChange;
    std::function<void (bool)> onCommonChange;
    std::function<void (bool)> onOneShotChange;
    std::function<void (bool)> onKeySyncChange;
    std::function<void (int)> onRateSyncChange;
    std::function<void (int)> onDelaySyncChange;
    std::function<void (int)> onPhaseOffsetChange;
    std::function<void (int)> onDelayTriggerChange;
    std::function<void (int)> onFadeTypeChange;

    void setWaveform (int index);
    void setRate (float value);
    void setSlewRate (float value);
    void setDelay (float value);
    void setRateSync (int index);
    void setDelaySync (int index);
    void setPhaseOffset (int value);
    void setDelayTrigger (int index);
    void setFadeType (int index);
    void setCommon (bool isOn);
    void setOneShot (bool isOn);
    void setKeySync (bool isOn);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /** The LFO phase offset in steps of three degrees. Unlike an oscillator's start phase it has
        no free-running setting, so every value it can take reads as degrees. */
    class PhaseOffsetControl : public PhaseAngleTextControl
    {
    public:
        using PhaseAngleTextControl::PhaseAngleTextControl;
        juce::String getDisplayText() const override;
    };

    juce::SharedResourcePointer<SharedShapeTables> sharedTables;
    juce::String title;
    bool unipolar;

    LfoWaveformControl waveformDisplay;
    SpriteControl waveformSelector;

    SimpleKnob rateKnob{ 0.0, 1.0 }, slewKnob{ 0.0, 1.0 }, delayKnob{ 0.0, 1.0 };
    SimpleTextIndicator rateCaption, slewCaption, delayCaption;

    SharedSpriteButton commonButton, oneShotButton, keySyncButton;
    SimpleTextIndicator commonCaption, oneShotCaption, keySyncCaption;

    MultiTextControl rateSyncChooser, delaySyncChooser;
    SimpleTextIndicator rateSyncCaption, delaySyncCaption;

    PhaseOffsetControl phase;
    SimpleTextIndicator phaseCaption;

    MultiTextControl delayTriggerChooser;
    SimpleTextIndicator delayTriggerCaption;

    MultiTextControl fadeTypeChooser;
    SimpleTextIndicator fadeTypeCaption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoControls)
};

class ControlBinder;

/** Ties an LFO panel to LFO `lfo` (1 to 3): every control to its "Lfo<n> ..." parameter. */
void bindLfo (LfoControls& panel, int lfo, ControlBinder& bind);
