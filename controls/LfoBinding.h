#pragma once

#include "controls/ControlBinder.h"
#include "controls/LfoControls.h"

/** Ties an LFO panel to LFO `lfo` (1 to 3): every control to its "Lfo<n> ..." parameter. */
void bindLfo (LfoControls& panel, int lfo, ControlBinder& bind);
