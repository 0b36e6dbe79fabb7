#pragma once

#include <iterator>

// The names that the oscillators page shows, each table indexed by the value of its parameter.
// A reader picks a name only through quorlan::nameAt, which checks the index against the size.

namespace quorlan
{
/** "Noise Type". */
inline constexpr const char* noiseTypeNames[] = { "White", "High", "Band", "High Band" };
inline constexpr int numNoiseTypeNames = 4;

/** "Unison Count": no unison, then the number of voices stacked. */
inline constexpr const char* unisonVoiceNames[] = { "Off", "1", "2", "3", "4" };
inline constexpr int numUnisonVoiceNames = 5;

/** "Portamento expo/linear". */
inline constexpr const char* portamentoModeNames[] = { "Exponential", "Linear" };
inline constexpr int numPortamentoModeNames = 2;

/** "Polyphony Mode". */
inline constexpr const char* polyphonyModeNames[] = { "Mono", "Mono Auto-Glide", "Polyphonic 1",
                                                      "Polyphonic 2", "Mono 2" };
inline constexpr int numPolyphonyModeNames = 5;

/** "Osc1 Waveform/WT/Audio" to "Osc3 Waveform/WT/Audio": frame k of the waveform strip pictures
    waveform k. */
inline constexpr const char* oscillatorWaveformNames[] = {
    "Sine",         "Triangle",     "Sawtooth",     "Saw 9:1 PW",   "Saw 8:2 PW",   "Saw 7:3 PW",
    "Saw 6:4 PW",   "Saw 5:5 PW",   "Saw 4:6 PW",   "Saw 3:7 PW",   "Saw 2:8 PW",   "Saw 1:9 PW",
    "Pulse Width",  "Square",       "Bass Camp",    "Bass FM",      "EP Dull",      "EP Bell",
    "Clav",         "Double Reed",  "Retro",        "StrnMch1",     "StrnMch2",     "Organ 1",
    "Organ 2",      "Evil Organ",   "HiStuff",      "Bell FM1",     "Bell FM2",     "DigBell1",
    "DigBell2",     "DigBell3",     "DigBell4",     "DigiPad",      "WaveTable 1",  "WaveTable 2",
    "WaveTable 3",  "WaveTable 4",  "WaveTable 5",  "WaveTable 6",  "WaveTable 7",  "WaveTable 8",
    "WaveTable 9",  "WaveTable 10", "WaveTable 11", "WaveTable 12", "WaveTable 13", "WaveTable 14",
    "WaveTable 15", "WaveTable 16", "WaveTable 17", "WaveTable 18", "WaveTable 19", "WaveTable 20",
    "WaveTable 21", "WaveTable 22", "WaveTable 23", "WaveTable 24", "WaveTable 25", "WaveTable 26",
    "WaveTable 27", "WaveTable 28", "WaveTable 29", "WaveTable 30", "WaveTable 31", "WaveTable 32",
    "WaveTable 33", "WaveTable 34", "WaveTable 35", "WaveTable 36", "Audio In L",   "Audio In R"
};
inline constexpr int numOscillatorWaveformNames = 72;

static_assert (std::size (noiseTypeNames) == numNoiseTypeNames);
static_assert (std::size (unisonVoiceNames) == numUnisonVoiceNames);
static_assert (std::size (portamentoModeNames) == numPortamentoModeNames);
static_assert (std::size (polyphonyModeNames) == numPolyphonyModeNames);
static_assert (std::size (oscillatorWaveformNames) == numOscillatorWaveformNames);
} // namespace quorlan
