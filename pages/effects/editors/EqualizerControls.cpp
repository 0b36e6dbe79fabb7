/*
 * Builds the equalizer's knobs, three levels followed by three frequencies, and shows incoming
 * values on them.
 */
#include "pages/effects/editors/EqualizerControls.h"

// With six equal columns of 70, one free column after each knob and 6 pixels at the left, knob i
// starts at 6 + 71 * i: Bass Freq (i = 3) at 219.
EqualizerControls::EqualizerControls()
    : bassLevelKnob (addKnob ("Bass Level", 40, 70, onBassLevelChange))
    , midLevelKnob (addKnob ("Mid Level", 40, 70, onMidLevelChange))
    , trebleLevelKnob (addKnob ("Treble Level", 40, 70, onTrebleLevelChange))
    , bassFreqKnob (addKnob ("Bass Freq", 40, 70, onBassFreqChange))
    , midFreqKnob (addKnob ("Mid Freq", 40, 70, onMidFreqChange))
    , trebleFreqKnob (addKnob ("Treble Freq", 40, 70, onTrebleFreqChange))
{
}

void EqualizerControls::setBassLevel (float x)
{
    bassLevelKnob.setValue (x);
}

void EqualizerControls::setMidLevel (float x)
{
    midLevelKnob.setValue (x);
}

void EqualizerControls::setTrebleLevel (float x)
{
    trebleLevelKnob.setValue (x);
}

void EqualizerControls::setBassFreq (float x)
{
    bassFreqKnob.setValue (x);
}

void EqualizerControls::setMidFreq (float x)
{
    midFreqKnob.setValue (x);
}

void EqualizerControls::setTrebleFreq (float x)
{
    trebleFreqKnob.setValue (x);
}
