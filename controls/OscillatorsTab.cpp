/*
 * Builds the tab's widgets once and then mirrors the oscillator section's parameters in them. The
 * constructor creates the widgets, adds them as children and only then gives the binder one
 * callback per shown parameter. A callback reads its value from the section tree again and updates
 * its widget; the mix level callbacks go through showMixLevel, which also dims or lights an
 * oscillator's texts. The tables at the top are indexed by oscillator or by mixer level, so their
 * order ties parameters, labels and colours together. Painting and layout both split the inner
 * height into five rows.
 */
#include "controls/OscillatorsTab.h"

#include "model/ParameterIds.h"
#include "model/ProjectTree.h"
#include "widgets/Fonts.h"
#include "widgets/MakeChildrenClickThrough.h"
#include "widgets/Palette.h"

#include <BinaryData.h>

namespace
{
constexpr int numWaveformFrames = 72;
// Indexed by oscillator: the same sprite strip serves all three, told apart by the hue passed with
// it.
constexpr float waveformHues[] = { -0.04f, 0.41f, 0.6f };

// Holds references, not copies, so an entry must be bound to identifiers that live as long as the
// tab's callbacks do.
struct OscillatorIds
{
    const juce::Identifier& waveform;
    const juce::Identifier& semitones;
    const juce::Identifier& cents;
};

const OscillatorIds oscillatorIds[] = {
    { ParameterIds::osc1WaveformWTAudio, ParameterIds::osc1SemitoneOffset,
      ParameterIds::osc1CentsOffset },
    { ParameterIds::osc2WaveformWTAudio, ParameterIds::osc2SemitoneOffset,
      ParameterIds::osc2CentsOffset },
    { ParameterIds::osc3WaveformWTAudio, ParameterIds::osc3SemitoneOffset,
      ParameterIds::osc3CentsOffset },
};

// In mixer level order, the same as mixerLabelTexts: entry 3 is ring 1*3, entry 4 ring 2*3 and
// entry 5 noise. Reordering one table alone would put a level under the wrong label. These are
// pointers because an array can't hold references.
const juce::Identifier* const mixLevels[] = {
    &ParameterIds::osc1MixLevel,         &ParameterIds::osc2MixLevel,
    &ParameterIds::osc3MixLevel,         &ParameterIds::osc13RingmodMixLevel,
    &ParameterIds::osc23RingmodMixLevel, &ParameterIds::noiseMixLevel,
};

const char* const captionTexts[] = { "Oscillator 1", "Oscillator 2", "Oscillator 3", "Mixer",
                                     "Voice" };
const char* const mixerLabelTexts[] = { "1", "2", "3", "1*3", "2*3", "N" };
// Label widths; the last label takes what is left.
constexpr int mixerLabelWidths[] = { 12, 12, 12, 24, 24 };

// The index isn't checked, so osc must be 0 to 2; mixerLabelColours passes a level on only after
// comparing it with numOscillators.
const ColourSet& oscillatorColours (int osc)
{
    const ColourSet* sets[] = { &Palette::textDimPinkColours, &Palette::textDimGreenColours,
                                &Palette::textDimBlueColours };
    return *sets[osc];
}

// Levels 0 to 2 take their oscillator's colours, the two rings (3 and 4) pink, and the noise level
// (5) the bright set.
const ColourSet& mixerLabelColours (int level)
{
    if (level < OscillatorsTab::numOscillators)
        return oscillatorColours (level);
    return level == OscillatorsTab::numMixerLevels - 1 ? Palette::textDimBrightColours
                                                       : Palette::textDimPinkColours;
}

juce::Colour mixerOutline (int level)
{
    const juce::Colour outlines[] = { Palette::pink, Palette::lightGreen, Palette::lightBlue,
                                      Palette::pink, Palette::pink,       Palette::pink };
    return outlines[level];
}

std::unique_ptr<SimpleTextIndicator> makeText (const juce::String& text, const ColourSet& colours,
                                               juce::Font font)
{
    return std::make_unique<SimpleTextIndicator> (text, colours.size(), colours.data(),
                                                  juce::Justification::left, std::move (font));
}

std::unique_ptr<NumericTextIndicator> makeNumber (const char* format, const ColourSet& colours)
{
    return std::make_unique<NumericTextIndicator> (
        format, colours.size(), colours.data(), juce::Justification::left, getRegularFont14(), 0);
}

SimpleTextIndicator voiceText (const char* text, int justification)
{
    return tabText (text, Palette::textDimPinkColours, justification, getRegularFont14());
}

// Turns a condition into an index for the two-state colour sets: 0 dim, 1 lit.
int lit (bool on)
{
    return on ? 1 : 0;
}
} // namespace

OscillatorsTab::OscillatorsTab (juce::Component& page, juce::ValueTree tree)
    : MainTabsBase ("Oscillators Tab", page)
    , portamento (voiceText ("Portamento", juce::Justification::left))
    , unison (voiceText ("Unison", juce::Justification::centred))
    , poly (voiceText ("Poly", juce::Justification::right))
    , oscillator (sectionOf (tree, ParameterIds::oscillator))
    , bind (oscillator)
{
    for (size_t row = 0; row < captions.size(); ++row)
        captions[row] =
            makeText (captionTexts[row], Palette::textDimBrightColours, getSemiboldFont16());

    for (int osc = 0; osc < numOscillators; ++osc)
    {
        waveforms[(size_t) osc] = std::make_unique<SpriteIndicator> (
            BinaryData::wave_source_png, BinaryData::wave_source_pngSize, waveformHues[osc],
            numWaveformFrames, true, false);
        semitones[(size_t) osc] = makeNumber ("%+d Semi", oscillatorColours (osc));
        detunes[(size_t) osc] = makeNumber ("%+d Detune", oscillatorColours (osc));
    }

    for (int level = 0; level < numMixerLevels; ++level)
    {
        mixerBars[(size_t) level] = std::make_unique<SimpleBarGraph> (
            Palette::barFill, mixerOutline (level), Palette::barBackground);
        mixerLabels[(size_t) level] =
            makeText (mixerLabelTexts[level], mixerLabelColours (level), getRegularFont14());
    }

    // Children are added before makeChildrenClickThrough runs, since it works on the children the
    // tab has at that moment.
    for (auto& caption : captions)
        addAndMakeVisible (*caption);
    for (int osc = 0; osc < numOscillators; ++osc)
    {
        addAndMakeVisible (*waveforms[(size_t) osc]);
        addAndMakeVisible (*semitones[(size_t) osc]);
        addAndMakeVisible (*detunes[(size_t) osc]);
    }
    for (int level = 0; level < numMixerLevels; ++level)
    {
        addAndMakeVisible (*mixerBars[(size_t) level]);
        addAndMakeVisible (*mixerLabels[(size_t) level]);
    }
    addAndMakeVisible (portamento);
    addAndMakeVisible (unison);
    addAndMakeVisible (poly);
    makeChildrenClickThrough (*this);

    for (int osc = 0; osc < numOscillators; ++osc)
    {
        // The lambdas below bind id to the ParameterIds object itself, not to this local
        // reference, so it stays valid after the loop. osc is captured by value because the loop
        // variable is gone when a callback runs later.
        const auto& ids = oscillatorIds[osc];
        bind.show (ids.waveform, [this, osc, &id = ids.waveform]
                   { waveforms[(size_t) osc]->setIndex (getParameterInt (oscillator, id)); });
        bind.show (ids.semitones, [this, osc, &id = ids.semitones]
                   { semitones[(size_t) osc]->setValue (getParameterInt (oscillator, id)); });
        bind.show (ids.cents, [this, osc, &id = ids.cents]
                   { detunes[(size_t) osc]->setValue (getParameterInt (oscillator, id)); });
    }

    for (int level = 0; level < numMixerLevels; ++level)
        bind.show (*mixLevels[level], [this, level] { showMixLevel (level); });

    // A rate of 0 leaves the word dim; 1 or more lights it.
    bind.show (ParameterIds::portamentoRate,
               [this]
               {
                   portamento.setColourIndex (
                       lit (getParameterInt (oscillator, ParameterIds::portamentoRate) >= 1));
               });
    bind.show (ParameterIds::unisonCount,
               [this] {
                   unison.setColourIndex (
                       lit (getParameterInt (oscillator, ParameterIds::unisonCount) >= 1));
               });
    // Only the two polyphonic modes; 4 is the second mono mode.
    bind.show (ParameterIds::polyphonyMode,
               [this]
               {
                   const auto mode = getParameterInt (oscillator, ParameterIds::polyphonyMode);
                   poly.setColourIndex (lit (mode == 2 || mode == 3));
               });
}

OscillatorsTab::~OscillatorsTab() = default;

// Levels 0 to 2 double as oscillator numbers and caption rows, so one mix level drives a whole
// oscillator row. If level 1 goes from 0 to 0.5, its bar shows 0.5 and label "2", caption
// "Oscillator 2", its semitones and its detune light up. Levels 3 to 5 have no such row and change
// only their bar and label. The waveform sprite isn't touched here.
void OscillatorsTab::showMixLevel (int level)
{
    const auto v = getParameterNormalised (oscillator, *mixLevels[level]);
    const auto heard = lit (v > 0.0f);
    mixerBars[(size_t) level]->setValue (v);
    mixerLabels[(size_t) level]->setColourIndex (heard);

    if (level < numOscillators)
    {
        captions[(size_t) level]->setColourIndex (heard);
        semitones[(size_t) level]->setColourIndex (heard);
        detunes[(size_t) level]->setColourIndex (heard);
    }
}

void OscillatorsTab::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    MainTabsBase::paintButton (g, highlighted, down);
    paintColumnDivider (g);
    // Four lines separate five rows. With an inner height of 100 they fall at 22, 42, 62 and 82,
    // where the rows in resized() begin.
    for (int i = 1; i <= 4; ++i)
        paintRowDivider (g, 2 + (int) (i * 0.2 * getInnerHeight()));
}

void OscillatorsTab::resized()
{
    const auto column = getColumnWidth();
    const auto left = column + 1;
    // Clamped so that a tab narrower than its caption column yields empty rows instead of a
    // negative width.
    const auto areaWidth = juce::jmax (0, getWidth() - 7 - column);
    const auto rowHeight = (int) (getInnerHeight() * 0.2);
    auto remaining = getInnerHeight();
    auto top = 2;

    // Each call takes the next row and advances top and remaining, so the calls must be made from
    // top to bottom: three oscillators, mixer, voice. The row height is rounded down, so an inner
    // height of 104 gives five rows of 20 and leaves 4 pixels free below the last.
    const auto nextRow = [&]
    {
        const auto height = juce::jmin (remaining, rowHeight);
        juce::Rectangle<int> row (left, top, areaWidth, height);
        top += height;
        remaining -= height;
        return row;
    };

    for (size_t osc = 0; osc < (size_t) numOscillators; ++osc)
    {
        auto row = nextRow();
        captions[osc]->setBounds (captionBounds (row.getY(), row.getHeight()));
        waveforms[osc]->setBounds (row.removeFromLeft (36));
        row.removeFromLeft (15);
        // Half of what is left after the sprite and gap: an area 151 wide leaves 100, so semitones
        // and detune get 50 each. Detune takes the rest, which absorbs an odd pixel.
        semitones[osc]->setBounds (row.removeFromLeft ((int) (row.getWidth() * 0.5)));
        detunes[osc]->setBounds (row);
    }

    auto mixer = nextRow();
    captions[3]->setBounds (captionBounds (mixer.getY(), mixer.getHeight()));
    // The height is read from the row before trimming, so a 20 pixel row gives bars of 14 with 3
    // clear above and below.
    mixer = mixer.withTrimmedTop (3).withHeight (juce::jmax (0, mixer.getHeight() - 6));
    mixer.removeFromLeft (6);
    // An oscillator level takes 8 + 3 + 12 + 3 = 26 pixels and a ring level 38, so the bars start
    // 6, 32, 58, 84, 122 and 160 pixels into the row. removeFromLeft never takes more than is
    // there, so in a narrow tab the later items shrink to nothing instead of spilling out.
    for (int level = 0; level < numMixerLevels; ++level)
    {
        mixerBars[(size_t) level]->setBounds (mixer.removeFromLeft (8));
        mixer.removeFromLeft (3);
        // mixerLabelWidths has one entry fewer than there are levels; this test keeps the last
        // level from reading past its end.
        const auto last = level == numMixerLevels - 1;
        mixerLabels[(size_t) level]->setBounds (
            mixer.removeFromLeft (last ? mixer.getWidth() : mixerLabelWidths[level]));
        // The next bar keeps 3 pixels clear of this label, however wide the label is.
        mixer.removeFromLeft (3);
    }

    // Both ends are cut off first and unison gets the middle: a row 201 wide leaves it 201 - 6 -
    // 80 - 6 - 35 = 74 pixels.
    auto voice = nextRow();
    captions[4]->setBounds (captionBounds (voice.getY(), voice.getHeight()));
    voice.removeFromLeft (6);
    portamento.setBounds (voice.removeFromLeft (80));
    voice.removeFromRight (6);
    poly.setBounds (voice.removeFromRight (35));
    unison.setBounds (voice);
}
