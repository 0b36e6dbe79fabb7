#pragma once

#include "controls/ControlBinder.h"
#include "controls/EnvelopeControls.h"

/** Binds an envelope panel to the envelope whose parameters begin with `prefix` ("AmpEnv",
    "FiltEnv", "Env3" to "Env6"): every control through `bind`, one line per parameter, and the
    track note to "Env Level Track Scaling" through `globalBind` (the binder of the "Global"
    section, or the same binder when it listens to the root). The graphic's shape is written
    parameter by parameter (attack, decay, sustain level, release), so only what a drag really
    changed is written and sent. Both binders must outlive the panel's callbacks. */
void bindEnvelopeControls (EnvelopeControls& panel, const juce::String& prefix, ControlBinder& bind,
                           ControlBinder& globalBind);
