#pragma once

#include "controls/ControlBinder.h"
#include "controls/EnvelopeControls.h"

/** Ties an envelope panel to the envelope whose parameters start with `prefix` ("AmpEnv",
    "FiltEnv", "Env3" to "Env6"): `envelope` writes and shows them, `trackNote` the one track note
    that all envelopes share ("Env Level Track Scaling"). An owner that listens to the whole patch
    passes its one binder twice. The panel's envelope index picks its knob's parameter: velocity
    for the amp and filter envelopes, delay for the others. */
void bindEnvelope (EnvelopeControls& panel, const juce::String& prefix, ControlBinder& envelope,
                   ControlBinder& trackNote);
