/*
 * Sends the edits of two knobs to optional callbacks and lays the knobs and their captions over a
 * picture that fills the panel. Values from the owner are set without notification, so they do not
 * come back as edits.
 */
#include "pages/oscillators/LevelControls.h"

#include "pages/oscillators/OscillatorPageStyle.h"
#include "widgets/Drawables.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace style = OscillatorPageStyle;

namespace
{
FittedTextIndicator levelCaption (const char* text)
{
    // The braced return builds the indicator in its final place, which matters because a JUCE
    // component cannot be copied.
    return { text, Palette::textDimColours.size(), Palette::textDimColours.data(),
             juce::Justification::centred, getRegularFont15() };
}
} // namespace

LevelControls::LevelControls()
    : effectsCaption (levelCaption ("Effects"))
    , outputCaption (levelCaption ("Output"))
    , routing (getLevelsRoutingDrawable())
{
    // The picture lies under the knobs and captions.
    addAndMakeVisible (routing);
    addAndMakeVisible (effectsCaption);
    addAndMakeVisible (outputCaption);
    for (auto* knob : { &preFxKnob, &postFxKnob })
    {
        knob->useDarkBody();
        addAndMakeVisible (*knob);
    }

    preFxKnob.onValueChange = [this]
    {
        if (onPreFxLevelChange != nullptr)
            onPreFxLevelChange ((float) preFxKnob.getValue());
    };
    postFxKnob.onValueChange = [this]
    {
        if (onPostFxLevelChange != nullptr)
            onPostFxLevelChange ((float) postFxKnob.getValue());
    };
}

void LevelControls::setPreFxLevel (float value)
{
    preFxKnob.setValue (value, juce::dontSendNotification);
}

void LevelControls::setPostFxLevel (float value)
{
    postFxKnob.setValue (value, juce::dontSendNotification);
}

void LevelControls::resized()
{
    routing.setBounds (getLocalBounds());
    preFxKnob.setBounds (17, 47, 54, 54);
    postFxKnob.setBounds (83, 18, 54, 54);
    // The captions are centred on the knobs, so the knob bounds must be set first: a knob at x 17
    // has its centre at 44, which puts this caption at 19 to 69. It sits above its knob, while the
    // other is measured from the panel's bottom edge.
    effectsCaption.setBounds (preFxKnob.getBounds().getCentreX() - 25, 20, 50, 20);
    outputCaption.setBounds (postFxKnob.getBounds().getCentreX() - 25, getHeight() - 30, 50, 20);
}
