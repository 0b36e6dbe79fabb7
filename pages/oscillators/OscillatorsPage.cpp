#include "pages/oscillators/OscillatorsPage.h"

#include "controls/EnvelopeBinding.h"
#include "model/ParameterIds.h"

namespace ids = ParameterIds;

namespace
{
namespace OscillatorKey
{
enum Key : int
{
    waveform,
    pulseWidth,
    wavetableInterpolation,
    syncDepth,
    bandWidth,
    cents,
    densityDetune,
    density,
    bendRange,
    semitone
};
}
/** After "Osc1", "Osc2" or "Osc3". */
const SuffixMap oscillatorSuffixes{ { OscillatorKey::waveform, " Waveform/WT/Audio" },
                                    { OscillatorKey::pulseWidth, " Pulsewidth/WTindex" },
                                    { OscillatorKey::wavetableInterpolation,
                                      " Wavetable Interpolate" },
                                    { OscillatorKey::syncDepth, " Sync Depth" },
                                    { OscillatorKey::bandWidth, " BandWidth" },
                                    { OscillatorKey::cents, " Cents Offset" },
                                    { OscillatorKey::densityDetune, " Density Detune" },
                                    { OscillatorKey::density, " Density" },
                                    { OscillatorKey::bendRange, " Bendwheel>Pitch" },
                                    { OscillatorKey::semitone, " Semitone Offset" } };
} // namespace

OscillatorsPage::OscillatorsPage (juce::ValueTree oscillatorSection, juce::ValueTree globalSection)
    : MainPagesBase ("Oscillators Page")
    , bind (std::move (oscillatorSection))
    , globalBind (std::move (globalSection))
{
    for (juce::Component* group : std::initializer_list<juce::Component*>{
             &oscillator1, &oscillator2, &oscillator3, &common, &noise, &levels, &mixer, &unison,
             &portamento, &polyphony, &ampEnvelope })
        addAndMakeVisible (group);

    bindControls();
}

OscillatorsPage::~OscillatorsPage() = default;

void OscillatorsPage::bindControls()
{
    for (int index = 0; index < 3; ++index)
        bindOscillator (index);

    bindEnvelope (ampEnvelope, "AmpEnv", bind, globalBind);
    bindCommonControls();
    static const ControlBinder::Row<NoiseControls> noiseRows[] = {
        { &NoiseControls::onTypeChange, ids::noiseType, &NoiseControls::setType },
    };
    bind.group (noise, noiseRows);
    bindMixerControls();
    static const ControlBinder::Row<UnisonControls> unisonRows[] = {
        { &UnisonControls::onVoicesChange, ids::unisonCount, &UnisonControls::setVoices },
        { &UnisonControls::onDetuneChange, ids::unisonDetune, &UnisonControls::setDetune },
    };
    bind.group (unison, unisonRows);
    bindPortamentoControls();
    static const ControlBinder::Row<PolyphonyControls> polyphonyRows[] = {
        { &PolyphonyControls::onModeChange, ids::polyphonyMode, &PolyphonyControls::setMode },
    };
    bind.group (polyphony, polyphonyRows);
}

void OscillatorsPage::bindOscillator (int index)
{
    using Osc = OscillatorControls;
    using Key = OscillatorKey::Key;
    static const ControlBinder::Row<Osc> rows[] = {
        { &Osc::onWaveformChange, Key::waveform, &Osc::setWaveform },
        { &Osc::onPulseWidthChange, Key::pulseWidth, &Osc::setPulseWidth },
        { &Osc::onWavetableInterpolationChange, Key::wavetableInterpolation,
          &Osc::setWavetableInterpolation },
        { &Osc::onSyncDepthChange, Key::syncDepth, &Osc::setSyncDepth },
        { &Osc::onBandWidthChange, Key::bandWidth, &Osc::setBandWidth },
        { &Osc::onCentsChange, Key::cents, &Osc::setCents },
        { &Osc::onDensityDetuneChange, Key::densityDetune, &Osc::setDensityDetune },
        { &Osc::onDensityChange, Key::density, &Osc::setDensity },
        { &Osc::onBendRangeChange, Key::bendRange, &Osc::setBendRange },
        { &Osc::onSemitoneChange, Key::semitone, &Osc::setSemitone },
    };
    const auto prefix = "Osc" + juce::String (index + 1);
    bind.group (getOscillator (index), rows,
                [&prefix] (int key)
                { return juce::Identifier (prefix + oscillatorSuffixes[key]); });
}

void OscillatorsPage::bindCommonControls()
{
    using Common = CommonControls;
    static const ControlBinder::Row<Common> rows[] = {
        { &Common::onDriftChange, ids::osc123Drift, &Common::setDrift },
        { &Common::onStartPhaseChange, ids::osc123StartPhase, &Common::setStartPhase },
        { &Common::onFixedNoteChange, ids::osc123FixedNote, &Common::setFixedNote },
        { &Common::onVibratoRateChange, ids::osc123VibratoRate, &Common::setVibratoRate },
        { &Common::onVibratoDepthChange, ids::osc123VibratoDepth, &Common::setVibratoDepth },
    };
    bind.group (common, rows);
}

void OscillatorsPage::bindMixerControls()
{
    using Mixer = MixerControls;
    static const ControlBinder::Row<Mixer> mixerRows[] = {
        { &Mixer::onOsc1LevelChange, ids::osc1MixLevel, &Mixer::setOsc1Level },
        { &Mixer::onOsc2LevelChange, ids::osc2MixLevel, &Mixer::setOsc2Level },
        { &Mixer::onOsc3LevelChange, ids::osc3MixLevel, &Mixer::setOsc3Level },
        { &Mixer::onRingMod13LevelChange, ids::osc13RingmodMixLevel, &Mixer::setRingMod13Level },
        { &Mixer::onRingMod23LevelChange, ids::osc23RingmodMixLevel, &Mixer::setRingMod23Level },
        { &Mixer::onNoiseLevelChange, ids::noiseMixLevel, &Mixer::setNoiseLevel },
    };
    bind.group (mixer, mixerRows);
    using Levels = LevelControls;
    static const ControlBinder::Row<Levels> levelRows[] = {
        { &Levels::onPreFxLevelChange, ids::preFXLevel, &Levels::setPreFxLevel },
        { &Levels::onPostFxLevelChange, ids::postFXLevel, &Levels::setPostFxLevel },
    };
    bind.group (levels, levelRows);
}

void OscillatorsPage::bindPortamentoControls()
{
    using Portamento = PortamentoControls;
    static const ControlBinder::Row<Portamento> rows[] = {
        { &Portamento::onTimeChange, ids::portamentoRate, &Portamento::setTime },
        { &Portamento::onPreGlideChange, ids::preGlide, &Portamento::setPreGlide },
        { &Portamento::onModeChange, ids::portamentoExpoLinear, &Portamento::setMode },
    };
    bind.group (portamento, rows);
}

void OscillatorsPage::resized()
{
    auto area = getLocalBounds().reduced (14);

    auto top = area.removeFromTop (196);
    const auto oscillatorWidth = (area.getWidth() - 12) / 2;
    oscillator1.setBounds (top.removeFromLeft (oscillatorWidth));
    top.removeFromLeft (12);
    oscillator2.setBounds (top);

    area.removeFromTop (12);
    auto middle = area.removeFromTop (196);
    oscillator3.setBounds (middle.removeFromLeft (oscillatorWidth));
    middle.removeFromLeft (12);

    auto upper = middle.removeFromTop ((middle.getHeight() - 12) / 2);
    noise.setBounds (upper.removeFromRight (86));
    upper.removeFromRight (12);
    common.setBounds (upper);
    middle.removeFromTop (12);
    mixer.setBounds (middle.removeFromLeft (240));
    // The levels picture reaches under the mixer's right edge and past the row.
    levels.setBounds (middle.expanded (8));

    area.removeFromTop (12);
    auto bottom = area;
    unison.setBounds (bottom.removeFromLeft (82));
    bottom.removeFromLeft (12);
    auto column = bottom.removeFromLeft (167);
    const auto polyphonyRow = column.removeFromBottom (20);
    polyphony.setBounds (polyphonyRow.getX() - 2, polyphonyRow.getY(), polyphonyRow.getWidth() + 4,
                         polyphonyRow.getHeight());
    column.removeFromBottom (12);
    portamento.setBounds (column);
    bottom.removeFromLeft (12);
    ampEnvelope.setBounds (bottom);
}
