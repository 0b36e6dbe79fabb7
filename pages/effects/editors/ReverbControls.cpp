/*
 * Feeds the reverb editor's two knobs: decay reads out its own value, while type takes a knob
 * position and a separate index that picks the name shown.
 */
#include "pages/effects/editors/ReverbControls.h"

#include "controls/NameTables.h"
#include "pages/effects/EffectNames.h"

ReverbControls::ReverbControls (int instanceIndex)
    : instance (instanceIndex)
    , typeKnob (addKnob ("Type", 100, 100, onTypeChange))
    , decayKnob (addKnob ("Decay", 40, 70, onDecayChange))
{
}

void ReverbControls::setType (float x, int value)
{
    typeKnob.setKnobValue (x);
    typeKnob.setReadoutText (quorlan::nameAt (quorlan::reverbTypeNames, value));
}

void ReverbControls::setDecay (float x)
{
    decayKnob.setValue (x);
}
