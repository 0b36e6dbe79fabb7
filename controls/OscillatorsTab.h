#pragma once

#include "controls/ControlBinder.h"
#include "controls/MainTabsBase.h"
#include "widgets/NumericTextIndicator.h"
#include "widgets/SimpleBarGraph.h"
#include "widgets/SpriteIndicator.h"

#include <array>

/** The oscillators page's tab: each oscillator's waveform, semitone and detune, the six mixer
    levels as bars, and whether portamento, unison and polyphony are on. An oscillator whose mix
    level is 0 is shown dark: it is not heard. */
class OscillatorsTab : public MainTabsBase
{
public:
    static constexpr int numOscillators = 3;
    /** Oscillators 1 to 3, ring 1*3, ring 2*3, noise. */
    static constexpr int numMixerLevels = 6;

    /** `tree` is the "Oscillator" section or the root that holds it. */
    OscillatorsTab (juce::Component& page, juce::ValueTree tree);
    ~OscillatorsTab() override;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void resized() override;

    /** Captions 0 to 2 the oscillators, 3 "Mixer", 4 "Voice". */
    SimpleTextIndicator& getCaption (int row) { return *captions[(size_t) row]; }
    SpriteIndicator& getWaveform (int osc) { return *waveforms[(size_t) osc]; }
    NumericTextIndicator& getSemitones (int osc) { return *semitones[(size_t) osc]; }
    NumericTextIndicator& getDetune (int osc) { return *detunes[(size_t) osc]; }
    SimpleBarGraph& getMixerBar (int level) { return *mixerBars[(size_t) level]; }
    SimpleTextIndicator& getMixerLabel (int level) { return *mixerLabels[(size_t) level]; }
    SimpleTextIndicator& getPortamento() noexcept { return portamento; }
    SimpleTextIndicator& getUnison() noexcept { return unison; }
    SimpleTextIndicator& getPoly() noexcept { return poly; }

private:
    void showMixLevel (int level);

    std::array<std::unique_ptr<SimpleTextIndicator>, numOscillators + 2> captions;
    std::array<std::unique_ptr<SpriteIndicator>, numOscillators> waveforms;
    std::array<std::unique_ptr<NumericTextIndicator>, numOscillators> semitones, detunes;
    std::array<std::unique_ptr<SimpleBarGraph>, numMixerLevels> mixerBars;
    std::array<std::unique_ptr<SimpleTextIndicator>, numMixerLevels> mixerLabels;
    SimpleTextIndicator portamento, unison, poly;
    juce::ValueTree oscillator;
    ControlBinder bind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscillatorsTab)
};
