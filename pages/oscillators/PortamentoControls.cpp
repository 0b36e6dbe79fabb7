#include "pages/oscillators/PortamentoControls.h"

#include "pages/oscillators/OscillatorNames.h"
#include "pages/oscillators/OscillatorPageStyle.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace style = OscillatorPageStyle;

PortamentoControls::PortamentoControls()
    : preGlide ("%+d", Palette::textDimBrightColours.size(), Palette::textDimBrightColours.data(),
                -12, 12, 0, getRegularFont10(), 0)
    , modeChooser (quorlan::numPortamentoModeNames, quorlan::portamentoModeNames,
                   Palette::textDimBrightColours.size(), Palette::textDimBrightColours.data(),
                   juce::Justification::centred, getRegularFont10(), false)
    , timeCaption (style::caption ("Time", getRegularFont10()))
    , preGlideCaption (style::caption ("Pre Glide", getRegularFont10()))
    , modeCaption (style::caption ("Mode", getRegularFont10()))
{
    timeKnob.useDarkBody();
    preGlide.addValueLabel (0, "Off");
    preGlide.fillColour = style::headerBlue();
    modeChooser.fillColour = style::headerBlue();

    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &timeKnob, &preGlide, &modeChooser, &timeCaption, &preGlideCaption, &modeCaption })
        addAndMakeVisible (child);

    timeKnob.onValueChange = [this]
    {
        if (onTimeChange != nullptr)
            onTimeChange ((float) timeKnob.getValue());
    };
    preGlide.onChange = [this] (int semitones)
    {
        if (onPreGlideChange != nullptr)
            onPreGlideChange (semitones);
    };
    modeChooser.onChange = [this] (int index)
    {
        if (onModeChange != nullptr)
            onModeChange (index);
    };
}

void PortamentoControls::setTime (float value)
{
    timeKnob.setValue (value, juce::dontSendNotification);
}

void PortamentoControls::setPreGlide (int semitones)
{
    preGlide.setValue (semitones);
}

void PortamentoControls::setMode (int index)
{
    modeChooser.setIndex (index, false);
}

void PortamentoControls::paint (juce::Graphics& g)
{
    style::paintHeaderPanel (g, "Portamento", getWidth(), getHeight());
}

void PortamentoControls::resized()
{
    auto r = getLocalBounds();
    r.removeFromTop (30);
    r.removeFromLeft (10);
    auto column = r.removeFromLeft (72);
    column.removeFromBottom (4);
    timeCaption.setBounds (column.getX(), column.getBottom() - 21, column.getWidth(), 10);
    timeKnob.setBounds (column.withTrimmedBottom (10));

    auto right = getLocalBounds().removeFromRight (80).withTrimmedRight (12);
    right.removeFromTop (30);
    right.removeFromBottom (14);
    modeChooser.setBounds (right.removeFromBottom (18));
    modeCaption.setBounds (right.removeFromBottom (16));
    right.removeFromLeft (20);
    right.removeFromBottom (6);
    preGlide.setBounds (right.removeFromBottom (18));
    preGlideCaption.setBounds (right.removeFromBottom (16));
}
