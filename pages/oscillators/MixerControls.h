#pragma once

#include "widgets/BarGraphControl.h"
#include "widgets/RotatedTextIndicator.h"

#include <array>
#include <functional>
#include <memory>

/** The six-channel mixer: oscillators 1 to 3, the two ring modulators with oscillator 3 and the
    noise, one bar each. Binds nothing: callbacks out, silent setters in. */
class MixerControls : public juce::Component
{
public:
    MixerControls();

    std::function<void (float)> onOsc1LevelChange;
    std::function<void (float)> onOsc2LevelChange;
    std::function<void (float)> onOsc3LevelChange;
    std::function<void (float)> onRingMod13LevelChange;
    std::function<void (float)> onRingMod23LevelChange;
    std::function<void (float)> onNoiseLevelChange;

    void setOsc1Level (float value);
    void setOsc2Level (float value);
    void setOsc3Level (float value);
    void setRingMod13Level (float value);
    void setRingMod23Level (float value);
    void setNoiseLevel (float value);

    /** The channels from left to right. */
    enum Channel
    {
        osc1Channel = 0,
        osc2Channel,
        osc3Channel,
        ringMod13Channel,
        ringMod23Channel,
        noiseChannel,
        numChannels
    };

    BarGraphControl& getBar (int channel) { return *bars[(size_t) channel]; }
    RotatedTextIndicator& getCaption (int channel) { return *captions[(size_t) channel]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void setLevel (int channel, float value);

    std::array<std::unique_ptr<BarGraphControl>, numChannels> bars;
    std::array<std::unique_ptr<RotatedTextIndicator>, numChannels> captions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerControls)
};
