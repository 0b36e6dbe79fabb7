/*
 * Builds, lays out and paints the panel for one LFO and ties its controls to parameters. A user's
 * change travels from a widget through a small forwarding lambda to one of the panel's public
 * callbacks, and a value from the owner travels back through a setter that updates the widget.
 * paint and resized work out their geometry separately from the same insets and a few shared
 * constants, so a change of layout usually has to be made in both. bindLfo hands the callback and
 * setter pairs to a ControlBinder as a table.
 */
#include "controls/LfoControls.h"

#include "controls/ControlBinder.h"
#include "controls/NameTables.h"
#include "model/ParameterIds.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

#include <BinaryData.h>

namespace
{
// The three LFOs' phase offsets share one window, 0 to 119: the value an oscillator's start
// phase uses for "Free" (120) lies outside it and must never be offered.
ParameterRange phaseOffsetRange()
{
    return parameterRange (ParameterIds::lfo1PhaseOffset);
}

constexpr int waveformFrameWidth = 83, waveformFrameHeight = 15;
// Row 3 of resized gives a button a 35 pixel slot less 4 on each side, which is exactly this width
// of 27. A new width here needs new slots there.
constexpr int buttonWidth = 27, buttonHeight = 23;
// The top of the picture box. paint draws the box from it and resized starts the picture's column
// at it, so the two move together.
constexpr int titleAreaBottom = 36;
// Falls in the 10 pixel gap that resized leaves before the delay knob: 9 + 150 + 8 + 58 + 58 + 54
// = 337, and the knob's slot starts at 347. resized does not read this value, so new widths there
// need a new divider here.
constexpr int dividerX = 344;

const auto left = juce::Justification::left;
const auto centred = juce::Justification::centred;

/** Captions and choosers are drawn in the one dim text colour. */
SimpleTextIndicator caption (const char* text, int justification, juce::Font font)
{
    return { text, Palette::textDimColours.size(), Palette::textDimColours.data(), justification,
             std::move (font) };
}

// `numTexts` has to match the length of `texts`, since the bare pointer carries no length.
MultiTextControl chooser (int numTexts, const char* const* texts)
{
    return { numTexts,
             texts,
             Palette::textDimColours.size(),
             Palette::textDimColours.data(),
             centred,
             getRegularFont12(),
             true };
}
} // namespace

juce::String LfoControls::PhaseOffsetControl::getDisplayText() const
{
    // One step is three degrees: 40 reads as 120, and the window's top value, 119, reads as 357.
    // 360, the same angle as 0, therefore never appears.
    return juce::String (value * 3);
}

// The class declares sharedTables ahead of the buttons, so it already exists when their
// initialisers ask it for the sprite. Members are built in declaration order, whatever the order
// of this list, so moving it below them would break that.
LfoControls::LfoControls (juce::String titleToShow, bool isUnipolar)
    : title (std::move (titleToShow))
    , unipolar (isUnipolar)
    , waveformSelector (BinaryData::lfo_wave_type_png, BinaryData::lfo_wave_type_pngSize, 0.0f,
                        quorlan::numLfoWaveformNames, true, false)
    , rateCaption (caption ("Rate", centred, getSemiboldFont16()))
    , slewCaption (caption ("Slew", centred, getRegularFont12()))
    , delayCaption (caption ("Delay", centred, getSemiboldFont16()))
    , commonButton (&sharedTables->getButtonSprite(), 0, 1, true)
    , oneShotButton (&sharedTables->getButtonSprite(), 0, 1, true)
    , keySyncButton (&sharedTables->getButtonSprite(), 0, 1, true)
    , commonCaption (caption ("Common", centred, getRegularFont12()))
    , oneShotCaption (caption ("One Shot", left, getRegularFont12()))
    , keySyncCaption (caption ("Key Sync", left, getRegularFont12()))
    , rateSyncChooser (chooser (quorlan::numSyncRateNames, quorlan::syncRateNames))
    , delaySyncChooser (chooser (quorlan::numSyncRateNames, quorlan::syncRateNames))
    , rateSyncCaption (caption ("Sync", left, getRegularFont12()))
    , delaySyncCaption (caption ("Sync", centred, getRegularFont12()))
    , phase ("%+d", Palette::textDimColours.size(), Palette::textDimColours.data(),
             phaseOffsetRange().minimum, phaseOffsetRange().maximum, 0, getRegularFont12(), 0)
    , phaseCaption (caption ("Phase", left, getRegularFont12()))
    , delayTriggerChooser (chooser (quorlan::numTriggerModeNames, quorlan::triggerModeNames))
    , delayTriggerCaption (caption ("Trigger", left, getRegularFont12()))
    , fadeTypeChooser (chooser (quorlan::numLfoFadeTypeNames, quorlan::lfoFadeTypeNames))
    , fadeTypeCaption (caption ("Fade Type", left, getRegularFont12()))
{
    waveformDisplay.menuBuilder = buildLfoWaveformMenu;
    waveformSelector.menuBuilder = buildLfoWaveformMenu;

    for (auto* knob : { &rateKnob, &slewKnob, &delayKnob })
    {
        knob->fillColour = Palette::accentBlueDark;
        knob->pointerColour = Palette::textDim;
    }

    for (auto* control :
         { &rateSyncChooser, &delaySyncChooser, &delayTriggerChooser, &fadeTypeChooser })
        control->fillColour = Palette::accentBlueDark;
    phase.fillColour = Palette::accentBlueDark;

    // The returned lambda refers to the panel's callback member instead of copying it. The owner
    // can therefore assign or replace a callback after construction, and one that is still empty
    // is skipped when the change arrives.
    const auto forwardInt = [] (std::function<void (int)>& callback)
    {
        return [&callback] (int value)
        {
            if (callback)
                callback (value);
        };
    };

    waveformDisplay.onChange = forwardInt (onWaveformChange);
    waveformSelector.onChange = forwardInt (onWaveformChange);
    rateSyncChooser.onChange = forwardInt (onRateSyncChange);
    delaySyncChooser.onChange = forwardInt (onDelaySyncChange);
    phase.onChange = forwardInt (onPhaseOffsetChange);
    delayTriggerChooser.onChange = forwardInt (onDelayTriggerChange);
    fadeTypeChooser.onChange = forwardInt (onFadeTypeChange);

    // onValueChange passes no argument, so the lambda keeps a reference to the knob and reads its
    // value at that moment. The knob works in double and the callback takes float, hence the cast.
    const auto forwardKnob = [] (SimpleKnob& knob, std::function<void (float)>& callback)
    {
        knob.onValueChange = [&knob, &callback]
        {
            if (callback)
                callback ((float) knob.getValue());
        };
    };
    forwardKnob (rateKnob, onRateChange);
    forwardKnob (slewKnob, onSlewRateChange);
    forwardKnob (delayKnob, onDelayChange);

    // onClick carries no state either, so the toggle state is read from the button when the click
    // is reported.
    const auto forwardButton = [] (juce::Button& button, std::function<void (bool)>& callback)
    {
        button.onClick = [&button, &callback]
        {
            if (callback)
                callback (button.getToggleState());
        };
    };
    forwardButton (commonButton, onCommonChange);
    forwardButton (oneShotButton, onOneShotChange);
    forwardButton (keySyncButton, onKeySyncChange);

    // The list type is spelled out because the pointers have different types and nothing could be
    // deduced from them. Later children lie in front: the captions follow the knobs, whose bounds
    // reach a few pixels into the caption row, so the caption text is drawn over the knob.
    for (auto* child : std::initializer_list<juce::Component*>{
             &waveformDisplay,     &waveformSelector,    &rateKnob,        &slewKnob,
             &delayKnob,           &rateCaption,         &slewCaption,     &delayCaption,
             &commonButton,        &oneShotButton,       &keySyncButton,   &commonCaption,
             &oneShotCaption,      &keySyncCaption,      &rateSyncChooser, &delaySyncChooser,
             &rateSyncCaption,     &delaySyncCaption,    &phase,           &phaseCaption,
             &delayTriggerChooser, &delayTriggerCaption, &fadeTypeChooser, &fadeTypeCaption })
        addAndMakeVisible (child);
}

// Updates both views of the waveform. The picture is told not to notify, otherwise a refresh by
// the owner would come back through onWaveformChange as if the user had made it.
void LfoControls::setWaveform (int index)
{
    waveformDisplay.setWaveform (index, false);
    waveformSelector.setIndex (index);
}

// The knob and the picture both take the rate. For a shape that depends on the rate, a value of
// 0.5 turns the knob to its middle and shows five cycles.
void LfoControls::setRate (float value)
{
    rateKnob.setValue (value, juce::dontSendNotification);
    waveformDisplay.setRate (value);
}

void LfoControls::setSlewRate (float value)
{
    // Without dontSendNotification the knob would run onValueChange and report the owner's own
    // value back as an edit.
    slewKnob.setValue (value, juce::dontSendNotification);
}

void LfoControls::setDelay (float value)
{
    delayKnob.setValue (value, juce::dontSendNotification);
}

void LfoControls::setRateSync (int index)
{
    rateSyncChooser.setIndex (index, false);
}

void LfoControls::setDelaySync (int index)
{
    delaySyncChooser.setIndex (index, false);
}

// Takes steps, not degrees: 30 is shown as 90.
void LfoControls::setPhaseOffset (int value)
{
    phase.setValue (value);
}

void LfoControls::setDelayTrigger (int index)
{
    delayTriggerChooser.setIndex (index, false);
}

void LfoControls::setFadeType (int index)
{
    fadeTypeChooser.setIndex (index, false);
}

void LfoControls::setCommon (bool isOn)
{
    // A notification here would count as a click, and the lambda from forwardButton would pass the
    // owner's value on to onCommonChange.
    commonButton.setToggleState (isOn, juce::dontSendNotification);
}

void LfoControls::setOneShot (bool isOn)
{
    oneShotButton.setToggleState (isOn, juce::dontSendNotification);
}

void LfoControls::setKeySync (bool isOn)
{
    keySyncButton.setToggleState (isOn, juce::dontSendNotification);
}

void LfoControls::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const auto x = (float) bounds.getX(), y = (float) bounds.getY();
    const auto w = (float) bounds.getWidth(), h = (float) bounds.getHeight();
    const auto outline = Palette::textBright.darker (0.4f);

    // The one pixel inset keeps the outline inside the component, because a stroke is centred on
    // its edge and half of it falls outside. The jmax calls stop a very small component from
    // giving a negative size.
    const juce::Rectangle<float> panel{ x + 1.0f, y + 1.0f, juce::jmax (w - 2.0f, 0.0f),
                                        juce::jmax (h - 2.0f, 0.0f) };
    g.setGradientFill (
        juce::ColourGradient::vertical (Palette::accentBlue.brighter (0.25f), panel.getY(),
                                        Palette::accentBlue.darker (0.25f), panel.getBottom()));
    g.fillRoundedRectangle (panel, 5.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (panel, 5.0f, 1.0f);

    g.setColour (outline.withAlpha (0.5f));
    g.drawVerticalLine (dividerX, panel.getY(), panel.getBottom());

    g.setColour (Palette::accentBlue.darker (1.5f));
    g.setFont (getSemiboldFont18());
    g.drawText (title + (unipolar ? " (Unipolar)" : " (Bipolar)"),
                juce::Rectangle<float> (x + 13.0f, y + 1.0f, juce::jmax (w - 26.0f, 0.0f), 30.0f),
                juce::Justification::left, true);

    // Matches the left column in resized: 9 pixels in, at most 150 wide. With a height of 200 the
    // box runs from 36 to 191, leaving the same 9 pixel margin at the bottom.
    const juce::Rectangle<float> graphicBox{
        x + 9.0f, (float) titleAreaBottom, juce::jmin (juce::jmax (w - 18.0f, 0.0f), 150.0f),
        juce::jmax (y + 9.0f + juce::jmax (h - 18.0f, 0.0f) - (float) titleAreaBottom, 0.0f)
    };
    g.setColour (Palette::accentBlueDark);
    g.fillRoundedRectangle (graphicBox, 5.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (graphicBox, 5.0f, 1.0f);
}

void LfoControls::resized()
{
    auto inner = getLocalBounds().reduced (9);

    auto column = inner.removeFromLeft (150);
    // setTop keeps the bottom edge where it is, so this cuts the title area off the column. The
    // jmin stops the top from passing the bottom when the panel is short.
    column.setTop (juce::jmin (titleAreaBottom, column.getBottom()));
    column.removeFromBottom (4);
    const auto slot = column.removeFromBottom (waveformFrameHeight);
    // The selector keeps its exact frame size, centred in the strip: (150 - 83) / 2 puts it 33
    // pixels into the column.
    waveformSelector.setBounds (
        slot.withSizeKeepingCentre (waveformFrameWidth, waveformFrameHeight));
    // Has to follow the two removeFromBottom calls, because the picture takes what the selector's
    // strip leaves, less 10 pixels on each side.
    waveformDisplay.setBounds (column.reduced (10));

    inner.removeFromLeft (8);
    auto right = inner;

    // Row 1: knobs and the common button stand on the caption row below them.
    const auto row1 = right.removeFromTop (52);
    const auto captionRow = right.removeFromTop (14);
    // The line on which row 1 stands, 9 + 52 = 61 in a panel tall enough for the row. Vertical
    // positions in this row are offsets from it; the slices cut from `band` supply only x and
    // width.
    const auto y1 = captionRow.getY();
    auto band = row1.withBottom (captionRow.getBottom());
    // Each call cuts its slice from the left of `band`, so the order of the calls is the order on
    // screen. With y1 at 61 a knob covers 11 to 65, and a caption lifted by 1 starts at 60, tucked
    // under the dial.
    const auto knobWithCaption =
        [&band, y1] (SimpleKnob& knob, SimpleTextIndicator& caption, int width, int captionLift)
    {
        const auto slice = band.removeFromLeft (width);
        caption.setBounds (slice.getX(), y1 - captionLift, slice.getWidth(), 14);
        knob.setBounds (slice.getX(), y1 - 50, slice.getWidth(), 54);
    };
    knobWithCaption (rateKnob, rateCaption, 58, 1);
    knobWithCaption (slewKnob, slewCaption, 58, 0);
    {
        const auto slice = band.removeFromLeft (54);
        commonCaption.setBounds (slice.getX(), y1, slice.getWidth(), 14);
        // The button's lower edge rests on y1, directly above its caption, and the division
        // centres it: (54 - 27) / 2 puts it 13 pixels into the slice.
        commonButton.setBounds (slice.getX() + (slice.getWidth() - buttonWidth) / 2,
                                y1 - buttonHeight, buttonWidth, buttonHeight);
    }
    band.removeFromLeft (10);
    knobWithCaption (delayKnob, delayCaption, 58, 1);
    {
        const auto slice = band.removeFromLeft (54);
        delaySyncCaption.setBounds (slice.getX(), y1, slice.getWidth(), 14);
        delaySyncChooser.setBounds (slice.getX(), y1 - 18, slice.getWidth(), 18);
    }

    // Row 2: choosers, each followed by its caption.
    right.removeFromTop (14);
    // The first four slots of this row add up to 58 + 32 + 48 + 48 = 186, and those of row 3 to 35
    // + 52 + 35 + 64 = 186. That lines up the delay trigger and fade type choosers, so widths in
    // the two rows should change together.
    auto row2 = right.removeFromTop (18);
    rateSyncChooser.setBounds (row2.removeFromLeft (58).reduced (4, 0));
    rateSyncCaption.setBounds (row2.removeFromLeft (32));
    phase.setBounds (row2.removeFromLeft (48).reduced (4, 0));
    phaseCaption.setBounds (row2.removeFromLeft (48));
    delayTriggerChooser.setBounds (row2.removeFromLeft (58).reduced (4, 0));
    delayTriggerCaption.setBounds (row2.removeFromLeft (40));

    // Row 3: the buttons are as tall as their picture, taller than the row.
    right.removeFromTop (14);
    auto row3 = right.removeFromTop (18);
    oneShotButton.setBounds (row3.removeFromLeft (35).reduced (4, 0).withHeight (buttonHeight));
    oneShotCaption.setBounds (row3.removeFromLeft (52));
    keySyncButton.setBounds (row3.removeFromLeft (35).reduced (4, 0).withHeight (buttonHeight));
    keySyncCaption.setBounds (row3.removeFromLeft (64));
    fadeTypeChooser.setBounds (row3.removeFromLeft (58).reduced (4, 0));
    // Takes whatever width is left, so this caption is the one that shrinks or grows with the
    // panel.
    fadeTypeCaption.setBounds (row3);
}

namespace
{
using Panel = LfoControls;

// A row joins one callback, one parameter key and one setter. The callback and the setter in a row
// take the same value type, and a row with mismatched members would send one control's edits to
// another's parameter.
const ControlBinder::Row<Panel> lfoRows[] = {
    { &Panel::onWaveformChange, LfoKey::waveform, &Panel::setWaveform },
    { &Panel::onPhaseOffsetChange, LfoKey::phaseOffset, &Panel::setPhaseOffset },
    { &Panel::onSlewRateChange, LfoKey::slewRate, &Panel::setSlewRate },
    { &Panel::onDelayChange, LfoKey::delay, &Panel::setDelay },
    { &Panel::onDelaySyncChange, LfoKey::delaySync, &Panel::setDelaySync },
    { &Panel::onRateChange, LfoKey::rate, &Panel::setRate },
    { &Panel::onRateSyncChange, LfoKey::rateSync, &Panel::setRateSync },
    { &Panel::onOneShotChange, LfoKey::oneShot, &Panel::setOneShot },
    { &Panel::onKeySyncChange, LfoKey::keySync, &Panel::setKeySync },
    { &Panel::onCommonChange, LfoKey::common, &Panel::setCommon },
    { &Panel::onDelayTriggerChange, LfoKey::delayTrigger, &Panel::setDelayTrigger },
    { &Panel::onFadeTypeChange, LfoKey::fade, &Panel::setFadeType },
};
} // namespace

// `lfo` counts from 1 and goes into the name unchecked. The key function joins the prefix and the
// key's entry in lfoSuffixes, so the keys must remain valid indices into that table.
void bindLfo (LfoControls& panel, int lfo, ControlBinder& bind)
{
    const auto prefix = "Lfo" + juce::String (lfo);
    bind.group (panel, lfoRows,
                [&prefix] (int key) { return juce::Identifier (prefix + lfoSuffixes[key]); });
}
