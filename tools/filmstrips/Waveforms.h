#pragma once

#include <juce_core/juce_core.h>

/** The single-cycle shapes that the oscillator film strip pictures, one per waveform value.
    They only have to look like their names; they are not the synthesizer's wave data. */
namespace Waveforms
{
constexpr int numOscillatorWaveforms = 72;
constexpr int firstWavetable = 34;
constexpr int numWavetables = 36;
constexpr int audioInLeft = 70;
constexpr int audioInRight = 71;

/** One cycle of waveform `index` (0..69) at phase 0..1, scaled so that its peak is 1. */
float valueAt (int index, float phase);
} // namespace Waveforms
