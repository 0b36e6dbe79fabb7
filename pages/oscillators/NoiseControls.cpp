/*
 * Connects a chooser of noise types to one optional callback and stacks it with its caption below
 * the panel title. The index that travels both ways is a position in the noise type name table, so
 * reordering that table changes what a given index means.
 */
#include "pages/oscillators/NoiseControls.h"

#include "pages/oscillators/OscillatorNames.h"
#include "pages/oscillators/OscillatorPageStyle.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace style = OscillatorPageStyle;

NoiseControls::NoiseControls()
    : typeCaption (style::caption ("Type", getRegularFont10()))
    , typeChooser (quorlan::numNoiseTypeNames, quorlan::noiseTypeNames,
                   Palette::textDimBrightColours.size(), Palette::textDimBrightColours.data(),
                   juce::Justification::centred, getRegularFont10(), true)
{
    typeChooser.fillColour = Palette::pureBlack;
    addAndMakeVisible (typeCaption);
    addAndMakeVisible (typeChooser);

    typeChooser.onChange = [this] (int index)
    {
        if (onTypeChange != nullptr)
            onTypeChange (index);
    };
}

void NoiseControls::setType (int index)
{
    // The false keeps a value set by the owner from coming back through onTypeChange.
    typeChooser.setIndex (index, false);
}

void NoiseControls::paint (juce::Graphics& g)
{
    style::fillRoundedPanel (g, getWidth(), getHeight());
    style::outlineRoundedPanel (g, getWidth(), getHeight());
    style::drawTitle (g, "Noise", getWidth(), getHeight());
}

void NoiseControls::resized()
{
    auto r = getLocalBounds().reduced (2);
    // The 30 pixels leave room for the title drawn by paint. The caption then takes y 32 to 52,
    // and the chooser, after its inset, 55 to 73.
    r.removeFromTop (30);
    typeCaption.setBounds (r.removeFromTop (20));
    typeChooser.setBounds (r.removeFromTop (24).reduced (10, 3));
}
