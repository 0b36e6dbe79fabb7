#pragma once

#include "widgets/FittedTextIndicator.h"
#include "widgets/IconComponent.h"
#include "widgets/NumericTextControl.h"
#include "widgets/SimpleKnob.h"
#include "widgets/SpriteControl.h"

#include <array>
#include <functional>
#include <memory>

/** Fills the waveform selector's menu: every waveform by name (id = frame + 1), the current
    one ticked. */
void fillOscillatorWaveformMenu (juce::PopupMenu& menu, int current);

/** One oscillator: its waveform picture and menu, seven knobs (pulse width or wave-table index,
    wave-table interpolation, hard sync, virtual sync, detune cents, density detune, density),
    and the semitone and pitch-wheel read-outs.

    It binds nothing: every user change goes out through one callback member, and the owner
    refreshes the group through the setters, none of which calls back. */
class OscillatorControls : public juce::Component
{
public:
    /** `index` 0, 1 or 2: the oscillator's tint, the hue of its waveform pictures and its title
        number. */
    explicit OscillatorControls (int index);

    std::function<void (int)> onWaveformChange;
    std::function<void (float)> onPulseWidthChange;
    std::function<void (float)> onWavetableInterpolationChange;
    std::function<void (float)> onSyncDepthChange;
    std::function<void (float)> onBandWidthChange;
    std::function<void (float)> onCentsChange;
    std::function<void (float)> onDensityDetuneChange;
    std::function<void (float)> onDensityChange;
    std::function<void (int)> onBendRangeChange;
    std::function<void (int)> onSemitoneChange;

    void setWaveform (int frame);
    void setPulseWidth (float value);
    void setWavetableInterpolation (float value);
    void setSyncDepth (float value);
    void setBandWidth (float value);
    void setCents (float value);
    void setDensityDetune (float value);
    void setDensity (float value);
    void setBendRange (int semitones);
    void setSemitone (int semitones);

    /** The knobs from left to right, top row first. */
    enum Knob
    {
        pulseWidthKnob = 0,
        wavetableInterpolationKnob,
        hardKnob,
        virtualSyncKnob,
        centsKnob,
        densityDetuneKnob,
        densityKnob,
        numKnobs
    };

    int getIndex() const noexcept { return index; }

    // The children, for the owner's tests and layout checks.
    SimpleKnob& getKnob (int knob) { return *knobs[(size_t) knob]; }
    FittedTextIndicator& getKnobCaption (int knob) { return *knobCaptions[(size_t) knob]; }
    SpriteControl& getWaveformSelector() noexcept { return waveformSelector; }
    NumericTextControl& getSemitoneControl() noexcept { return semitone; }
    NumericTextControl& getPitchWheelControl() noexcept { return pitchWheel; }
    FittedTextIndicator& getSemitoneCaption() noexcept { return semitoneCaption; }
    FittedTextIndicator& getPitchWheelCaption() noexcept { return pitchWheelCaption; }
    quorlan::IconComponent& getBackground() noexcept { return *background; }
    juce::Rectangle<int> getWaveformBox() const noexcept { return waveformBox; }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    void connectCallbacks();

    int index;
    std::array<std::unique_ptr<SimpleKnob>, numKnobs> knobs;
    std::unique_ptr<quorlan::IconComponent> background;
    SpriteControl waveformSelector;
    std::array<std::unique_ptr<FittedTextIndicator>, numKnobs> knobCaptions;
    NumericTextControl semitone;
    NumericTextControl pitchWheel;
    FittedTextIndicator semitoneCaption;
    FittedTextIndicator pitchWheelCaption;
    juce::Rectangle<int> waveformBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscillatorControls)
};
