/*
 * Builds the delay's six knobs and shows incoming values on them. Sync time and ratio show a name
 * looked up by index; the others print their position with one decimal.
 */
#include "pages/effects/editors/DelayControls.h"

#include "controls/NameTables.h"
#include "pages/effects/EffectNames.h"

// The last number is the column width: Time starts at x = 6 and is 70 wide, so after one free
// column Sync Time starts at 77.
DelayControls::DelayControls (int instanceIndex)
    : instance (instanceIndex)
    , timeKnob (addKnob ("Time", 40, 70, onTimeChange))
    , syncTimeKnob (addKnob ("Sync Time", 100, 100, onSyncTimeChange))
    , feedbackKnob (addKnob ("Feedback", 40, 70, onFeedbackChange))
    , ratioKnob (addKnob ("L/R Ratio", 60, 100, onRatioChange))
    , widthKnob (addKnob ("Width", 40, 70, onWidthChange))
    , slewRateKnob (addKnob ("Slew Rate", 40, 70, onSlewRateChange))
{
}

void DelayControls::setTime (float x)
{
    timeKnob.setValue (x);
}

void DelayControls::setSyncTime (float x, int value)
{
    // setValue would overwrite the name with a number, so position and text are set separately.
    syncTimeKnob.setKnobValue (x);
    syncTimeKnob.setReadoutText (quorlan::nameAt (quorlan::syncRateNames, value));
}

void DelayControls::setFeedback (float x)
{
    feedbackKnob.setValue (x);
}

void DelayControls::setRatio (float x, int value)
{
    ratioKnob.setKnobValue (x);
    ratioKnob.setReadoutText (quorlan::nameAt (quorlan::delayRatioNames, value));
}

void DelayControls::setWidth (float x)
{
    widthKnob.setValue (x);
}

void DelayControls::setSlewRate (float x)
{
    slewRateKnob.setValue (x);
}
