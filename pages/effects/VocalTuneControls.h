#pragma once

#include "controls/ControlBinder.h"
#include "widgets/MultiTextControl.h"
#include "widgets/SimpleKnob.h"
#include "widgets/SimpleTextIndicator.h"

/** The vocal-tune panel of the effects page, bound to the "FX" section. Its gate knobs edit the
    vocoder's gate, as the synthesizer has one gate for both. */
class VocalTuneControls : public juce::Component
{
public:
    /** Speed (the large knob) first, then the row from Level to Release. */
    static constexpr int numKnobs = 9;

    explicit VocalTuneControls (juce::ValueTree fxTree);

    SimpleKnob& getKnob (int index) { return *knobs[index]; }

    /** What the panel shows and edits, for owners that account for every parameter. */
    const ControlBinder& getBinder() const noexcept { return bind; }

    void paint (juce::Graphics&) override;
    void resized() override;

    MultiTextControl modeChooser, scaleChooser, keyChooser, insertChooser;

private:
    juce::OwnedArray<SimpleKnob> knobs;
    juce::OwnedArray<SimpleTextIndicator> knobCaptions;
    SimpleTextIndicator vibratoCaption, gateCaption;
    SimpleTextIndicator modeCaption, scaleCaption, keyCaption, insertCaption;
    ControlBinder bind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VocalTuneControls)
};

/** The long texts of the vocal-tune choices' menus (id = index + 1, the current one ticked). */
void fillVocalTuneModeMenu (juce::PopupMenu& menu, int current);
void fillVocalTuneScaleMenu (juce::PopupMenu& menu, int current);
void fillVocalTuneInsertMenu (juce::PopupMenu& menu, int current);
