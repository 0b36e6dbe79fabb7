#pragma once

#include "controls/ControlBinder.h"
#include "controls/EnvelopeControls.h"
#include "controls/MainPagesBase.h"
#include "pages/oscillators/CommonControls.h"
#include "pages/oscillators/LevelControls.h"
#include "pages/oscillators/MixerControls.h"
#include "pages/oscillators/NoiseControls.h"
#include "pages/oscillators/OscillatorControls.h"
#include "pages/oscillators/PolyphonyControls.h"
#include "pages/oscillators/PortamentoControls.h"
#include "pages/oscillators/UnisonControls.h"

/** The oscillators page: the three oscillators, their common settings, the noise source, the
    mixer, the levels around the effects, unison, portamento, polyphony and the amp envelope.
    Every value lives in the "Oscillator" section except the envelopes' level-track note, which
    is the "Global" section's; the page listens to those two sections only. */
class OscillatorsPage : public MainPagesBase
{
public:
    OscillatorsPage (juce::ValueTree oscillatorSection, juce::ValueTree globalSection);
    ~OscillatorsPage() override;

    void resized() override;

    OscillatorControls& getOscillator (int index) { return *oscillators[(size_t) index]; }
    EnvelopeControls& getAmpEnvelope() noexcept { return ampEnvelope; }
    CommonControls& getCommonControls() noexcept { return common; }
    NoiseControls& getNoiseControls() noexcept { return noise; }
    MixerControls& getMixerControls() noexcept { return mixer; }
    LevelControls& getLevelControls() noexcept { return levels; }
    UnisonControls& getUnisonControls() noexcept { return unison; }
    PortamentoControls& getPortamentoControls() noexcept { return portamento; }
    PolyphonyControls& getPolyphonyControls() noexcept { return polyphony; }

    /** What the page shows of each section: one entry per bound parameter. */
    const PropertyCallbackMap& getOscillatorBindings() const noexcept
    {
        return bind.getCallbacks();
    }
    const PropertyCallbackMap& getGlobalBindings() const noexcept
    {
        return globalBind.getCallbacks();
    }

private:
    void bindControls();
    void bindOscillator (int index);
    void bindCommonControls();
    void bindMixerControls();
    void bindPortamentoControls();

    OscillatorControls oscillator1{ 0 }, oscillator2{ 1 }, oscillator3{ 2 };
    OscillatorControls* const oscillators[3] = { &oscillator1, &oscillator2, &oscillator3 };
    EnvelopeControls ampEnvelope{ "Amp Envelope", 0 };
    CommonControls common;
    NoiseControls noise;
    MixerControls mixer;
    LevelControls levels;
    UnisonControls unison;
    PortamentoControls portamento;
    PolyphonyControls polyphony;
    // Declared after every group, so both stop listening before any control goes.
    ControlBinder bind;
    ControlBinder globalBind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscillatorsPage)
};
