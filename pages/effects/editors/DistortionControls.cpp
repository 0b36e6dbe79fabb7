/*
 * Builds the distortion's two knobs, the first showing a type name looked up by index.
 */
#include "pages/effects/editors/DistortionControls.h"

#include "controls/NameTables.h"
#include "pages/effects/EffectNames.h"

DistortionControls::DistortionControls (int instanceIndex)
    : instance (instanceIndex)
    , typeKnob (addKnob ("Type", 100, 100, onTypeChange))
    , compensationKnob (addKnob ("Compensation", 40, 70, onCompensationChange))
{
}

void DistortionControls::setType (float x, int value)
{
    // The position comes from x and the name from value; neither is derived from the other here.
    typeKnob.setKnobValue (x);
    typeKnob.setReadoutText (quorlan::nameAt (quorlan::distortionTypeNames, value));
}

void DistortionControls::setCompensation (float x)
{
    compensationKnob.setValue (x);
}
