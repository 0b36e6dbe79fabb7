/*
 * Builds one oscillator's panel, where the oscillator index picks the tint, the waveform hue and
 * the number in the title. Edits pass from the controls through the lambdas of connectCallbacks to
 * the owner's callbacks, and the setters bring values back, without notification for the knobs.
 * The knobs are handled by number, so the caption texts and both bounds tables must follow the
 * Knob order. resized also computes the waveform box that paint draws.
 */
#include "pages/oscillators/OscillatorControls.h"

#include "pages/oscillators/OscillatorNames.h"
#include "pages/oscillators/OscillatorPageStyle.h"
#include "widgets/Drawables.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

#include <BinaryData.h>

namespace style = OscillatorPageStyle;

namespace
{
const juce::Colour oscillatorTints[] = { juce::Colour (0xff3c2d3d), juce::Colour (0xff2d3d2f),
                                         juce::Colour (0xff2d373d) };
constexpr float waveformHues[] = { -0.04f, 0.41f, 0.6f };

// The line breaks count for the layout: resized gives a caption 12 pixels of height per line, so a
// text with another number of lines needs a new height there.
const char* const knobCaptionTexts[] = { "Pulse Width\n/ Wave Table\nIndex",
                                         "Wave\nTable\nInterpolation",
                                         "Hard",
                                         "Virtual\nSync",
                                         "Detune\nCents",
                                         "Density\nDetune",
                                         "Density" };

// Keeps the lookups in the three-entry tables in range: -1 becomes 0 and 5 becomes 2.
int clampIndex (int index)
{
    return juce::jlimit (0, 2, index);
}

NumericTextControl offsetControl (int minimum, int maximum)
{
    // The format writes a plus sign before values that are not negative, so 5 reads +5, which
    // marks the number as an offset.
    const auto& colours = Palette::textDimBrightColours;
    return { "%+d", colours.size(), colours.data(), minimum, maximum, 0, juce::Font (14.0f), 0 };
}

template <typename Value>
void call (const std::function<void (Value)>& callback, Value value)
{
    if (callback != nullptr)
        callback (value);
}
} // namespace

void fillOscillatorWaveformMenu (juce::PopupMenu& menu, int current)
{
    // Item ids start at 1 because a JUCE popup menu returns 0 when it is dismissed, so frame 0 has
    // id 1. A current value outside the table ticks nothing.
    for (int i = 0; i < quorlan::numOscillatorWaveformNames; ++i)
        menu.addItem (i + 1, quorlan::oscillatorWaveformNames[i], true, i == current);
}

// Members are initialised in the order of their declaration, so index has to be declared before
// waveformSelector, whose hue is looked up with it.
OscillatorControls::OscillatorControls (int oscillatorIndex)
    : index (clampIndex (oscillatorIndex))
    , waveformSelector (BinaryData::wave_source_png, BinaryData::wave_source_pngSize,
                        waveformHues[index], quorlan::numOscillatorWaveformNames, true, false)
    , semitone (offsetControl (-64, 63))
    , pitchWheel (offsetControl (-12, 12))
    , semitoneCaption (style::caption ("Semitone", getRegularFont10(), false))
    , pitchWheelCaption (style::caption ("Pitch Wheel", getRegularFont10(), false))
{
    for (int k = 0; k < numKnobs; ++k)
    {
        knobs[(size_t) k] = std::make_unique<SimpleKnob> (0.0, 1.0);
        style::makeLightKnob (*knobs[(size_t) k]);
        // The count of 1 offers the caption just the first colour of the set, although the pointer
        // leads to the whole array.
        knobCaptions[(size_t) k] = std::make_unique<FittedTextIndicator> (
            knobCaptionTexts[k], 1, Palette::textDimBrightColours.data(),
            juce::Justification::centred, getRegularFont10());
    }

    background = std::make_unique<quorlan::IconComponent> (
        getOscillatorSwirlsDrawable (oscillatorTints[index]));
    background->setAlpha (0.5f);
    // The swirls never change: drawn once into an image, not traced again on every repaint.
    background->setBufferedToImage (true);

    waveformSelector.menuBuilder = fillOscillatorWaveformMenu;
    semitone.fillColour = Palette::pureBlack;
    pitchWheel.fillColour = Palette::pureBlack;

    // The swirls go first so that every control lies over them.
    addAndMakeVisible (*background);
    addAndMakeVisible (waveformSelector);
    for (auto& knob : knobs)
        addAndMakeVisible (*knob);
    for (auto& knobCaption : knobCaptions)
        addAndMakeVisible (*knobCaption);
    addAndMakeVisible (semitone);
    addAndMakeVisible (pitchWheel);
    addAndMakeVisible (semitoneCaption);
    addAndMakeVisible (pitchWheelCaption);

    // Comes after the loop that creates the knobs, since the wiring needs them to exist.
    connectCallbacks();
}

void OscillatorControls::connectCallbacks()
{
    waveformSelector.onChange = [this] (int frame) { call (onWaveformChange, frame); };

    // Knob 2 is the hard sync (the band width parameter) and knob 3 the virtual sync depth:
    // the callbacks are named after the parameters, not listed in knob order.
    const std::pair<Knob, std::function<void (float)> OscillatorControls::*> wiring[] = {
        { pulseWidthKnob, &OscillatorControls::onPulseWidthChange },
        { wavetableInterpolationKnob, &OscillatorControls::onWavetableInterpolationChange },
        { hardKnob, &OscillatorControls::onBandWidthChange },
        { virtualSyncKnob, &OscillatorControls::onSyncDepthChange },
        { centsKnob, &OscillatorControls::onCentsChange },
        { densityDetuneKnob, &OscillatorControls::onDensityDetuneChange },
        { densityKnob, &OscillatorControls::onDensityChange },
    };
    for (auto [knob, member] : wiring)
    {
        auto& slider = getKnob (knob);
        // The reference capture stays valid after the loop because it refers to the knob itself,
        // which the panel owns. The callback is reached through its member pointer at the time of
        // the edit, so the owner may assign it later.
        slider.onValueChange = [this, &slider, member = member]
        { call (this->*member, (float) slider.getValue()); };
    }

    // The control captioned Pitch Wheel carries the bend range in semitones; setBendRange is its
    // way back.
    pitchWheel.onChange = [this] (int value) { call (onBendRangeChange, value); };
    semitone.onChange = [this] (int value) { call (onSemitoneChange, value); };
}

void OscillatorControls::setWaveform (int frame)
{
    waveformSelector.setIndex (frame);
}

void OscillatorControls::setPulseWidth (float value)
{
    getKnob (pulseWidthKnob).setValue (value, juce::dontSendNotification);
}

void OscillatorControls::setWavetableInterpolation (float value)
{
    getKnob (wavetableInterpolationKnob).setValue (value, juce::dontSendNotification);
}

void OscillatorControls::setSyncDepth (float value)
{
    getKnob (virtualSyncKnob).setValue (value, juce::dontSendNotification);
}

// Moves the knob captioned Hard, matching the wiring in connectCallbacks. If one of the two is
// changed alone, edits and stored values would use different knobs.
void OscillatorControls::setBandWidth (float value)
{
    getKnob (hardKnob).setValue (value, juce::dontSendNotification);
}

void OscillatorControls::setCents (float value)
{
    getKnob (centsKnob).setValue (value, juce::dontSendNotification);
}

void OscillatorControls::setDensityDetune (float value)
{
    getKnob (densityDetuneKnob).setValue (value, juce::dontSendNotification);
}

void OscillatorControls::setDensity (float value)
{
    getKnob (densityKnob).setValue (value, juce::dontSendNotification);
}

void OscillatorControls::setBendRange (int semitones)
{
    pitchWheel.setValue (semitones);
}

void OscillatorControls::setSemitone (int semitones)
{
    semitone.setValue (semitones);
}

void OscillatorControls::paint (juce::Graphics& g)
{
    style::fillRoundedPanel (g, getWidth(), getHeight());
    style::drawTitle (g, "Oscillator " + juce::String (index + 1), getWidth(), getHeight());

    // The box is painted by the panel and so lies beneath its children: the half-transparent
    // swirls tint it, and the selector covers its inside.
    g.setColour (Palette::pureBlack);
    g.fillRect (waveformBox);
    g.setColour (Palette::outlineGrey);
    g.drawRect (waveformBox, 1);
}

// The outline is drawn after the children because the swirls cover the whole panel and would tint
// it if paint drew it.
void OscillatorControls::paintOverChildren (juce::Graphics& g)
{
    style::outlineRoundedPanel (g, getWidth(), getHeight());
}

void OscillatorControls::resized()
{
    // The swirls reach past the group on every side; the group clips them.
    background->setBounds (-44, -114, getWidth() + 170, getHeight() + 200);

    // The right-hand block is 120 pixels wide and is used up from the bottom: captions first, then
    // the number fields, and the waveform box gets the height that is left.
    auto block = getLocalBounds().reduced (12, 10).removeFromRight (120);

    auto row = block.removeFromBottom (20);
    semitoneCaption.setBounds (row.removeFromLeft (56));
    pitchWheelCaption.setBounds (row.removeFromRight (56));

    row = block.removeFromBottom (18);
    semitone.setBounds (row.removeFromLeft (56).reduced (8, 0));
    pitchWheel.setBounds (row.removeFromRight (56).reduced (8, 0));

    block.removeFromTop (10);
    // Centred in the block: 20 pixels on either side of 80 make 120. At a panel height of 208 the
    // remaining height is 140, so the box starts at 20 + 30 = 50.
    waveformBox = { block.getX() + 20, block.getY() + (block.getHeight() - 80) / 2, 80, 80 };
    waveformSelector.setBounds (waveformBox.reduced (10));

    const juce::Rectangle<int> knobBounds[] = {
        { 30, 20, 50, 50 },  { 100, 20, 50, 50 },  { 170, 20, 50, 50 },  { 14, 110, 50, 50 },
        { 67, 110, 50, 50 }, { 120, 110, 50, 50 }, { 173, 110, 50, 50 },
    };
    // A caption shares its knob's centre: knob 0 spans 30 to 80 and its caption 20 to 90, both
    // centred on 55. The captions start 2 pixels above the knob's lower edge, so move the two
    // tables together. These positions are fixed from the left, while the waveform block follows
    // the right edge.
    const juce::Rectangle<int> captionBounds[] = {
        { 20, 68, 70, 36 },  { 90, 68, 70, 36 },   { 160, 68, 70, 12 },  { 4, 158, 70, 24 },
        { 57, 158, 70, 24 }, { 110, 158, 70, 24 }, { 163, 158, 70, 12 },
    };
    for (int k = 0; k < numKnobs; ++k)
    {
        getKnob (k).setBounds (knobBounds[k]);
        getKnobCaption (k).setBounds (captionBounds[k]);
    }
}
