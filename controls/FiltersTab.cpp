/*
 * Builds one row per filter, with a caption, a type readout and dials that are each followed by a
 * letter, and keeps the rows in step with the parameter tree. The constructor makes the children,
 * adds them, then registers a callback per parameter that reads the value from the filter section
 * and hands it to its readout. Data flows one way here: no code below writes to the tree. Painting
 * and layout split the inner height in the same way.
 */
#include "controls/FiltersTab.h"

#include "controls/NameTables.h"
#include "model/ParameterIds.h"
#include "model/ProjectTree.h"
#include "widgets/Fonts.h"
#include "widgets/MakeChildrenClickThrough.h"
#include "widgets/Palette.h"

namespace
{
struct FilterIds
{
    juce::Identifier type;
    juce::Identifier dials[FiltersTab::dialsPerFilter];
};

// The dial index must mean the same here, in letters and in getDial; reordering one of them alone
// would put a value beside the wrong letter.
const FilterIds filterIds[FiltersTab::numFilters] = {
    { ParameterIds::filter1Type,
      { ParameterIds::filter1Frequency, ParameterIds::filter1Resonance,
        ParameterIds::filter1Drive } },
    { ParameterIds::filter2Type,
      { ParameterIds::filter2Frequency, ParameterIds::filter2Resonance,
        ParameterIds::filter2Drive } },
};

const char* const captions[] = { "Filter 1", "Filter 2" };
const char* const letters[] = { "F", "R", "D" };

// Taking colours by reference makes data() point into the caller's array and not into a copy that
// ends with this call.
std::unique_ptr<SimpleTextIndicator> makeText (const char* text, const ColourSet& colours,
                                               juce::Font font)
{
    return std::make_unique<SimpleTextIndicator> (text, colours.size(), colours.data(),
                                                  juce::Justification::left, std::move (font));
}
} // namespace

// The binder is built from the section already found, so filter must stay declared before bind. As
// the last member, bind is also destroyed first, while the readouts its callbacks refer to still
// exist.
FiltersTab::FiltersTab (juce::Component& page, juce::ValueTree tree)
    : MainTabsBase ("Filters Tab", page)
    , filter (sectionOf (tree, ParameterIds::filter))
    , bind (filter)
{
    for (int f = 0; f < numFilters; ++f)
    {
        auto& row = rows[(size_t) f];
        row.caption = makeText (captions[f], Palette::textDimBrightColours, getSemiboldFont16());
        row.type = std::make_unique<MultiTextIndicator> (
            quorlan::numFilterTypeNames, quorlan::filterTypeNames,
            Palette::lightSkyBlueColours.size(), Palette::lightSkyBlueColours.data(),
            juce::Justification::left, getRegularFont14());

        for (int d = 0; d < dialsPerFilter; ++d)
        {
            row.dials[(size_t) d] = std::make_unique<RotaryBarGraph> (
                Palette::textBright, Palette::deepPink, Palette::barBackground, false);
            row.letters[(size_t) d] =
                makeText (letters[d], Palette::lightSkyBlueColours, getRegularFont14());
        }
    }

    for (auto& row : rows)
    {
        addAndMakeVisible (*row.caption);
        addAndMakeVisible (*row.type);
        for (int d = 0; d < dialsPerFilter; ++d)
        {
            addAndMakeVisible (*row.dials[(size_t) d]);
            addAndMakeVisible (*row.letters[(size_t) d]);
        }
    }
    makeChildrenClickThrough (*this);

    for (int f = 0; f < numFilters; ++f)
    {
        const auto& ids = filterIds[f];
        auto& row = rows[(size_t) f];
        // The reference to row stays valid because rows is a member array whose elements never
        // move. The type is read as a plain integer since it picks a name from the table, while
        // the dials take normalised values.
        bind.show (ids.type, [this, &row, id = ids.type]
                   { row.type->setIndex (getParameterInt (filter, id)); });
        for (int d = 0; d < dialsPerFilter; ++d)
            bind.show (ids.dials[d], [this, &dial = *row.dials[(size_t) d], id = ids.dials[d]]
                       { dial.setValue (getParameterNormalised (filter, id)); });
    }
}

FiltersTab::~FiltersTab() = default;

void FiltersTab::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    MainTabsBase::paintButton (g, highlighted, down);
    paintColumnDivider (g);
    // Must equal the top of the second row in resized.
    paintRowDivider (g, 2 + getInnerHeight() / 2);
}

void FiltersTab::resized()
{
    const auto innerHeight = getInnerHeight();
    // The second row takes the remainder, so an odd height loses no pixel: 81 gives 40 and 41,
    // with tops at 2 and 42.
    const int rowHeights[] = { innerHeight / 2, innerHeight - innerHeight / 2 };
    auto top = 2;

    for (int f = 0; f < numFilters; ++f)
    {
        auto& row = rows[(size_t) f];
        const auto height = rowHeights[f];
        row.caption->setBounds (captionBounds (top, height));

        const auto left = getColumnWidth() + 7;
        juce::Rectangle<int> area (left, top + 5, juce::jmax (0, getWidth() - left),
                                   juce::jmax (0, height - 10));
        // A row uses 52 + 3 * (28 + 14) = 178 pixels; in a narrower tab removeFromLeft hands out
        // only what is left, so the last children shrink to nothing.
        row.type->setBounds (area.removeFromLeft (52));
        for (int d = 0; d < dialsPerFilter; ++d)
        {
            row.dials[(size_t) d]->setBounds (area.removeFromLeft (28));
            row.letters[(size_t) d]->setBounds (area.removeFromLeft (14));
        }
        top += height;
    }
}
