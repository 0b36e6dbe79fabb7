/*
 * Builds six bars with rotated captions from one table and connects them to the owner's callbacks
 * in a loop. The channel number ties everything together: it indexes the look table, the callback
 * table, the bars and the captions, so the Channel enum and both tables must keep the same order.
 * Incoming levels go through setLevel to the bar.
 */
#include "pages/oscillators/MixerControls.h"

#include "pages/oscillators/OscillatorPageStyle.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace style = OscillatorPageStyle;

namespace
{
// The colours are held by reference, so they must outlive the static table in look.
struct ChannelLook
{
    const char* caption;
    const juce::Colour& outline;
    const ColourSet& captionColours;
};

// The leading underscores and full stops are drawn as they stand: they set the captions' start
// along the rotated line.
const ChannelLook& look (int channel)
{
    static const ChannelLook looks[] = {
        { "__Osc 1", Palette::pink, Palette::pinkDarkColours },
        { "_Osc 2", Palette::lightGreen, Palette::lightGreenDarkColours },
        { "_Osc 3", Palette::lightBlue, Palette::lightBlueDarkColours },
        { ".rm 1x3", Palette::pink, Palette::textDimBrightColours },
        { ".rm 2x3", Palette::pink, Palette::textDimBrightColours },
        { "_Noise", Palette::pink, Palette::textDimBrightColours },
    };
    // There is no range check: channel must be 0 to 5, and a new channel needs a row here as well
    // as an enum entry.
    return looks[channel];
}
} // namespace

MixerControls::MixerControls()
{
    for (int c = 0; c < numChannels; ++c)
    {
        const auto& channel = look (c);
        auto& bar = *(bars[(size_t) c] = std::make_unique<BarGraphControl> (
                          Palette::barFill, channel.outline, Palette::barBackground, 0, 0, false));
        captions[(size_t) c] = std::make_unique<RotatedTextIndicator> (
            channel.caption, 1, channel.captionColours.data(), juce::Justification::left,
            getRegularFont15());
        addAndMakeVisible (bar);
        addAndMakeVisible (*captions[(size_t) c]);
    }

    // Pointers to members rather than the callbacks' values are stored, so a callback assigned
    // after construction is still found when a bar changes. Each lambda copies its pointer because
    // this array ends with the constructor.
    const std::function<void (float)> MixerControls::*callbacks[] = {
        &MixerControls::onOsc1LevelChange,      &MixerControls::onOsc2LevelChange,
        &MixerControls::onOsc3LevelChange,      &MixerControls::onRingMod13LevelChange,
        &MixerControls::onRingMod23LevelChange, &MixerControls::onNoiseLevelChange,
    };
    for (int c = 0; c < numChannels; ++c)
        getBar (c).onChange = [this, member = callbacks[c]] (float value)
        {
            if (this->*member != nullptr)
                (this->*member) (value);
        };
}

// The single path for the six setters; false is the argument that keeps the bar from reporting the
// new value as an edit.
void MixerControls::setLevel (int channel, float value)
{
    getBar (channel).setValue (value, false);
}

void MixerControls::setOsc1Level (float value)
{
    setLevel (osc1Channel, value);
}

void MixerControls::setOsc2Level (float value)
{
    setLevel (osc2Channel, value);
}

void MixerControls::setOsc3Level (float value)
{
    setLevel (osc3Channel, value);
}

void MixerControls::setRingMod13Level (float value)
{
    setLevel (ringMod13Channel, value);
}

void MixerControls::setRingMod23Level (float value)
{
    setLevel (ringMod23Channel, value);
}

void MixerControls::setNoiseLevel (float value)
{
    setLevel (noiseChannel, value);
}

void MixerControls::paint (juce::Graphics& g)
{
    style::fillRoundedPanel (g, getWidth(), getHeight());
    style::outlineRoundedPanel (g, getWidth(), getHeight());
    style::drawRotatedTitle (g, "Mixer", juce::Font (18.0f, juce::Font::bold), { 12.0f, 20.0f });
}

void MixerControls::resized()
{
    auto r = getLocalBounds().reduced (14);
    r.removeFromLeft (28);

    for (int c = 0; c < numChannels; ++c)
    {
        auto& bar = getBar (c);
        // A channel takes 7 pixels for its bar and 25 for its caption, so channel c starts at 42 +
        // 32 * c, channel 5 at 202. The component is widened by its own margins and overlaps its
        // surroundings, while the layout still counts 7. Below a panel width of 248 the last
        // channels are cut short.
        bar.setBounds (r.removeFromLeft (7).expanded (bar.marginX, bar.marginY));
        getCaption (c).setBounds (r.removeFromLeft (25));
    }
}
