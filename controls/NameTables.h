#pragma once

// The name tables that several groups, tabs and pages show. Each is indexed by the value of the
// parameter it names; a reader picks a name only after checking the index against the size.

namespace quorlan
{
/** Tempo-sync divisions, index = sync value (the arpeggiator shows entries 1 to 19). Entry 25 is
    the synthesizer's "7 bar T", 18 2/3 beats. */
inline constexpr const char* syncRateNames[] = {
    "Off",      "32nd T",   "32nd",     "16th T",   "16th",     "8th T",    "16th D",   "8th",
    "4th T",    "8th D",    "4th",      "1 + 1/3",  "4th D",    "2nd",      "2 + 2/3",  "3 beats",
    "4 beats",  "5 + 1/3",  "6 beats",  "8 beats",  "10 + 2/3", "12 beats", "13 + 1/3", "16 beats",
    "18 beats", "18 + 2/3", "20 beats", "21 + 1/3", "24 beats", "28 beats", "30 beats", "32 beats",
    "36 beats", "42 beats", "48 beats", "64 beats"
};
inline constexpr int numSyncRateNames = 36;

/** LFO waveforms, index = waveform value. Groups: basic 0..6, sequence 7..13, alternating 14..21,
    tuned 22..37. "Cromatic 16" is spelled as the synthesizer spells it. */
inline constexpr const char* lfoWaveformNames[] = {
    "Sine",           "Triangle",    "Sawtooth",    "Square",      "Random S/H",  "Time S/H",
    "Piano Envelope", "Sequencer 1", "Sequencer 2", "Sequencer 3", "Sequencer 4", "Sequencer 5",
    "Sequencer 6",    "Sequencer 7", "Alternate 1", "Alternate 2", "Alternate 3", "Alternate 4",
    "Alternate 5",    "Alternate 6", "Alternate 7", "Alternate 8", "Chromatic",   "Cromatic 16",
    "Major",          "Major 7",     "Minor 7",     "Minor Arp 1", "Minor Arp 2", "Diminish",
    "Dec Minor",      "Minor 3rd",   "Pedal",       "4ths",        "4ths x 12",   "1625 Major",
    "1625 Minor",     "2511"
};
inline constexpr int numLfoWaveformNames = 38;

inline constexpr const char* lfoFadeTypeNames[] = { "Fade In", "Fade Out", "Gate In", "Gate Out" };
inline constexpr int numLfoFadeTypeNames = 4;

/** Envelope trigger and LFO delay trigger. */
inline constexpr const char* triggerModeNames[] = { "Legato", "Re-Trigger" };
inline constexpr int numTriggerModeNames = 2;

/** Touch (animate) triggers of the envelopes; the amp envelope offers only the first nine. */
inline constexpr const char* touchTriggerNames[] = {
    "Off",         "A1ReTrigger", "A2ReTrigger", "A3ReTrigger", "A4ReTrigger",
    "A5ReTrigger", "A6ReTrigger", "A7ReTrigger", "A8ReTrigger", "A1Trigger",
    "A2Trigger",   "A3Trigger",   "A4Trigger",   "A5Trigger",   "A6Trigger",
    "A7Trigger",   "A8Trigger",   "A1Enable",    "A2Enable",    "A3Enable",
    "A4Enable",    "A5Enable",    "A6Enable",    "A7Enable",    "A8Enable"
};
inline constexpr int numTouchTriggerNames = 25;
inline constexpr int numAmpEnvelopeTouchTriggerNames = 9;

/** Filter types, index = "Filter1 Type" / "Filter2 Type". */
inline constexpr const char* filterTypeNames[] = { "LP6nr",  "LP12",    "LP18",   "LP24",
                                                   "BP6/6",  "BP12/12", "BP6/12", "BP12/6",
                                                   "BP6/18", "BP18/6",  "HP6nr",  "HP12",
                                                   "HP18",   "HP24" };
inline constexpr int numFilterTypeNames = 14;

/** Distortion types, index = "Distort1 Type" / "Distort2 Type"; also the filter drive types.
    Entry 3 is the synthesizer's own name for that type. */
inline constexpr const char* distortionTypeNames[] = { "Diode",   "Valve",    "Clipper", "Shaper",
                                                       "Rectify", "BitsDown", "RateDown" };
inline constexpr int numDistortionTypeNames = 7;

/** Modulation sources, index = "ModMatrixN Source1" / "ModMatrixN Source2". */
inline constexpr const char* modSourceNames[] = {
    "Direct",        "Mod Wheel",     "After Touch",         "Expression",       "Velocity",
    "Keyboard",      "Lfo1 Unipolar", "Lfo1 Bipolar",        "Lfo2 Unipolar",    "Lfo2 Bipolar",
    "Lfo3 Unipolar", "Lfo3 Bipolar",  "Envelope1 Amplitude", "Envelope2 Filter", "Envelope3",
    "Envelope4",     "Envelope5",     "Envelope6",           "Audio Envelope"
};
inline constexpr int numModSourceNames = 19;

/** Modulation destinations, index = "ModMatrixN Destination". The destination menu groups them. */
inline constexpr const char* modDestinationNames[] = {
    "Osc123 Pitch",
    "Osc1 Pitch",
    "Osc2 Pitch",
    "Osc3 Pitch",
    "Osc1 Virtual Sync Depth",
    "Osc2 Virtual Sync Depth",
    "Osc3 Virtual Sync Depth",
    "Osc1 Pulsewidth/WT Index",
    "Osc2 Pulsewidth/WT Index",
    "Osc3 Pulsewidth/WT Index",
    "Osc1 Hard",
    "Osc2 Hard",
    "Osc3 Hard",
    "Osc1 Mix Level",
    "Osc2 Mix Level",
    "Osc3 Mix Level",
    "Noise Mix Level",
    "1*3 Ringmod Mix Level",
    "2*3 Ringmod Mix Level",
    "Filter1 Distortion Amount",
    "Filter2 Distortion Amount",
    "Filter1 Frequency",
    "Filter2 Frequency",
    "Filter1 Resonance",
    "Filter2 Resonance",
    "Filter Balance",
    "Lfo1 Rate",
    "Lfo2 Rate",
    "Lfo3 Rate",
    "Env1 Decay",
    "Env2 Decay",
    "FX Slot1 Amount",
    "FX Slot2 Amount",
    "FX Slot3 Amount",
    "FX Slot4 Amount",
    "FX Slot5 Amount",
    "FX Feedback",
    "FX Wet Level",
    "Chorus/Phaser1 Rate",
    "Chorus/Phaser1 Depth",
    "Chorus/Phaser1 Delay",
    "Chorus/Phaser1 Feedback",
    "Chorus/Phaser2 Rate",
    "Chorus/Phaser2 Depth",
    "Chorus/Phaser2 Delay",
    "Chorus/Phaser2 Feedback",
    "Chorus/Phaser3 Rate",
    "Chorus/Phaser3 Depth",
    "Chorus/Phaser3 Delay",
    "Chorus/Phaser3 Feedback",
    "Chorus/Phaser4 Rate",
    "Chorus/Phaser4 Depth",
    "Chorus/Phaser4 Delay",
    "Chorus/Phaser4 Feedback",
    "Delay1 Time",
    "Delay1 Feedback",
    "Delay2 Time",
    "Delay2 Feedback",
    "EQ Bass Level",
    "EQ Bass Frequency",
    "EQ Mid Level",
    "EQ Mid Frequency",
    "EQ Treble Level",
    "EQ Treble Frequency",
    "Pan Position",
    "Vocoder Shift",
    "Vocoder Spread",
    "Vocoder Resonance",
    "PreFX Level",
    "Pitch Shift",
};
inline constexpr int numModDestinationNames = 70;

/** The name at `index` of a table of `size` names, or "" when the index is outside it (negative
    included): a value from the synthesizer can be anything its byte holds. */
template <int size>
constexpr const char* nameAt (const char* const (&table)[size], int index)
{
    return index >= 0 && index < size ? table[index] : "";
}
} // namespace quorlan
