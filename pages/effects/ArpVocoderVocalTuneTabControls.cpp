/*
 * Draws three captioned tabs and turns a mouse press on one of them into a selection and a
 * callback. The rectangles laid out in resized serve both the painting and the hit test, so what
 * is seen and what can be pressed agree.
 */
#include "pages/effects/ArpVocoderVocalTuneTabControls.h"

#include "widgets/Fonts.h"
#include "widgets/Palette.h"

ArpVocoderVocalTuneTabControls::ArpVocoderVocalTuneTabControls()
{
    for (auto* text : { "Arpeggiator", "Vocoder", "Vocal Tune" })
    {
        auto* caption = captions.add (new SimpleTextIndicator (
            text, Palette::textFaintDimColours.size(), Palette::textFaintDimColours.data(),
            juce::Justification::centred, getSemiboldFont16()));
        addAndMakeVisible (caption);
    }
    // Has to follow the loop, since it recolours all three captions through their pointers.
    setSelectedTab (0);
}

void ArpVocoderVocalTuneTabControls::setSelectedTab (int tab)
{
    if (!juce::isPositiveAndBelow (tab, numTabs))
        return;
    selectedTab = tab;
    for (int i = 0; i < numTabs; ++i)
        captions[i]->setColourIndex (i == tab ? 1 : 0);
    repaint();
}

void ArpVocoderVocalTuneTabControls::enabledMouseDown (const juce::MouseEvent& e)
{
    for (int i = 0; i < numTabs; ++i)
    {
        if (!tabs[i].contains (e.getPosition()))
            continue;
        // Pressing the tab that is already selected reports nothing, so the callback signals real
        // changes only.
        if (i == selectedTab)
            return;
        // Selected before the callback runs, so getSelectedTab already gives the new tab inside
        // it.
        setSelectedTab (i);
        if (onTabChanged)
            onTabChanged (i);
        return;
    }
}

void ArpVocoderVocalTuneTabControls::paint (juce::Graphics& g)
{
    for (int i = 0; i < numTabs; ++i)
    {
        const auto t = tabs[i].toFloat();
        if (i == selectedTab)
            g.setColour (Palette::accentBlueDark);
        else
            g.setGradientFill (juce::ColourGradient (
                Palette::accentBlue.brighter (0.25f), t.getCentreX(), t.getY(),
                Palette::accentBlue.darker (0.25f), t.getCentreX(), t.getBottom(), false));
        juce::Path shape;
        // Only the upper corners are rounded; the lower edge is pushed 2 pixels past the tab's
        // rectangle.
        shape.addRoundedRectangle (t.getX(), t.getY(), t.getWidth(), t.getHeight() + 2.0f, 5.0f,
                                   5.0f, true, true, false, false);
        g.fillPath (shape);
    }
}

void ArpVocoderVocalTuneTabControls::resized()
{
    auto r = getLocalBounds();
    for (int i = 0; i < numTabs; ++i)
    {
        // The tabs start at x = 0, 102 and 204; the 2-pixel gaps belong to no tab, so a press
        // there does nothing.
        if (i > 0)
            r.removeFromLeft (2);
        tabs[i] = r.removeFromLeft (100);
        captions[i]->setBounds (tabs[i]);
    }
}
