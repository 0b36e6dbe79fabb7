/*
 * Draws the panel for a modulation source without editable settings: a rounded box with a title
 * and, if asked for, a bar for a received controller value. ModDetails places the indicator and
 * only lays it out; whoever owns the panel sets the bar through the getters.
 */
#include "pages/modulation/ModDetails.h"

#include "widgets/Palette.h"

ReceivedValueIndicator::ReceivedValueIndicator()
    : bar (Palette::mediumBlue, Palette::mediumBlue, Palette::outlineGrey)
{
    addAndMakeVisible (bar);
}

void ReceivedValueIndicator::paint (juce::Graphics& g)
{
    g.fillAll (Palette::accentBlue);
    g.setColour (Palette::textDim);
    g.drawRect (getLocalBounds(), 1);

    const juce::Rectangle<int> captions (8, 8, juce::jmax (0, getWidth() - 16),
                                         juce::jmax (0, juce::jmin (getHeight() - 16, 12)));
    g.setFont (juce::Font (10.0f));
    g.drawText ("0", captions, juce::Justification::left, false);
    g.drawText ("127", captions, juce::Justification::right, false);
    g.setFont (juce::Font (16.0f));
    g.drawText ("Received Value", captions, juce::Justification::centred, false);
}

void ReceivedValueIndicator::resized()
{
    // The 16 pixels taken off the top keep the bar clear of the captions. At the 278 by 50 that
    // ModDetails gives, the captions span y 8 to 20 and the bar is 262 by 18, starting at y 24.
    auto r = getLocalBounds().reduced (8);
    r.removeFromTop (16);
    bar.setBounds (
        r.withWidth (juce::jmax (0, r.getWidth())).withHeight (juce::jmax (0, r.getHeight())));
}

ModDetails::ModDetails (juce::String titleToShow, bool showReceivedValue)
    : title (std::move (titleToShow))
{
    if (showReceivedValue)
        addAndMakeVisible (receivedValue);
}

void ModDetails::paint (juce::Graphics& g)
{
    const auto box =
        juce::Rectangle<float> (1.0f, 1.0f, (float) getWidth() - 2.0f, (float) getHeight() - 2.0f);
    // The indicator's visibility doubles as the constructor's flag, so hiding it later would also
    // change this box's colour.
    g.setColour (receivedValue.isVisible() ? Palette::accentBlueDark : Palette::accentBlue);
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (Palette::textDim);
    g.drawRoundedRectangle (box, 5.0f, 1.0f);

    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.drawText (title,
                juce::Rectangle<int> (13, 1, getWidth() - 26, juce::jmin (getHeight() - 2, 30)),
                juce::Justification::left, true);
}

void ModDetails::resized()
{
    receivedValue.setBounds (getLocalBounds().withSizeKeepingCentre (278, 50));
}
