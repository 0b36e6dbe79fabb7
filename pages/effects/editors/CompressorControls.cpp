/*
 * Builds the compressor's six knobs and shows incoming values on them. Five setters let the knob
 * print its own position; the ratio's read-out is worked out here from a separate integer.
 */
#include "pages/effects/editors/CompressorControls.h"

#include "controls/NameTables.h"
#include "pages/effects/EffectNames.h"

CompressorControls::CompressorControls (int instanceIndex)
    : instance (instanceIndex)
    , ratioKnob (addKnob ("Ratio", 50, 80, onRatioChange))
    , thresholdKnob (addKnob ("Threshold", 40, 70, onThresholdChange))
    , attackKnob (addKnob ("Attack", 40, 70, onAttackChange))
    , releaseKnob (addKnob ("Release", 40, 70, onReleaseChange))
    , holdKnob (addKnob ("Hold", 40, 70, onHoldChange))
    , autoGainKnob (addKnob ("Auto-Gain", 40, 70, onAutoGainChange))
{
}

void CompressorControls::setRatio (float x, int value)
{
    ratioKnob.setKnobValue (x);
    // The integer counts tenths above 1:1, so 0 reads "1.0:1" and 35 reads "4.5:1" (35 / 10.0 +
    // 1.0).
    ratioKnob.setReadoutText (juce::String (value / 10.0 + 1.0, 1) + ":1");
}

void CompressorControls::setThreshold (float x)
{
    thresholdKnob.setValue (x);
}

void CompressorControls::setAttack (float x)
{
    attackKnob.setValue (x);
}

void CompressorControls::setRelease (float x)
{
    releaseKnob.setValue (x);
}

void CompressorControls::setHold (float x)
{
    holdKnob.setValue (x);
}

void CompressorControls::setAutoGain (float x)
{
    autoGainKnob.setValue (x);
}
