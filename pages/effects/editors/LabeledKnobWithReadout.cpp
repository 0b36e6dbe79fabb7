#include "pages/effects/editors/LabeledKnobWithReadout.h"

#include "widgets/Palette.h"

LabeledKnobWithReadout::LabeledKnobWithReadout (const char* captionText, int width)
    : SimpleKnob (0.0, 1.0)
    , readoutWidth (width)
    , caption (captionText)
    , readout ("0.0", Palette::textDimColours.size(), Palette::textDimColours.data(),
               juce::Justification::centred, juce::Font (16.0f))
{
    readout.fillColour = Palette::deepBlue;
    readout.outlineColour = Palette::textBright.darker (1.8f);
    // Some names (the delay ratios with "OFF") are wider than their read-out: squeezed, they
    // stay readable in full, where an ellipsis would hide which side is off.
    readout.setMinimumHorizontalScale (juce::Font::getDefaultMinimumHorizontalScaleFactor());
    knob.useDarkBody();
    knob.onValueChange = [this]
    {
        if (onValueChange)
            onValueChange ((float) knob.getValue());
    };
    addAndMakeVisible (readout);
    addAndMakeVisible (knob);
}

void LabeledKnobWithReadout::setValue (float x)
{
    knob.setValue (x, juce::dontSendNotification);
    readout.setText (juce::String (x, 1));
}

void LabeledKnobWithReadout::setKnobValue (float x)
{
    knob.setValue (x, juce::dontSendNotification);
}

void LabeledKnobWithReadout::setReadoutText (const juce::String& text)
{
    readout.setText (text);
}

bool LabeledKnobWithReadout::hitTest (int x, int y)
{
    // The outer bounds are as wide as the read-out column; only the inner knob's disc is a knob.
    const auto local = knob.getLocalPoint (this, juce::Point<int> (x, y));
    return knob.hitTest (local.x, local.y);
}

void LabeledKnobWithReadout::paint (juce::Graphics& g)
{
    const juce::Font font (11.0f);
    const auto textWidth = font.getStringWidth (caption);
    const auto k = knob.getBounds();
    g.setColour (Palette::textDim);
    g.setFont (font);
    g.drawText (caption, k.getX() + (k.getWidth() - textWidth) / 2, k.getBottom() - 4, textWidth,
                12, juce::Justification::centred, true);
}

void LabeledKnobWithReadout::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    readout.setBounds ((w - readoutWidth) / 2, h - 18, readoutWidth, juce::jmin (18, h));
    knob.setBounds (w / 2 - 33, 21, 66, 66);
}
