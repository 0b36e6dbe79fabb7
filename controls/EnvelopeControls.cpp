/*
 * Lays out and runs one envelope's panel: the graphic editor, six bars, three knobs, two choosers
 * and a note number. A user's edit leaves through the panel's on...Change callbacks, with
 * continuous values as 0 to 1, and the owner shows stored values through the set... methods, which
 * do not fire those callbacks. Both slopes and the sustain rate appear twice, as a bar and as the
 * bend or tilt of the graphic, where the value is inverted. The graphic holds the current shape;
 * shapeCopy is only a working copy for changing one field.
 */
#include "controls/EnvelopeControls.h"

#include "controls/NameTables.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace
{
const ColourSet& captionColours()
{
    return Palette::textDimBrightColours;
}

std::unique_ptr<FittedTextIndicator> makeCaption (const juce::String& text,
                                                  int justification = juce::Justification::centred)
{
    return std::make_unique<FittedTextIndicator> (
        text, captionColours().size(), captionColours().data(), justification, getRegularFont10());
}

// Entry i labels bars[i], so the order has to follow the bar constants.
const char* const barCaptionTexts[] = { "Attack Slope", "Decay Slope",  "Attack Track",
                                        "Decay Track",  "Sustain Rate", "Sustain Time" };

// Decides how the constructor builds each bar. The same three bars need the conversions below in
// both their callback and their setter, so a change here has to be made there too.
bool isBipolarBar (int bar)
{
    return bar == EnvelopeControls::attackTrackBar || bar == EnvelopeControls::decayTrackBar
           || bar == EnvelopeControls::sustainRateBar;
}

/** A bipolar bar's -1..1 as the parameter's 0..1, and back. */
float bipolarToNormalised (float v)
{
    // For example, 0.5 on the bar becomes 0.75, and normalisedToBipolar (0.75) gives 0.5 again.
    return (v + 1.0f) * 0.5f;
}
float normalisedToBipolar (float x)
{
    return 2.0f * x - 1.0f;
}

// The owner may leave any callback unset, and calling an empty std::function would throw. Taking
// the callback by reference means the one assigned at the time of the event is used, so owners can
// set it after construction.
void call (const std::function<void (float)>& callback, float value)
{
    if (callback != nullptr)
        callback (value);
}

void call (const std::function<void (int)>& callback, int value)
{
    if (callback != nullptr)
        callback (value);
}
} // namespace

// The index selects two variants. Index 0 has its own count of touch trigger names but takes them
// from the same table, so an index means the same name in every panel; indices 0 and 1 label the
// first knob "Velocity", the others "Delay".
EnvelopeControls::EnvelopeControls (juce::String titleText, int index)
    : title (std::move (titleText))
    , envelopeIndex (index)
    , triggerChooser (quorlan::numTriggerModeNames, quorlan::triggerModeNames,
                      captionColours().size(), captionColours().data(),
                      juce::Justification::centred, getRegularFont10(), true)
    , touchTriggerChooser (
          index == 0 ? quorlan::numAmpEnvelopeTouchTriggerNames : quorlan::numTouchTriggerNames,
          quorlan::touchTriggerNames, captionColours().size(), captionColours().data(),
          juce::Justification::centred, getRegularFont10(), true)
    , trackNote ("%d", captionColours().size(), captionColours().data(), 0, 127, 0,
                 getRegularBaseFont().withHeight (11.0f), 0)
    , triggerCaption ("Trigger", captionColours().size(), captionColours().data(),
                      juce::Justification::centred, getRegularFont10())
    , monoCaption ("Mono", captionColours().size(), captionColours().data(),
                   juce::Justification::right, getRegularFont10())
    , animateCaption ("Animate", captionColours().size(), captionColours().data(),
                      juce::Justification::right, getRegularFont10())
    , trackNoteCaption ("Track\nNote", captionColours().size(), captionColours().data(),
                        juce::Justification::centred, getRegularFont10())
{
    addAndMakeVisible (graphic);
    // The graphic calls this on each drag step, after changing its shape but before rebuilding its
    // outline, so getShape() already holds the new value.
    graphic.onChange = [this]
    {
        if (onShapeChange != nullptr)
            onShapeChange (graphic.getShape());
    };

    // All captions are added before the first bar, which puts the bars in front of them. This
    // matters because resized() extends each bar beyond its strip by the bar's margins.
    for (int i = 0; i < numBars; ++i)
    {
        barCaptions[(size_t) i] = makeCaption (barCaptionTexts[i]);
        addAndMakeVisible (*barCaptions[(size_t) i]);
    }
    for (int i = 0; i < numBars; ++i)
    {
        bars[(size_t) i] = std::make_unique<BarGraphControl> (
            Palette::barFill, Palette::textBright, Palette::barBackground, 2, 5, isBipolarBar (i));
        addAndMakeVisible (*bars[(size_t) i]);
    }

    // The three curve bars also bend the graphic before they report, so the outline follows the
    // bar while the owner writes the parameter; the owner's refresh then sets the same values.
    bars[attackSlopeBar]->onChange = [this] (float v)
    {
        // The curve runs against the slope. Slope 0 gives curve 1 and an exponent of 1, a straight
        // line; slope 0.75 gives curve 0.25 and an exponent of 0.4375, which rises fast and then
        // flattens.
        setGraphicField (EnvelopeShape::attackCurveField, 1.0f - v);
        call (onAttackSlopeChange, v);
    };
    bars[decaySlopeBar]->onChange = [this] (float v)
    {
        setGraphicField (EnvelopeShape::decayCurveField, 1.0f - v);
        call (onDecaySlopeChange, v);
    };
    bars[sustainRateBar]->onChange = [this] (float v)
    {
        // The bar's centre gives a tilt of 0.5, which keeps the sustain stage level. At 0.5 on the
        // bar the normalised rate is 0.75 and the tilt 0.25, so the stage ends higher by 7.5 % of
        // the graphic's height, as far as the top allows.
        setGraphicField (EnvelopeShape::sustainTiltField, 1.0f - bipolarToNormalised (v));
        call (onSustainRateChange, bipolarToNormalised (v));
    };
    // The track bars and the sustain time have no counterpart in the graphic, so they only report.
    bars[attackTrackBar]->onChange = [this] (float v)
    { call (onAttackTrackChange, bipolarToNormalised (v)); };
    bars[decayTrackBar]->onChange = [this] (float v)
    { call (onDecayTrackChange, bipolarToNormalised (v)); };
    bars[sustainTimeBar]->onChange = [this] (float v) { call (onSustainTimeChange, v); };

    // Starts the bars from the initial shape with the same inversion as above. The callbacks are
    // already installed, hence the false, which keeps this from being reported as an edit.
    bars[attackSlopeBar]->setValue (1.0f - shapeCopy.attackCurve, false);
    bars[decaySlopeBar]->setValue (1.0f - shapeCopy.decayCurve, false);
    bars[sustainRateBar]->setValue (normalisedToBipolar (1.0f - shapeCopy.sustainTilt), false);

    // Pointers to the members, not copies: the callbacks are normally still empty here, and a copy
    // would stay empty after the owner assigns them. The order has to match the knob constants
    // used by the setters.
    const std::array<std::function<void (float)>*, numKnobs> knobCallbacks{ &onVelocityChange,
                                                                            &onRepeatsChange,
                                                                            &onLevelTrackChange };
    // bindEnvelope() makes the same test, index below 2, to choose the parameter behind this knob,
    // so the two have to change together. The callback is onVelocityChange in both cases.
    const char* const knobCaptionTexts[] = { envelopeIndex < 2 ? "Velocity" : "Delay", "Repeat",
                                             "Level Track" };
    for (int i = 0; i < numKnobs; ++i)
    {
        auto knob = std::make_unique<SimpleKnob> (0.0, 1.0);
        knob->fillColour = Palette::accentBlueDark;
        knob->pointerColour = Palette::textDim;
        // Taken before the unique_ptr is moved into the array; afterwards knob is null, while the
        // object and this address remain.
        auto* knobPointer = knob.get();
        auto* callback = knobCallbacks[(size_t) i];
        knob->onValueChange = [knobPointer, callback]
        { call (*callback, (float) knobPointer->getValue()); };
        knobs[(size_t) i] = std::move (knob);
        addAndMakeVisible (*knobs[(size_t) i]);

        knobCaptions[(size_t) i] = makeCaption (knobCaptionTexts[i]);
        addAndMakeVisible (*knobCaptions[(size_t) i]);
    }

    triggerChooser.fillColour = Palette::accentBlueDark;
    triggerChooser.onChange = [this] (int i) { call (onTriggerModeChange, i); };
    addAndMakeVisible (triggerChooser);

    touchTriggerChooser.fillColour = Palette::accentBlueDark;
    touchTriggerChooser.onChange = [this] (int i) { call (onTouchTriggerChange, i); };
    addAndMakeVisible (touchTriggerChooser);

    trackNote.fillColour = Palette::accentBlueDark;
    trackNote.onChange = [this] (int n) { call (onTrackNoteChange, n); };
    addAndMakeVisible (trackNote);

    for (auto* caption : { &triggerCaption, &monoCaption, &animateCaption, &trackNoteCaption })
        addAndMakeVisible (*caption);
}

void EnvelopeControls::setGraphicField (int field, float value)
{
    // Starts from the graphic's present shape, because a drag changes the graphic without updating
    // shapeCopy. Writing back an older copy would undo the dragged times and level.
    shapeCopy = graphic.getShape();
    if (auto* target = shapeCopy.field (field))
    {
        *target = value;
        // setShape() clamps each field to 0..1, ignores a NaN and does not call onChange, so no
        // shape report results.
        graphic.setShape (shapeCopy);
    }
}

// Used for the values the graphic edits itself: bindEnvelope() passes fields 0, 2, 4 and 6 for
// attack, decay, sustain level and release. The other fields are reached through the slope and
// rate setters.
void EnvelopeControls::setShapeValue (float x, int field)
{
    // The owner passes the field from its own table; an index outside the shape is a caller's
    // mistake that must not write beyond it.
    if (field < 0 || field >= EnvelopeShape::numFields)
        return;
    setGraphicField (field, x);
}

// Updates both views of the slope. The inversion has to stay the same as in the bar's onChange, or
// the outline would jump when the owner shows the value just written.
void EnvelopeControls::setAttackSlope (float x)
{
    setGraphicField (EnvelopeShape::attackCurveField, 1.0f - x);
    bars[attackSlopeBar]->setValue (x, false);
}

void EnvelopeControls::setDecaySlope (float x)
{
    setGraphicField (EnvelopeShape::decayCurveField, 1.0f - x);
    bars[decaySlopeBar]->setValue (x, false);
}

// x is already normalised, so the tilt is taken from it directly and only the bar needs
// converting: 0.75 gives a tilt of 0.25 and a bar value of 0.5.
void EnvelopeControls::setSustainRate (float x)
{
    setGraphicField (EnvelopeShape::sustainTiltField, 1.0f - x);
    bars[sustainRateBar]->setValue (normalisedToBipolar (x), false);
}

void EnvelopeControls::setSustainTime (float x)
{
    bars[sustainTimeBar]->setValue (x, false);
}

// Takes the parameter's 0 to 1, so 0.5 puts the bar at its centre.
void EnvelopeControls::setAttackTrack (float x)
{
    bars[attackTrackBar]->setValue (normalisedToBipolar (x), false);
}

void EnvelopeControls::setDecayTrack (float x)
{
    bars[decayTrackBar]->setValue (normalisedToBipolar (x), false);
}

// Also shows the delay on panels with index 2 and up, where bindEnvelope() ties this knob to that
// parameter.
void EnvelopeControls::setVelocity (float x)
{
    knobs[velocityKnob]->setValue (x, juce::dontSendNotification);
}

void EnvelopeControls::setRepeats (float x)
{
    knobs[repeatKnob]->setValue (x, juce::dontSendNotification);
}

void EnvelopeControls::setLevelTrack (float x)
{
    knobs[levelTrackKnob]->setValue (x, juce::dontSendNotification);
}

void EnvelopeControls::setTriggerMode (int index)
{
    triggerChooser.setIndex (index, false);
}

void EnvelopeControls::setTouchTrigger (int index)
{
    touchTriggerChooser.setIndex (index, false);
}

// The note is one parameter shared by all envelopes, so it can change without an edit on this
// panel.
void EnvelopeControls::setTrackNote (int note)
{
    trackNote.setValue (note);
}

void EnvelopeControls::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    // Inset by one pixel so that the outline stays inside the component. The jmax calls here and
    // below keep a very small panel from producing negative sizes.
    const auto panel = juce::Rectangle<int> (bounds.getX() + 1, bounds.getY() + 1,
                                             juce::jmax (bounds.getWidth() - 2, 0),
                                             juce::jmax (bounds.getHeight() - 2, 0))
                           .toFloat();
    const auto outline = Palette::textBright.darker (0.4f);

    g.setGradientFill (juce::ColourGradient (
        Palette::accentBlue.brighter (0.25f), panel.getCentreX(), panel.getY(),
        Palette::accentBlue.darker (0.25f), panel.getCentreX(), panel.getBottom(), false));
    g.fillRoundedRectangle (panel, 5.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (panel, 5.0f, 1.0f);

    g.setColour (Palette::accentBlue.darker (1.5f));
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.drawText (title,
                juce::Rectangle<int> (bounds.getX() + 13, bounds.getY() + 1,
                                      juce::jmax (bounds.getWidth() - 26, 0), 30),
                juce::Justification::left, true);

    // Repeats the column layout of resized(), but from an inset of 9 instead of 10, so the boxes
    // start a pixel further left than the children. The widths, the gap of 8 and the top at 36
    // have to match those in resized().
    auto inner = juce::Rectangle<int> (bounds.getX() + 9, bounds.getY() + 9,
                                       juce::jmax (bounds.getWidth() - 18, 0),
                                       juce::jmax (bounds.getHeight() - 18, 0));
    const auto graphicBox = inner.removeFromLeft (graphicWidth).withTop (36);
    inner.removeFromLeft (8);
    const auto barBox = inner.removeFromLeft (barColumnWidth);
    for (const auto& box : { graphicBox, barBox })
    {
        g.setColour (Palette::accentBlueDark);
        g.fillRoundedRectangle (box.toFloat(), 5.0f);
        g.setColour (outline);
        g.drawRoundedRectangle (box.toFloat(), 5.0f, 1.0f);
    }
}

void EnvelopeControls::resized()
{
    auto area = getLocalBounds().reduced (10);
    // withTop() moves only the upper edge, to y = 36, which leaves the strip above free for the
    // title.
    graphic.setBounds (area.removeFromLeft (graphicWidth).withTop (36));
    area.removeFromLeft (8);

    auto column = area.removeFromLeft (barColumnWidth).reduced (8);
    for (int i = 0; i < numBars; ++i)
    {
        auto& bar = *bars[(size_t) i];
        // Each bar uses 14 pixels for its caption, 3 for the strip and 3 for the gap, with no gap
        // after the last: 6 * 20 - 3 = 117 in all.
        barCaptions[(size_t) i]->setBounds (column.removeFromTop (14).reduced (2));
        // The column advances by the strip alone, while the component also covers its margins and
        // so reaches into the space around it.
        bar.setBounds (column.removeFromTop (3).expanded (bar.marginX, bar.marginY));
        if (i < numBars - 1)
            column.removeFromTop (3);
    }

    auto right = area;
    auto knobRow = right.removeFromTop (64).withTrimmedLeft (8);
    const auto cellWidth = knobRow.getWidth() / numKnobs;
    for (int i = 0; i < numKnobs; ++i)
    {
        // The last knob takes whatever is left, so no rounding pixels are lost: a row of 100
        // splits into 33, 33 and 34.
        auto cell = i < numKnobs - 1 ? knobRow.removeFromLeft (cellWidth) : knobRow;
        // Leaves the lower 10 of the row's 64 pixels for the caption.
        knobs[(size_t) i]->setBounds (cell.removeFromTop (54));
        knobCaptions[(size_t) i]->setBounds (cell);
    }

    // This gap also holds the trigger caption, which is placed 18 pixels above its chooser further
    // down.
    right.removeFromTop (24);
    right.removeFromRight (7);
    // The column is cut from the right edge inwards, so the order of these removals sets the order
    // on screen: note number outermost, then the choosers.
    auto noteColumn = right.removeFromRight (40);
    trackNote.setBounds (noteColumn.removeFromTop (18));
    trackNoteCaption.setBounds (noteColumn.removeFromTop (26));
    right.removeFromRight (10);

    auto chooserColumn = right.removeFromRight (64);
    const auto triggerArea = chooserColumn.removeFromTop (18);
    triggerChooser.setBounds (triggerArea);
    triggerCaption.setBounds (triggerArea.translated (0, -18));
    // The side captions are placed relative to their choosers, in the 50 pixels to the left,
    // without being cut from the remaining area.
    monoCaption.setBounds (triggerArea.getX() - 50, triggerArea.getY(), 50, 18);
    chooserColumn.removeFromTop (8);
    const auto touchArea = chooserColumn.removeFromTop (18);
    touchTriggerChooser.setBounds (touchArea);
    animateCaption.setBounds (touchArea.getX() - 50, touchArea.getY(), 50, 18);
}
