/*
 * Builds the unison panel and links its two controls to the owner. A user's change runs from the
 * control's own callback to the matching function of the panel, if one is assigned. Values set by
 * the owner take the other way and must not come back as user changes.
 */
#include "pages/oscillators/UnisonControls.h"

#include "pages/oscillators/OscillatorNames.h"
#include "pages/oscillators/OscillatorPageStyle.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace style = OscillatorPageStyle;

UnisonControls::UnisonControls()
    : voicesCaption (style::caption ("Voices", getRegularFont10()))
    , detuneCaption (style::caption ("Unison\nDetune", getRegularFont10()))
    , voicesChooser (quorlan::numUnisonVoiceNames, quorlan::unisonVoiceNames,
                     Palette::textDimBrightColours.size(), Palette::textDimBrightColours.data(),
                     juce::Justification::centred, getRegularFont12(), false)
{
    detuneKnob.useDarkBody();
    voicesChooser.fillColour = style::headerBlue();

    addAndMakeVisible (detuneKnob);
    addAndMakeVisible (voicesCaption);
    addAndMakeVisible (detuneCaption);
    addAndMakeVisible (voicesChooser);

    voicesChooser.onChange = [this] (int index)
    {
        if (onVoicesChange != nullptr)
            onVoicesChange (index);
    };
    detuneKnob.onValueChange = [this]
    {
        if (onDetuneChange != nullptr)
            onDetuneChange ((float) detuneKnob.getValue());
    };
}

void UnisonControls::setVoices (int index)
{
    voicesChooser.setIndex (index, false);
}

void UnisonControls::setDetune (float value)
{
    // Without dontSendNotification the knob would call onValueChange and report the owner's own
    // value back to it.
    detuneKnob.setValue (value, juce::dontSendNotification);
}

void UnisonControls::paint (juce::Graphics& g)
{
    style::paintHeaderPanel (g, "Unison", getWidth(), getHeight());
}

void UnisonControls::resized()
{
    // The strips need 146 pixels of height: 30 for the header, 16 and 20 from the top, then 12, 24
    // and 44 from the bottom. The knob grows to 54 and so reaches 5 pixels into its caption.
    auto r = getLocalBounds();
    r.removeFromTop (30);
    voicesCaption.setBounds (r.removeFromTop (16));
    voicesChooser.setBounds (r.removeFromTop (20).reduced (17, 2));
    r.removeFromBottom (12);
    detuneCaption.setBounds (r.removeFromBottom (24));
    detuneKnob.setBounds (r.removeFromBottom (44).expanded (0, 5));
}
