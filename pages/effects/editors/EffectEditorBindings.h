#pragma once

#include "controls/ControlBinder.h"
#include "pages/effects/PanControls.h"
#include "pages/effects/editors/ChorusPhaserControls.h"
#include "pages/effects/editors/CompressorControls.h"
#include "pages/effects/editors/DelayControls.h"
#include "pages/effects/editors/DistortionControls.h"
#include "pages/effects/editors/EqualizerControls.h"
#include "pages/effects/editors/GatorControls.h"
#include "pages/effects/editors/ReverbControls.h"

// The names of the effect instances' parameters ("Phaser/Chorus2 Rate" is instance 1, key 1 of
// the chorus/phaser suffixes), and the bindings of each effect editor to the "FX" section: the
// editors know no parameter, their owner binds them here in one call each.

juce::Identifier chorusPhaserParameterName (int instance, int key);
juce::Identifier compressorParameterName (int instance, int key);
juce::Identifier delayParameterName (int instance, int key);
juce::Identifier distortionParameterName (int instance, int key);
juce::Identifier reverbParameterName (int instance, int key);
/** "Gator Level L1" ... "Gator Level L16" for cells 0 to 15, "Gator Level R1" ... for 16 to 31. */
juce::Identifier gatorLevelParameterName (int cell);

void bindEffectEditor (ControlBinder& bind, ChorusPhaserControls& editor);
void bindEffectEditor (ControlBinder& bind, CompressorControls& editor);
void bindEffectEditor (ControlBinder& bind, DelayControls& editor);
void bindEffectEditor (ControlBinder& bind, DistortionControls& editor);
void bindEffectEditor (ControlBinder& bind, ReverbControls& editor);
void bindEffectEditor (ControlBinder& bind, EqualizerControls& editor);
void bindEffectEditor (ControlBinder& bind, GatorControls& editor);
void bindEffectEditor (ControlBinder& bind, PanControls& editor);
