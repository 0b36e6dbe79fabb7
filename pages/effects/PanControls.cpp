/*
 * Builds the pan section: three knobs and a sync-rate chooser with their captions. A user's change
 * travels from the widget through its handler to the matching callback member, which the owner may
 * assign later or leave empty. Values come back through the setters, which move the widgets
 * without notifying, so an owner can return a value it was just told without starting a loop.
 * paint() takes the positions of its lines from the children's bounds, so resized() must have
 * placed them first.
 */
#include "pages/effects/PanControls.h"

#include "controls/NameTables.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace
{
SimpleTextIndicator caption (const char* text, juce::Font font,
                             int justification = juce::Justification::centred)
{
    return { text, Palette::textDimColours.size(), Palette::textDimColours.data(), justification,
             font };
}
} // namespace

PanControls::PanControls()
    : autoCaption (caption ("Auto", getSemiboldFont16()))
    , positionCaption (caption ("Position", getRegularFont10()))
    , rateCaption (caption ("Rate", getRegularFont10()))
    , depthCaption (caption ("Depth", getRegularFont10()))
    , syncRateCaption (caption ("Sync Rate", getRegularFont10(), juce::Justification::right))
    , syncRateChooser (quorlan::numSyncRateNames, quorlan::syncRateNames,
                       Palette::textDimColours.size(), Palette::textDimColours.data(),
                       juce::Justification::centred, getRegularFont10(), true)
{
    // The handler refers to the callback member and the knob instead of copying them, so a
    // callback assigned after construction is still found. An empty one is skipped, as an empty
    // std::function must not be called.
    const auto reportKnob = [] (std::function<void (float)>& callback, SimpleKnob& knob)
    {
        knob.useDarkBody();
        knob.onValueChange = [&callback, &knob]
        {
            if (callback)
                callback ((float) knob.getValue());
        };
    };
    reportKnob (onPositionChange, positionKnob);
    reportKnob (onRateChange, rateKnob);
    reportKnob (onDepthChange, depthKnob);

    syncRateChooser.fillColour = Palette::accentBlue.darker (1.5f);
    syncRateChooser.onChange = [this] (int index)
    {
        if (onSyncRateChange)
            onSyncRateChange (index);
    };

    // The casts give the braced list the single element type the loop needs. The captions go in
    // before the knobs, so the knobs lie in front where the two overlap.
    for (juce::Component* child :
         { (juce::Component*) &autoCaption, (juce::Component*) &positionCaption,
           (juce::Component*) &rateCaption, (juce::Component*) &depthCaption,
           (juce::Component*) &syncRateCaption, (juce::Component*) &positionKnob,
           (juce::Component*) &rateKnob, (juce::Component*) &depthKnob,
           (juce::Component*) &syncRateChooser })
        addAndMakeVisible (child);
}

void PanControls::setPosition (float x)
{
    positionKnob.setValue (x, juce::dontSendNotification);
}

void PanControls::setRate (float x)
{
    rateKnob.setValue (x, juce::dontSendNotification);
}

void PanControls::setDepth (float x)
{
    depthKnob.setValue (x, juce::dontSendNotification);
}

void PanControls::setSyncRate (int index)
{
    syncRateChooser.setIndex (index, false);
}

void PanControls::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    g.fillAll (Palette::accentBlueDark);
    g.setColour (Palette::accentBlue.darker (1.5f));
    g.fillRect (0, 0, w, juce::jmin (23, h));

    g.setColour (Palette::textDim);
    g.setFont (juce::Font (16.0f));
    g.drawText ("Pan", 8, 0, juce::jmax (0, w - 16), 23, juce::Justification::left);

    g.setColour (Palette::textDim.withAlpha (0.6f));
    const auto a = autoCaption.getBounds();
    g.drawHorizontalLine (a.getBottom(), (float) a.getX() + 16.0f, (float) a.getRight() - 16.0f);
    const auto c = syncRateChooser.getBounds();
    // The caption ends 6 pixels below its knob, so this is the knobs' bottom edge; the corner
    // drawn there turns down along the chooser's left side.
    const auto y = rateCaption.getBottom() - 6;
    g.drawHorizontalLine (y, (float) c.getX() - 8.0f, (float) c.getX() + 12.0f);
    g.drawVerticalLine (c.getX(), (float) y, (float) y + 8.0f);
}

void PanControls::resized()
{
    // Three knobs of 54 pixels take 162 and the rest makes four equal gaps: at width 202 sp is 10
    // and the knobs start at 10, 74 and 138. A much narrower panel makes sp negative and the knobs
    // overlap.
    const auto sp = (getWidth() - 162) / 4;
    auto r = getLocalBounds();
    r.removeFromTop (23);
    // Cutting off the first gap and the Position knob centres the caption over Rate and Depth: at
    // width 202 it spans 64 to 202, whose middle, 133, is also that of 74 to 192.
    autoCaption.setBounds (r.removeFromTop (20).withTrimmedLeft (54 + sp));

    auto knobRow = r.removeFromTop (54);
    int x = knobRow.getX() + sp;
    for (auto [knob, text] :
         { std::pair<SimpleKnob*, SimpleTextIndicator*> (&positionKnob, &positionCaption),
           std::pair<SimpleKnob*, SimpleTextIndicator*> (&rateKnob, &rateCaption),
           std::pair<SimpleKnob*, SimpleTextIndicator*> (&depthKnob, &depthCaption) })
    {
        knob->setBounds (x, knobRow.getY(), 54, 54);
        text->setBounds (x + (54 - 40) / 2, knob->getBottom() - 6, 40, 12);
        x += 54 + sp;
    }

    r.removeFromTop (12);
    auto chooserRow = r.removeFromTop (18).reduced (12, 0);
    syncRateChooser.setBounds (chooserRow.removeFromRight (48));
    syncRateCaption.setBounds (chooserRow.withTrimmedRight (4));
}
