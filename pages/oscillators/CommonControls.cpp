/*
 * Passes edits from five controls to the owner's callbacks and places the controls in fixed-size
 * columns. An edit runs from a control to its lambda, which calls the matching callback if one is
 * set; a value from the owner comes back through a setter, and the knob setters suppress
 * notification so that it is not sent out again. The painting and the layout share fixed offsets:
 * the title strip drawn by paint fits in the space that resized leaves free on the left, so change
 * them together.
 */
#include "pages/oscillators/CommonControls.h"

#include "pages/oscillators/OscillatorPageStyle.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace style = OscillatorPageStyle;

namespace
{
// Value is deduced from both arguments, which must therefore agree exactly: the knob handlers cast
// their double to float for this reason. An unset callback is skipped, because calling an empty
// std::function throws.
template <typename Value>
void call (const std::function<void (Value)>& callback, Value value)
{
    if (callback != nullptr)
        callback (value);
}
} // namespace

CommonControls::CommonControls()
    : startPhase ("%+d", Palette::textDimBrightColours.size(), Palette::textDimBrightColours.data(),
                  0, 120, 0, getRegularFont10(), 0)
    , fixedNote ("", Palette::textDimBrightColours.size(), Palette::textDimBrightColours.data(), 0,
                 127, 0, getRegularFont10(), 0)
    , driftCaption (style::caption ("Oscillator\nDrift", getRegularFont10()))
    , rateCaption (style::caption ("Rate", getRegularFont10()))
    , depthCaption (style::caption ("Depth", getRegularFont10()))
    , vibratoCaption (style::caption ("Mod Wheel Vibrato", getRegularFont10()))
    , phaseCaption (style::caption ("Phase", getRegularFont10()))
    , fixedNoteCaption (style::caption ("Fixed Note", getRegularFont10()))
{
    for (auto* knob : { &driftKnob, &vibratoRateKnob, &vibratoDepthKnob })
    {
        knob->useDarkBody();
        addAndMakeVisible (*knob);
    }

    startPhase.fillColour = Palette::pureBlack;
    fixedNote.fillColour = Palette::pureBlack;
    fixedNote.offAtMinimum = true;

    // The list type is spelled out because the pointers have different classes, from which no
    // common element type could be deduced.
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &startPhase, &fixedNote, &driftCaption, &rateCaption, &depthCaption, &vibratoCaption,
             &phaseCaption, &fixedNoteCaption })
        addAndMakeVisible (child);

    driftKnob.onValueChange = [this] { call (onDriftChange, (float) driftKnob.getValue()); };
    startPhase.onChange = [this] (int value) { call (onStartPhaseChange, value); };
    fixedNote.onChange = [this] (int note) { call (onFixedNoteChange, note); };
    vibratoRateKnob.onValueChange = [this]
    { call (onVibratoRateChange, (float) vibratoRateKnob.getValue()); };
    vibratoDepthKnob.onValueChange = [this]
    { call (onVibratoDepthChange, (float) vibratoDepthKnob.getValue()); };
}

void CommonControls::setDrift (float value)
{
    driftKnob.setValue (value, juce::dontSendNotification);
}

void CommonControls::setStartPhase (int value)
{
    // No notification argument is passed here, unlike for the knobs, so the silence of this setter
    // rests on the control's own setValue.
    startPhase.setValue (value);
}

void CommonControls::setFixedNote (int note)
{
    fixedNote.setValue (note);
}

void CommonControls::setVibratoRate (float value)
{
    vibratoRateKnob.setValue (value, juce::dontSendNotification);
}

void CommonControls::setVibratoDepth (float value)
{
    vibratoDepthKnob.setValue (value, juce::dontSendNotification);
}

void CommonControls::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (Palette::accentBlueDark);
    // The clamp to zero keeps the size from going negative while the panel is narrower or lower
    // than 4 pixels, for instance before its first layout.
    g.fillRect (2, 2, juce::jmax (0, w - 4), juce::jmax (0, h - 4));
    g.setColour (style::headerBlue());
    g.fillRect (2, 2, 26, juce::jmax (0, h - 4));

    g.setColour (Palette::textDim);
    g.drawHorizontalLine (68, (float) (w - 100), (float) (w - 20));

    style::drawRotatedTitle (g, "Common", juce::Font (18.0f), { 10.0f, 12.0f });
}

void CommonControls::resized()
{
    // The inset of 2 matches the border that paint leaves. With the 32 pixels taken next, the
    // first column starts at x 34, clear of the title strip, which ends at 28.
    auto r = getLocalBounds().reduced (2);
    r.removeFromLeft (32);

    auto column = r.removeFromLeft (60);
    driftKnob.setBounds (column.removeFromTop (54));
    driftCaption.setBounds (column.removeFromTop (20));

    column = r.removeFromLeft (60);
    column.removeFromTop (12);
    startPhase.setBounds (column.removeFromTop (20).reduced (10, 1));
    column.removeFromTop (2);
    phaseCaption.setBounds (column.removeFromTop (10));
    column.removeFromTop (6);
    fixedNote.setBounds (column.removeFromTop (20).reduced (10, 1));
    column.removeFromTop (2);
    fixedNoteCaption.setBounds (column.removeFromTop (10));

    r.removeFromTop (8);
    r.removeFromBottom (8);
    vibratoCaption.setBounds (r.removeFromBottom (10));
    r.removeFromLeft (6);
    r.removeFromRight (10);
    r.removeFromBottom (8);

    // An odd width gives its spare pixel to the depth half. The knobs stay 54 pixels square even
    // in a smaller area, where they would reach past it rather than shrink.
    auto left = r.removeFromLeft (r.getWidth() / 2);
    rateCaption.setBounds (left.removeFromBottom (10));
    vibratoRateKnob.setBounds (left.withSizeKeepingCentre (54, 54));
    depthCaption.setBounds (r.removeFromBottom (10));
    vibratoDepthKnob.setBounds (r.withSizeKeepingCentre (54, 54));
}
