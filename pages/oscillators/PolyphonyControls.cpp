#include "pages/oscillators/PolyphonyControls.h"

#include "pages/oscillators/OscillatorNames.h"
#include "pages/oscillators/OscillatorPageStyle.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace style = OscillatorPageStyle;

PolyphonyControls::PolyphonyControls()
    : caption (
        style::caption ("Polyphonic Mode", getRegularFont10(), true, juce::Justification::right))
    , modeChooser (quorlan::numPolyphonyModeNames, quorlan::polyphonyModeNames,
                   Palette::textDimBrightColours.size(), Palette::textDimBrightColours.data(),
                   juce::Justification::centred, getRegularFont10(), true)
{
    modeChooser.fillColour = Palette::pureBlack;
    addAndMakeVisible (caption);
    addAndMakeVisible (modeChooser);

    modeChooser.onChange = [this] (int index)
    {
        if (onModeChange != nullptr)
            onModeChange (index);
    };
}

void PolyphonyControls::setMode (int index)
{
    modeChooser.setIndex (index, false);
}

void PolyphonyControls::resized()
{
    auto r = getLocalBounds();
    caption.setBounds (r.removeFromLeft (80));
    modeChooser.setBounds (r);
}
