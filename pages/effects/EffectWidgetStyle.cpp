/*
 * Builds captions and choosers with the shared dim text colours and draws the rule under a group
 * caption.
 */
#include "pages/effects/EffectWidgetStyle.h"

#include "widgets/Fonts.h"
#include "widgets/Palette.h"

SimpleTextIndicator makeEffectCaption (const char* text, juce::Font font, int justification)
{
    return { text, Palette::textDimColours.size(), Palette::textDimColours.data(), justification,
             font };
}

MultiTextControl makeEffectChooser (int count, const char* const* texts, bool popupOnClick)
{
    return { count,
             texts,
             Palette::textDimColours.size(),
             Palette::textDimColours.data(),
             juce::Justification::centred,
             getRegularFont10(),
             popupOnClick };
}

// The caption must have its bounds before this is called, and the rule takes the colour already
// set on g. A centre of 100 and a half width of 30 give a line from 70 to 130.
void drawCaptionRule (juce::Graphics& g, const juce::Component& caption, int halfWidth)
{
    const auto centre = caption.getBounds().getCentreX();
    g.drawHorizontalLine (caption.getBottom() + 2, (float) (centre - halfWidth),
                          (float) (centre + halfWidth));
}
