/*
 * Sets up the six knobs of the chorus and phaser editor with a change callback for each, and
 * setters that put values on them. Mode and Rate Sync take the knob position and the chosen value
 * separately, as their readouts show a name.
 */
#include "pages/effects/editors/ChorusPhaserControls.h"

#include "controls/NameTables.h"
#include "pages/effects/EffectNames.h"

ChorusPhaserControls::ChorusPhaserControls (int instanceIndex)
    : instance (instanceIndex)
    , modeKnob (addKnob ("Mode", 100, 100, onModeChange))
    , rateKnob (addKnob ("Rate", 40, 70, onRateChange))
    , rateSyncKnob (addKnob ("Rate Sync", 100, 100, onRateSyncChange))
    , feedbackKnob (addKnob ("Feedback", 40, 70, onFeedbackChange))
    , modDepthKnob (addKnob ("Mod Depth", 40, 70, onModDepthChange))
    , delayKnob (addKnob ("Delay", 40, 70, onDelayChange))
{
}

void ChorusPhaserControls::setMode (float x, int value)
{
    modeKnob.setKnobValue (x);
    // A value of 0 or less reads "Phaser", 1 or more "Chorus".
    modeKnob.setReadoutText (value > 0 ? "Chorus" : "Phaser");
}

void ChorusPhaserControls::setRate (float x)
{
    rateKnob.setValue (x);
}

void ChorusPhaserControls::setRateSync (float x, int value)
{
    rateSyncKnob.setKnobValue (x);
    // Here value is an index into the names that the pan section's sync-rate chooser also uses.
    rateSyncKnob.setReadoutText (quorlan::nameAt (quorlan::syncRateNames, value));
}

void ChorusPhaserControls::setFeedback (float x)
{
    feedbackKnob.setValue (x);
}

void ChorusPhaserControls::setModDepth (float x)
{
    modDepthKnob.setValue (x);
}

void ChorusPhaserControls::setDelay (float x)
{
    delayKnob.setValue (x);
}
