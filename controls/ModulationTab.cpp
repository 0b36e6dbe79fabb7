/*
 * Draws the tab that summarises the modulation page: lamps for the matrix slots, six envelope
 * outlines and three LFO pictures. The constructor finds the oscillator, filter and modulation
 * sections in the trees it is given, creates the children and registers a refresh with a binder
 * for the parameters they depend on. Such a refresh reads its values back from the section and
 * updates one lamp, plot or picture. getEnvelopeArea and getLfoArea serve both paintButton and
 * resized, so the dividers and the children start from the same areas.
 */
#include "controls/ModulationTab.h"

#include "model/ParameterIds.h"
#include "model/ProjectTree.h"
#include "widgets/Fonts.h"
#include "widgets/MakeChildrenClickThrough.h"
#include "widgets/Palette.h"

namespace
{
// The position in this list is the envelope number used throughout. The plot labels, the binders
// in the constructor and the sections in refreshEnvelopePlot follow the same order and have to
// change with it.
const char* const envelopePrefixes[] = { "AmpEnv", "FiltEnv", "Env3", "Env4", "Env5", "Env6" };
const char* const plotLabelTexts[] = { "A", "F", "3", "4", "5", "6" };
const char* const captionTexts[] = { "Modulation", "Envelopes", "LFOs" };

// The outline's parameters in the order the shape tables take them (the release also fills the
// release-curve position).
constexpr EnvelopeKey::Key shapeSuffixes[] = { EnvelopeKey::attack,      EnvelopeKey::attackSlope,
                                               EnvelopeKey::decay,       EnvelopeKey::decaySlope,
                                               EnvelopeKey::sustainTime, EnvelopeKey::sustainLevel,
                                               EnvelopeKey::release };
// Has to equal the number of entries in shapeSuffixes: refreshEnvelopePlot uses it both as its
// loop bound and to size its buffer.
constexpr int numShapeParameters = 7;

juce::Identifier envelopeParameter (int envelope, int suffix)
{
    return juce::String (envelopePrefixes[envelope]) + envelopeSuffixes[suffix];
}

// Slots count from 0 here but from 1 in parameter names, so slot 0 gives a name that starts with
// "ModMatrix1".
juce::Identifier slotParameter (int slot, int member)
{
    return "ModMatrix" + juce::String (slot + 1) + modMatrixSuffixes[member];
}

const juce::Identifier lfoWaveforms[] = { ParameterIds::lfo1Waveform, ParameterIds::lfo2Waveform,
                                          ParameterIds::lfo3Waveform };
const juce::Identifier lfoRates[] = { ParameterIds::lfo1Rate, ParameterIds::lfo2Rate,
                                      ParameterIds::lfo3Rate };

// The trees are tried in the order given and the first match wins, so the caller may pass the
// sections in any order, or a root that contains them. Without a match the result is an invalid
// tree.
juce::ValueTree findSection (std::initializer_list<juce::ValueTree> trees,
                             const juce::Identifier& type)
{
    for (const auto& tree : trees)
        if (auto section = MainTabsBase::sectionOf (tree, type); section.isValid())
            return section;
    return {};
}

std::unique_ptr<SimpleTextIndicator> makeText (const char* text, int justification, juce::Font font)
{
    return std::make_unique<SimpleTextIndicator> (text, Palette::textDimBrightColours.size(),
                                                  Palette::textDimBrightColours.data(),
                                                  justification, std::move (font));
}
} // namespace

// The binders are built from the section members, so the class must declare the three sections
// ahead of the three binders.
ModulationTab::ModulationTab (juce::Component& page, juce::ValueTree first, juce::ValueTree second,
                              juce::ValueTree third)
    : MainTabsBase ("Modulation Tab", page)
    , slotLamps (10, 2, Palette::textBright, Palette::textDim)
    , oscillator (findSection ({ first, second, third }, ParameterIds::oscillator))
    , filter (findSection ({ first, second, third }, ParameterIds::filter))
    , modulation (findSection ({ first, second, third }, ParameterIds::modulation))
    , oscillatorBind (oscillator)
    , filterBind (filter)
    , modulationBind (modulation)
{
    for (size_t row = 0; row < captions.size(); ++row)
    {
        captions[row] =
            makeText (captionTexts[row], juce::Justification::left, getSemiboldFont16());
        captions[row]->setColourIndex (1);
    }

    const auto lineColour = Palette::lightSkyBlue.withSaturation (0.2f);
    for (int n = 0; n < numEnvelopes; ++n)
    {
        plotLabels[(size_t) n] =
            makeText (plotLabelTexts[n], juce::Justification::right, getRegularFont12());
        plots[(size_t) n] = std::make_unique<FunctionTablePlot> (nullptr, 2, -1.0f, 1.0f);
        plots[(size_t) n]->setColours (Palette::transparent, Palette::transparent, lineColour);
        plots[(size_t) n]->setTable (&shapes->getTable (n));
    }

    // These get neither a menuBuilder nor an onChange, so they serve purely as pictures and offer
    // no waveform menu.
    for (auto& lfo : lfos)
        lfo = std::make_unique<LfoWaveformControl>();

    for (auto& caption : captions)
        addAndMakeVisible (*caption);
    addAndMakeVisible (slotLamps);
    for (int n = 0; n < numEnvelopes; ++n)
    {
        addAndMakeVisible (*plotLabels[(size_t) n]);
        addAndMakeVisible (*plots[(size_t) n]);
    }
    for (auto& lfo : lfos)
        addAndMakeVisible (*lfo);
    // Comes after the last child has been added. The children cover much of the tab, and a click
    // on them is meant for the tab button underneath.
    makeChildrenClickThrough (*this);

    // Indexed by envelope: the first envelope's parameters live in the oscillator section, the
    // second's in the filter section and the other four in the modulation section. An entry must
    // name the same section as its counterpart in refreshEnvelopePlot, or a plot would watch one
    // tree and read another.
    ControlBinder* const envelopeBinders[] = { &oscillatorBind, &filterBind,     &modulationBind,
                                               &modulationBind, &modulationBind, &modulationBind };
    for (int n = 0; n < numEnvelopes; ++n)
        for (auto suffix : shapeSuffixes)
            envelopeBinders[n]->show (envelopeParameter (n, suffix),
                                      [this, n] { refreshEnvelopePlot (n); });

    // A slot's lamp depends on its sources, its touch enable and its depth.
    for (int slot = 0; slot < numSlots; ++slot)
        for (int member : { 0, 1, 2, 4 })
            modulationBind.show (slotParameter (slot, member), [this, slot] { showSlot (slot); });

    for (int n = 0; n < numLfos; ++n)
    {
        // The waveform is read as a whole number because it is an index, while the rate below is
        // read normalised, as setRate expects 0 to 1.
        modulationBind.show (lfoWaveforms[n],
                             [this, n] {
                                 lfos[(size_t) n]->setWaveform (
                                     getParameterInt (modulation, lfoWaveforms[n]), false);
                             });
        modulationBind.show (
            lfoRates[n], [this, n]
            { lfos[(size_t) n]->setRate (getParameterNormalised (modulation, lfoRates[n])); });
    }
}

ModulationTab::~ModulationTab() = default;

// Rebuilds the whole outline from the tree whichever of its seven parameters changed, then hands
// the table to the plot again. A number outside the envelopes is ignored, which protects the array
// accesses below.
void ModulationTab::refreshEnvelopePlot (int n)
{
    if (n < 0 || n >= numEnvelopes)
        return;

    const juce::ValueTree* const sections[] = { &oscillator, &filter,     &modulation,
                                                &modulation, &modulation, &modulation };
    // One element more than is read from the tree: values[7] repeats the release in values[6] to
    // fill the release-curve position.
    float values[numShapeParameters + 1];
    for (int i = 0; i < numShapeParameters; ++i)
        values[i] = getParameterNormalised (*sections[n], envelopeParameter (n, shapeSuffixes[i]));
    values[numShapeParameters] = values[numShapeParameters - 1];

    shapes->updateShapeTable (n, values);
    plots[(size_t) n]->setTable (&shapes->getTable (n));
}

void ModulationTab::showSlot (int slot)
{
    slotLamps.setLampOn (slot, isModMatrixSlotActive (modulation, slot));
}

// The middle row, right of the captions. At 217 x 156 the column is 73 wide and a row is 152 / 3 =
// 50 high, which gives x 74, y 52, width 137 and height 50.
juce::Rectangle<int> ModulationTab::getEnvelopeArea() const
{
    const auto rowHeight = getInnerHeight() / 3;
    const auto column = getColumnWidth();
    return { column + 1, 2 + rowHeight, juce::jmax (0, getWidth() - 7 - column),
             juce::jmin (rowHeight, juce::jmax (0, getInnerHeight() - rowHeight)) };
}

// The bottom row also takes the pixels lost when the height is divided by three: at 217 x 156 it
// starts at 102 and is 52 high, not 50.
juce::Rectangle<int> ModulationTab::getLfoArea() const
{
    const auto rowHeight = getInnerHeight() / 3;
    const auto column = getColumnWidth();
    const auto top = 2 + juce::jmin (getInnerHeight(), 2 * rowHeight);
    return { column + 1, top, juce::jmax (0, getWidth() - 7 - column),
             juce::jmax (0, 2 + getInnerHeight() - top) };
}

void ModulationTab::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // The base paints first because it fills the tab's background, and the dividers go on top of
    // that. The child components are painted after this method, so they lie over the lines.
    MainTabsBase::paintButton (g, highlighted, down);
    paintColumnDivider (g);
    for (int k = 1; k <= 2; ++k)
        paintRowDivider (g, 2 + (int) (k * getInnerHeight() / 3));

    g.setColour (Palette::textDim);
    const auto envelopes = getEnvelopeArea();
    g.drawHorizontalLine (envelopes.getY() + envelopes.getHeight() / 2, (float) envelopes.getX(),
                          (float) (envelopes.getRight() - 6));

    for (const auto& area : { envelopes, getLfoArea() })
        for (int i = 1; i <= 2; ++i)
            g.drawVerticalLine (area.getX() + i * area.getWidth() / 3, (float) area.getY(),
                                (float) area.getBottom());
}

void ModulationTab::resized()
{
    const auto innerHeight = getInnerHeight();
    const auto rowHeight = innerHeight / 3;
    const auto column = getColumnWidth();
    // The first two rows get a third each and the last gets the remainder, so the heights always
    // add up to innerHeight: 152 splits into 50, 50 and 52.
    const auto first = juce::jmin (innerHeight, rowHeight);
    const auto second = juce::jmin (innerHeight - first, rowHeight);
    const int tops[] = { 2, 2 + first, 2 + first + second };
    const int heights[] = { first, second, innerHeight - first - second };

    for (size_t row = 0; row < captions.size(); ++row)
        captions[row]->setBounds (captionBounds (tops[row], heights[row]));

    slotLamps.setBounds (column + 1, 2, juce::jmax (0, getWidth() - 7 - column - 6), first);

    const auto envelopes = getEnvelopeArea();
    const auto cellWidth = envelopes.getWidth() / 3;
    // The cell width less its left inset, the 10 pixel label and the spacing around the plot. A 45
    // pixel cell leaves 23: the plot starts 16 pixels in and ends 6 before the cell does. The jmax
    // covers a tab too narrow for any plot.
    const auto plotWidth = juce::jmax (0, cellWidth - 4 - 10 - 8);
    // The same halving places the horizontal line in paintButton. An odd height gives its spare
    // pixel to the lower row.
    const auto upper = envelopes.getHeight() / 2;
    const auto lower = envelopes.getHeight() - upper;

    for (int i = 0; i < 3; ++i)
    {
        // Multiplies before dividing, exactly as paintButton does for its vertical lines, so a
        // cell starts 2 pixels right of its divider even when the width is not a multiple of
        // three.
        const auto x = envelopes.getX() + i * envelopes.getWidth() / 3 + 2;
        const auto upperLabelHeight = juce::jmax (0, upper - 2);
        plotLabels[(size_t) i]->setBounds (x, envelopes.getY() + 1, 10, upperLabelHeight);
        plots[(size_t) i]->setBounds (x + 14, envelopes.getY() + 3, plotWidth,
                                      juce::jmax (0, upperLabelHeight - 4));

        const auto lowerTop = envelopes.getY() + upper + 1;
        const auto lowerLabelHeight = juce::jmax (0, lower - 2);
        plotLabels[(size_t) i + 3]->setBounds (x, lowerTop, 10, lowerLabelHeight);
        plots[(size_t) i + 3]->setBounds (x + 14, lowerTop + 2, plotWidth,
                                          juce::jmax (0, lowerLabelHeight - 4));
    }

    const auto lfoArea = getLfoArea();
    const auto lfoWidth = lfoArea.getWidth() / 3;
    for (int n = 0; n < numLfos; ++n)
        lfos[(size_t) n]->setBounds (lfoArea.getX() + n * lfoWidth, lfoArea.getY() + 3, lfoWidth,
                                     juce::jmax (0, lfoArea.getHeight() - 6));
}
