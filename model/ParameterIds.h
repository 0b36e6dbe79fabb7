#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/*  The synthesizer's parameter vocabulary: one identifier per patch-tree property, the suffix
    maps from which numbered families build their names, and the Tweak targets.

    Everything here is an inline constant, so it is initialised before anything that is defined
    later in any translation unit including this header: static tables elsewhere may copy these
    identifiers safely, and the order is identifiers, then suffix maps, then Tweak targets.
*/

namespace ParameterIds
{
// Structural names of the patch tree.
inline const juce::Identifier project{ "Project" };
inline const juce::Identifier patchName{ "PatchName" };
inline const juce::Identifier oscillator{ "Oscillator" };
inline const juce::Identifier filter{ "Filter" };
inline const juce::Identifier modulation{ "Modulation" };
inline const juce::Identifier fx{ "FX" };
inline const juce::Identifier perform{ "Perform" };
inline const juce::Identifier global{ "Global" };
inline const juce::Identifier fxSlot{ "Fx Slot" };

// One constant per parameter property, named after its text in lower camel case: the words
// joined, each after the first beginning with a capital, every character other than a letter
// or a digit dropped ("Osc1 Bendwheel>Pitch" is osc1BendwheelPitch, "Portamento expo/linear"
// portamentoExpoLinear, "Pre-FX Level" preFXLevel).
#define TARVELL_PARAMETER(section, constant, text) inline const juce::Identifier constant{ text };
#include "model/ParameterIds.def"
#undef TARVELL_PARAMETER
} // namespace ParameterIds

/** A map from a control's index within its unit to the suffix of its parameter name. Reading
    a key that the map does not hold gives an empty suffix and leaves the map as it is. */
class SuffixMap : public std::map<int, juce::String>
{
public:
    using std::map<int, juce::String>::map;

    const juce::String& operator[] (int key) const
    {
        static const juce::String none;
        const auto found = find (key);
        return found != end() ? found->second : none;
    }
};

// Each map's keys are named beside it, so that a binding says which parameter it means.

namespace PhaserChorusKey
{
enum Key : int
{
    type,
    rate,
    rateSync,
    feedback,
    modDepth,
    delay
};
}
inline const SuffixMap phaserChorusSuffixes{
    { PhaserChorusKey::type, " Type" },          { PhaserChorusKey::rate, " Rate" },
    { PhaserChorusKey::rateSync, " Rate Sync" }, { PhaserChorusKey::feedback, " Feedback" },
    { PhaserChorusKey::modDepth, " Mod Depth" }, { PhaserChorusKey::delay, " Delay" }
};

namespace CompressorKey
{
enum Key : int
{
    ratio,
    threshold,
    attack,
    release,
    hold,
    autoGain
};
}
inline const SuffixMap compressorSuffixes{
    { CompressorKey::ratio, " Ratio" },   { CompressorKey::threshold, " Threshold" },
    { CompressorKey::attack, " Attack" }, { CompressorKey::release, " Release" },
    { CompressorKey::hold, " Hold" },     { CompressorKey::autoGain, " Auto-Gain" }
};

namespace DelayKey
{
enum Key : int
{
    time,
    syncTime,
    feedback,
    width,
    ratio,
    slewRate
};
}
inline const SuffixMap delaySuffixes{
    { DelayKey::time, " Time" },         { DelayKey::syncTime, " Sync Time" },
    { DelayKey::feedback, " Feedback" }, { DelayKey::width, " Width" },
    { DelayKey::ratio, " L/R Ratio" },   { DelayKey::slewRate, " Slew Rate" }
};

namespace DistortionKey
{
enum Key : int
{
    type,
    compensation,
    outputLevel
};
}
inline const SuffixMap distortionSuffixes{ { DistortionKey::type, " Type" },
                                           { DistortionKey::compensation, " Compensation" },
                                           { DistortionKey::outputLevel, " Output Level" } };

namespace EnvelopeKey
{
enum Key : int
{
    attack,
    decay,
    sustainLevel,
    release,
    attackSlope,
    decaySlope,
    attackTrack,
    decayTrack,
    sustainRate,
    sustainTime,
    velocity,
    delay,
    repeats,
    levelTrack,
    triggerMode,
    touchTrigger
};
}
inline const SuffixMap envelopeSuffixes{ { EnvelopeKey::attack, " Attack" },
                                         { EnvelopeKey::decay, " Decay" },
                                         { EnvelopeKey::sustainLevel, " Sustain Level" },
                                         { EnvelopeKey::release, " Release" },
                                         { EnvelopeKey::attackSlope, " Attack Slope" },
                                         { EnvelopeKey::decaySlope, " Decay Slope" },
                                         { EnvelopeKey::attackTrack, " Attack Track" },
                                         { EnvelopeKey::decayTrack, " Decay Track" },
                                         { EnvelopeKey::sustainRate, " Sustain Rate" },
                                         { EnvelopeKey::sustainTime, " Sustain Time" },
                                         { EnvelopeKey::velocity, " Velocity" },
                                         { EnvelopeKey::delay, " Delay" },
                                         { EnvelopeKey::repeats, " A/D Repeats" },
                                         { EnvelopeKey::levelTrack, " Level Track" },
                                         { EnvelopeKey::triggerMode, " MonoMulti Trigger" },
                                         { EnvelopeKey::touchTrigger, " Touch Trigger" } };

namespace LfoKey
{
enum Key : int
{
    waveform,
    phaseOffset,
    slewRate,
    shape,
    delay,
    delaySync,
    rate,
    rateSync,
    oneShot,
    keySync,
    common,
    delayTrigger,
    fade
};
}
inline const SuffixMap lfoSuffixes{
    { LfoKey::waveform, " Waveform" },  { LfoKey::phaseOffset, " Phase Offset" },
    { LfoKey::slewRate, " Slew Rate" }, { LfoKey::shape, " Shape" },
    { LfoKey::delay, " Delay" },        { LfoKey::delaySync, " Delay Sync" },
    { LfoKey::rate, " Rate" },          { LfoKey::rateSync, " Rate Sync" },
    { LfoKey::oneShot, " OneShot" },    { LfoKey::keySync, " KeySync" },
    { LfoKey::common, " Common" },      { LfoKey::delayTrigger, " DelayTrig" },
    { LfoKey::fade, " Fade" }
};

namespace ModMatrixKey
{
enum Key : int
{
    source1,
    source2,
    touchEnable,
    destination,
    depth
};
}
inline const SuffixMap modMatrixSuffixes{ { ModMatrixKey::source1, " Source1" },
                                          { ModMatrixKey::source2, " Source2" },
                                          { ModMatrixKey::touchEnable, " Touch Enable" },
                                          { ModMatrixKey::destination, " Destination" },
                                          { ModMatrixKey::depth, " Depth" } };

namespace ReverbKey
{
enum Key : int
{
    type,
    decay,
    damping
};
}
inline const SuffixMap reverbSuffixes{ { ReverbKey::type, " Type" },
                                       { ReverbKey::decay, " Decay" },
                                       { ReverbKey::damping, " Damping" } };

/** The parameters that a Tweak knob drives, indexed by the value of "Tweak Select1" ...
    "Tweak Select8"; entry 0 is the null identifier and drives nothing. The synthesizer's own
    choices have "Gator Level" after "Phaser/Chorus4 Delay", which has no property here, so from
    choice 101 on an entry names the parameter one place after the synthesizer's choice of the
    same number. */
inline const std::vector<juce::Identifier> tweakTargets{
    juce::Identifier(),
    ParameterIds::portamentoRate,
    ParameterIds::dryWetBalance,
    ParameterIds::postFXLevel,
    ParameterIds::panPosition,
    ParameterIds::unisonDetune,
    ParameterIds::osc1WavetableInterpolate,
    ParameterIds::osc1PulsewidthWTindex,
    ParameterIds::osc1SyncDepth,
    ParameterIds::osc1BandWidth,
    ParameterIds::osc1Density,
    ParameterIds::osc1DensityDetune,
    ParameterIds::osc1SemitoneOffset,
    ParameterIds::osc1CentsOffset,
    ParameterIds::osc2WavetableInterpolate,
    ParameterIds::osc2PulsewidthWTindex,
    ParameterIds::osc2SyncDepth,
    ParameterIds::osc2BandWidth,
    ParameterIds::osc2Density,
    ParameterIds::osc2DensityDetune,
    ParameterIds::osc2SemitoneOffset,
    ParameterIds::osc2CentsOffset,
    ParameterIds::osc3WavetableInterpolate,
    ParameterIds::osc3PulsewidthWTindex,
    ParameterIds::osc3SyncDepth,
    ParameterIds::osc3BandWidth,
    ParameterIds::osc3Density,
    ParameterIds::osc3DensityDetune,
    ParameterIds::osc3SemitoneOffset,
    ParameterIds::osc3CentsOffset,
    ParameterIds::osc1MixLevel,
    ParameterIds::osc2MixLevel,
    ParameterIds::osc3MixLevel,
    ParameterIds::osc13RingmodMixLevel,
    ParameterIds::osc23RingmodMixLevel,
    ParameterIds::noiseMixLevel,
    ParameterIds::filterBalance,
    ParameterIds::filter1Frequency,
    ParameterIds::filter1Resonance,
    ParameterIds::filter1Drive,
    ParameterIds::filter1Track,
    ParameterIds::filter2Frequency,
    ParameterIds::filter2Resonance,
    ParameterIds::filter2Drive,
    ParameterIds::filter2Track,
    ParameterIds::filtEnvFilter1Freq,
    ParameterIds::filtEnvFilter2Freq,
    ParameterIds::ampEnvAttack,
    ParameterIds::ampEnvDecay,
    ParameterIds::ampEnvSustainLevel,
    ParameterIds::ampEnvRelease,
    ParameterIds::filtEnvAttack,
    ParameterIds::filtEnvDecay,
    ParameterIds::filtEnvSustainLevel,
    ParameterIds::filtEnvRelease,
    ParameterIds::env3Delay,
    ParameterIds::env3Attack,
    ParameterIds::env3Decay,
    ParameterIds::env3SustainLevel,
    ParameterIds::env3Release,
    ParameterIds::lfo1Rate,
    ParameterIds::lfo1RateSync,
    ParameterIds::lfo1SlewRate,
    ParameterIds::lfo2Rate,
    ParameterIds::lfo2RateSync,
    ParameterIds::lfo2SlewRate,
    ParameterIds::lfo3Rate,
    ParameterIds::lfo3RateSync,
    ParameterIds::lfo3SlewRate,
    ParameterIds::fxSlot1Level,
    ParameterIds::fxSlot2Level,
    ParameterIds::fxSlot3Level,
    ParameterIds::fxSlot4Level,
    ParameterIds::fxSlot5Level,
    ParameterIds::fxFeedback,
    ParameterIds::distort1OutputLevel,
    ParameterIds::distort2OutputLevel,
    ParameterIds::delay1Time,
    ParameterIds::delay1SyncTime,
    ParameterIds::delay1Feedback,
    ParameterIds::delay1SlewRate,
    ParameterIds::delay2Time,
    ParameterIds::delay2SyncTime,
    ParameterIds::delay2Feedback,
    ParameterIds::delay2SlewRate,
    ParameterIds::phaserChorus1Rate,
    ParameterIds::phaserChorus1Feedback,
    ParameterIds::phaserChorus1ModDepth,
    ParameterIds::phaserChorus1Delay,
    ParameterIds::phaserChorus2Rate,
    ParameterIds::phaserChorus2Feedback,
    ParameterIds::phaserChorus2ModDepth,
    ParameterIds::phaserChorus2Delay,
    ParameterIds::phaserChorus3Rate,
    ParameterIds::phaserChorus3Feedback,
    ParameterIds::phaserChorus3ModDepth,
    ParameterIds::phaserChorus3Delay,
    ParameterIds::phaserChorus4Rate,
    ParameterIds::phaserChorus4Feedback,
    ParameterIds::phaserChorus4ModDepth,
    ParameterIds::phaserChorus4Delay,
    ParameterIds::gatorEdgeSlew,
    ParameterIds::gatorDecay,
    ParameterIds::gatorDelay,
    ParameterIds::arpeggiatorGateTime,
    ParameterIds::arpeggiatorSwing,
    ParameterIds::modMatrix1Depth,
    ParameterIds::modMatrix2Depth,
    ParameterIds::modMatrix3Depth,
    ParameterIds::modMatrix4Depth,
    ParameterIds::modMatrix5Depth,
    ParameterIds::modMatrix6Depth,
    ParameterIds::modMatrix7Depth,
    ParameterIds::modMatrix8Depth,
    ParameterIds::modMatrix9Depth,
    ParameterIds::modMatrix10Depth,
    ParameterIds::modMatrix11Depth,
    ParameterIds::modMatrix12Depth,
    ParameterIds::modMatrix13Depth,
    ParameterIds::modMatrix14Depth,
    ParameterIds::modMatrix15Depth,
    ParameterIds::modMatrix16Depth,
    ParameterIds::modMatrix17Depth,
    ParameterIds::modMatrix18Depth,
    ParameterIds::modMatrix19Depth,
    ParameterIds::modMatrix20Depth,
};

namespace quorlan
{
namespace ParameterIds = ::ParameterIds;
using ::compressorSuffixes;
using ::delaySuffixes;
using ::distortionSuffixes;
using ::envelopeSuffixes;
using ::lfoSuffixes;
using ::modMatrixSuffixes;
using ::phaserChorusSuffixes;
using ::reverbSuffixes;
using ::SuffixMap;
using ::tweakTargets;
} // namespace quorlan
