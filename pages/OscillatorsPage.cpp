/*
 * Lays out the page's groups and ties their controls to parameters in two ValueTree sections. Each
 * binding hands a ControlBinder a group's callback member, a parameter identifier and a lambda
 * that calls the matching setter, so the groups themselves know nothing of the tree. The
 * constructor makes the groups visible and then binds them; resized alone decides where they go.
 * The lambdas refer to the groups by reference or through `this`, so the binders must not outlive
 * the groups.
 */
#include "pages/OscillatorsPage.h"

#include "controls/EnvelopeBinding.h"
#include "model/ParameterIds.h"

namespace ids = ParameterIds;

namespace
{
/** A parameter of oscillator `index` (0 to 2): "Osc1 Density" and the like. */
juce::Identifier oscillatorParameter (int index, const char* suffix)
{
    // Index 2 with "Sync Depth" gives "Osc3 Sync Depth". Identifiers compare by their whole text,
    // case included, so a suffix must match the property name exactly, down to the ">" in
    // "Bendwheel>Pitch".
    return juce::Identifier ("Osc" + juce::String (index + 1) + " " + suffix);
}
} // namespace

OscillatorsPage::OscillatorsPage (juce::ValueTree oscillatorSection, juce::ValueTree globalSection)
    : MainPagesBase ("Oscillators Page")
    , bind (std::move (oscillatorSection))
    , globalBind (std::move (globalSection))
{
    // The order sets what lies on top: later children cover earlier ones. `levels` has to come
    // before `mixer`, because resized lets the levels group reach under the mixer's right edge.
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

    // The envelope takes both binders since its parameters are split between the two sections; the
    // other groups use `bind` alone.
    bindEnvelope (ampEnvelope, "AmpEnv", bind, globalBind);
    bindCommonControls();
    bind.delegated (noise.onTypeChange, ids::noiseType, [this] (int i) { noise.setType (i); });
    bindMixerControls();
    bind.delegated (unison.onVoicesChange, ids::unisonCount,
                    [this] (int i) { unison.setVoices (i); });
    bind.delegated (unison.onDetuneChange, ids::unisonDetune,
                    [this] (float x) { unison.setDetune (x); });
    bindPortamentoControls();
    bind.delegated (polyphony.onModeChange, ids::polyphonyMode,
                    [this] (int i) { polyphony.setMode (i); });
}

// Binds the ten parameters of one oscillator. `osc` is a reference to a member of the page, so the
// lambdas that capture it stay valid after this method returns. `id` is used only during the calls
// and may go with it.
void OscillatorsPage::bindOscillator (int index)
{
    auto& osc = getOscillator (index);
    const auto id = [index] (const char* suffix) { return oscillatorParameter (index, suffix); };

    bind.delegated (osc.onWaveformChange, id ("Waveform/WT/Audio"),
                    [&osc] (int frame) { osc.setWaveform (frame); });
    bind.delegated (osc.onPulseWidthChange, id ("Pulsewidth/WTindex"),
                    [&osc] (float x) { osc.setPulseWidth (x); });
    bind.delegated (osc.onWavetableInterpolationChange, id ("Wavetable Interpolate"),
                    [&osc] (float x) { osc.setWavetableInterpolation (x); });
    bind.delegated (osc.onSyncDepthChange, id ("Sync Depth"),
                    [&osc] (float x) { osc.setSyncDepth (x); });
    // Despite the names, this parameter drives the knob captioned "Hard", while "Sync Depth" above
    // drives "Virtual Sync". The callbacks follow the parameter names, so the pairs here must not
    // be swapped to suit the captions.
    bind.delegated (osc.onBandWidthChange, id ("BandWidth"),
                    [&osc] (float x) { osc.setBandWidth (x); });
    bind.delegated (osc.onCentsChange, id ("Cents Offset"), [&osc] (float x) { osc.setCents (x); });
    bind.delegated (osc.onDensityDetuneChange, id ("Density Detune"),
                    [&osc] (float x) { osc.setDensityDetune (x); });
    bind.delegated (osc.onDensityChange, id ("Density"), [&osc] (float x) { osc.setDensity (x); });
    // Shown in the "Pitch Wheel" read-out, which runs from -12 to 12; the semitone offset below
    // runs from -64 to 63.
    bind.delegated (osc.onBendRangeChange, id ("Bendwheel>Pitch"),
                    [&osc] (int semitones) { osc.setBendRange (semitones); });
    bind.delegated (osc.onSemitoneChange, id ("Semitone Offset"),
                    [&osc] (int semitones) { osc.setSemitone (semitones); });
}

// These settings are shared by the three oscillators, so each is bound once under a fixed
// identifier rather than one built from an index.
void OscillatorsPage::bindCommonControls()
{
    bind.delegated (common.onDriftChange, ids::osc123Drift,
                    [this] (float x) { common.setDrift (x); });
    bind.delegated (common.onStartPhaseChange, ids::osc123StartPhase,
                    [this] (int value) { common.setStartPhase (value); });
    bind.delegated (common.onFixedNoteChange, ids::osc123FixedNote,
                    [this] (int note) { common.setFixedNote (note); });
    bind.delegated (common.onVibratoRateChange, ids::osc123VibratoRate,
                    [this] (float x) { common.setVibratoRate (x); });
    bind.delegated (common.onVibratoDepthChange, ids::osc123VibratoDepth,
                    [this] (float x) { common.setVibratoDepth (x); });
}

// Also binds the two levels around the effects, which belong to the separate `levels` group.
void OscillatorsPage::bindMixerControls()
{
    bind.delegated (mixer.onOsc1LevelChange, ids::osc1MixLevel,
                    [this] (float x) { mixer.setOsc1Level (x); });
    bind.delegated (mixer.onOsc2LevelChange, ids::osc2MixLevel,
                    [this] (float x) { mixer.setOsc2Level (x); });
    bind.delegated (mixer.onOsc3LevelChange, ids::osc3MixLevel,
                    [this] (float x) { mixer.setOsc3Level (x); });
    bind.delegated (mixer.onRingMod13LevelChange, ids::osc13RingmodMixLevel,
                    [this] (float x) { mixer.setRingMod13Level (x); });
    bind.delegated (mixer.onRingMod23LevelChange, ids::osc23RingmodMixLevel,
                    [this] (float x) { mixer.setRingMod23Level (x); });
    bind.delegated (mixer.onNoiseLevelChange, ids::noiseMixLevel,
                    [this] (float x) { mixer.setNoiseLevel (x); });
    bind.delegated (levels.onPreFxLevelChange, ids::preFXLevel,
                    [this] (float x) { levels.setPreFxLevel (x); });
    bind.delegated (levels.onPostFxLevelChange, ids::postFXLevel,
                    [this] (float x) { levels.setPostFxLevel (x); });
}

void OscillatorsPage::bindPortamentoControls()
{
    // The group calls this value time but the parameter is a rate. The number is passed on as it
    // is, with no inversion here.
    bind.delegated (portamento.onTimeChange, ids::portamentoRate,
                    [this] (float x) { portamento.setTime (x); });
    bind.delegated (portamento.onPreGlideChange, ids::preGlide,
                    [this] (int semitones) { portamento.setPreGlide (semitones); });
    bind.delegated (portamento.onModeChange, ids::portamentoExpoLinear,
                    [this] (int i) { portamento.setMode (i); });
}

// Cuts the page into three rows, 12 pixels apart: two of 196 and a last one that takes the
// remaining height. On a page 828 wide the inner width is 800, so each oscillator gets (800 - 12)
// / 2 = 394. With an odd inner width the spare pixel goes to the second oscillator.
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

    // The space beside the third oscillator is split into two halves of (196 - 12) / 2 = 92. Noise
    // and the common settings share the upper one, the mixer and levels the lower.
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
    // The polyphony group is 2 pixels wider than its column on both sides: 171 against 167.
    polyphony.setBounds (polyphonyRow.getX() - 2, polyphonyRow.getY(), polyphonyRow.getWidth() + 4,
                         polyphonyRow.getHeight());
    column.removeFromBottom (12);
    portamento.setBounds (column);
    bottom.removeFromLeft (12);
    // The envelope takes the width that is left. With an inner width of 800 that is 800 - 82 - 12
    // - 167 - 12 = 527.
    ampEnvelope.setBounds (bottom);
}
