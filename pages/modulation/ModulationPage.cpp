/*
 * Ties the slot editor, the slot list and two columns of source panels to the project's
 * parameters. Edits are written to the tree through the binder, and the handlers registered with
 * it read the tree again and refresh the widgets silently, so the tree is the one place where the
 * values live. The selected slot is itself a parameter: it decides where the editor's edits go and
 * which sources the two columns show. Panels have to be built before anything is bound, because
 * the bindings and the refresh use them without checking for null.
 */
#include "pages/modulation/ModulationPage.h"

#include <array>

#include "controls/EnvelopeBinding.h"
#include "controls/NameTables.h"
#include "model/ParameterIds.h"
#include "model/ProjectTree.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace ids = ParameterIds;

namespace
{
/** "ModMatrix" + slot + the field's suffix, made once per slot and field: the lamps and rows
    read them on every change, and building an identifier from text searches the string pool. */
const juce::Identifier& slotParameter (int slot, int field)
{
    // Filled on the first call and kept from then on, which lets the function hand out references.
    // Slots count from 0 here but from 1 in the names, so slot 0 gives "ModMatrix1" plus a suffix.
    // The suffixes must stand in the order of the ModMatrixKey field numbers, since callers pass
    // those as the field.
    static const auto names = []
    {
        std::array<std::array<juce::Identifier, 5>, 20> ids;
        for (int s = 0; s < 20; ++s)
            for (int f = 0; f < 5; ++f)
                ids[(size_t) s][(size_t) f] =
                    juce::Identifier ("ModMatrix" + juce::String (s + 1) + modMatrixSuffixes[f]);
        return ids;
    }();
    // An out-of-range slot or field yields this null identifier instead of reading beyond the
    // table.
    static const juce::Identifier none;
    if (!juce::isPositiveAndBelow (slot, 20) || !juce::isPositiveAndBelow (field, 5))
        return none;
    return names[(size_t) slot][(size_t) field];
}

// The source number is also the panel's index in a column's details, so these entries must keep
// the numbers below firstLfoSource.
struct ControllerSource
{
    int source;
    const char* title;
    const juce::Identifier* received; // null: nothing is received for it
};

const ControllerSource controllerSources[] = {
    { 0, "Direct", nullptr },
    { 1, "Mod Wheel", &ids::modWheel },
    { 2, "After Touch", &ids::aftTouchDepth },
    { 3, "Expression", &ids::expression },
    { 4, "Velocity", &ids::velocity },
    { 5, "Keyboard", &ids::pitch },
};

// Source numbers fall into consecutive ranges: 0 to 5 are the controllers, 6 to 11 the LFO panels,
// 12 to 17 the envelopes and 18 the audio envelope. The lookups below subtract the start of a
// range to get an array index, so a shifted boundary would make them return the wrong panel.
constexpr int firstLfoSource = 6;
constexpr int firstEnvelopeSource = 12;
constexpr int audioEnvelopeSource = 18;
constexpr int audioEnvelopeDetails = 6; // its place among a column's ModDetails

// The prefix chooses the parameters an envelope is bound to. Envelopes 3 to 6 share the index 2
// and differ only by title and prefix. The order of the table is the order of the source numbers
// from 12 on.
struct EnvelopeSource
{
    const char* title;
    const char* prefix;
    int envelopeIndex;
};

const EnvelopeSource envelopeSources[] = {
    { "Amp Envelope", "AmpEnv", 0 }, { "Filter Envelope", "FiltEnv", 1 },
    { "Envelope 3", "Env3", 2 },     { "Envelope 4", "Env4", 2 },
    { "Envelope 5", "Env5", 2 },     { "Envelope 6", "Env6", 2 },
};
} // namespace

juce::Component* ModulationPage::DetailColumn::panelFor (int source) const
{
    return source >= 0 && source < numSources ? bySource[(size_t) source] : nullptr;
}

ModDetails* ModulationPage::DetailColumn::detailsFor (int source) const
{
    // Sources 0 to 5 are their own index, while the audio envelope, source 18, sits right behind
    // them at index 6.
    if (source >= 0 && source < firstLfoSource)
        return details[(size_t) source].get();
    return source == audioEnvelopeSource ? details[audioEnvelopeDetails].get() : nullptr;
}

LfoControls* ModulationPage::DetailColumn::lfoFor (int source) const
{
    // Source 6 gives the first LFO panel and source 11 the sixth.
    return source >= firstLfoSource && source < firstEnvelopeSource
               ? lfos[(size_t) (source - firstLfoSource)].get()
               : nullptr;
}

EnvelopeControls* ModulationPage::DetailColumn::envelopeFor (int source) const
{
    return source >= firstEnvelopeSource && source < audioEnvelopeSource
               ? envelopes[(size_t) (source - firstEnvelopeSource)].get()
               : nullptr;
}

ModulationPage::ModulationPage (juce::ValueTree projectTree)
    : MainPagesBase ("Modulation Page")
    , source1Lamps (10, 2, Palette::textDimAquaColours.data(), Palette::accentBlueDark,
                    Palette::textDim, Palette::textDim, getRegularFont9())
    , source2Lamps (10, 2, Palette::textDimAquaColours.data(), Palette::accentBlueDark,
                    Palette::textDim, Palette::textDim, getRegularFont9())
    , source1Caption ("Used in mod slot", Palette::textDimBrightColours.size(),
                      Palette::textDimBrightColours.data(), juce::Justification::centred,
                      getRegularFont10())
    , source2Caption ("Used in mod slot", Palette::textDimBrightColours.size(),
                      Palette::textDimBrightColours.data(), juce::Justification::centred,
                      getRegularFont10())
    , modulation (projectTree.getChildWithName (ids::modulation))
    , bind (projectTree)
{
    addAndMakeVisible (routing);
    for (auto* lamps : { &source1Lamps, &source2Lamps })
    {
        lamps->insetX = 20;
        lamps->insetY = 32;
        lamps->drawTopLine = true;
        addAndMakeVisible (*lamps);
    }
    // The framework's usual squeeze keeps "Used in mod slot" on one line, too narrow to read in
    // its 46-pixel box: unsqueezed, it breaks onto two lines of the full font.
    for (auto* caption : { &source1Caption, &source2Caption })
    {
        caption->setMinimumHorizontalScale (1.0f);
        addAndMakeVisible (*caption);
    }

    buildPanels();
    bindControllerPanels();
    bindLfoPanels();
    bindEnvelopePanels();
    bindSlotEditor();
    addAndMakeVisible (slotList);
    bindSlotList();
}

ModulationPage::~ModulationPage() = default;

void ModulationPage::buildPanels()
{
    // Each column owns a full set of panels, because both sources of a slot may be the same and
    // one component cannot appear in two places at once.
    for (auto* column : { &source1Panels, &source2Panels })
    {
        for (auto& source : controllerSources)
            column->details[(size_t) source.source] =
                std::make_unique<ModDetails> (source.title, source.received != nullptr);
        column->details[audioEnvelopeDetails] =
            std::make_unique<ModDetails> ("Audio Envelope", true);

        // Two neighbouring sources share an LFO number: i = 0 and 1 give "LFO 1", 4 and 5 give
        // "LFO 3". The first of each pair is built with true and the second with false.
        for (int i = 0; i < 6; ++i)
            column->lfos[(size_t) i] =
                std::make_unique<LfoControls> ("LFO " + juce::String (i / 2 + 1), i % 2 == 0);
        for (size_t e = 0; e < std::size (envelopeSources); ++e)
            column->envelopes[e] = std::make_unique<EnvelopeControls> (
                envelopeSources[e].title, envelopeSources[e].envelopeIndex);

        // The three lookups cover separate ranges, so the first one that is not null is the right
        // panel. Each number below numSources needs a panel, since showSource and resized use the
        // entries unchecked.
        for (int source = 0; source < numSources; ++source)
        {
            juce::Component* panel = column->detailsFor (source);
            if (panel == nullptr)
                panel = column->lfoFor (source);
            if (panel == nullptr)
                panel = column->envelopeFor (source);
            column->bySource[(size_t) source] = panel;
            addChildComponent (panel);
        }
        // Source 0 is the panel on show until showSource picks another.
        column->bySource[0]->setVisible (true);
    }
}

void ModulationPage::bindControllerPanels()
{
    for (auto& source : controllerSources)
    {
        if (source.received == nullptr)
            continue;
        // The identifier is copied so that the handler does not depend on the loop's variables. It
        // updates both columns, hidden panels included, so a panel already holds the current value
        // when it comes into view.
        const auto id = *source.received;
        bind.show (id,
                   [this, id, s = source.source]
                   {
                       const auto value = bind.readNormalised (id);
                       for (auto* column : { &source1Panels, &source2Panels })
                           column->detailsFor (s)->getReceivedValue().getBar().setValue (value);
                   });
    }
}

void ModulationPage::bindLfoPanels()
{
    // Both panels of a pair, in both columns, are bound to the same LFO number, so four panels
    // edit one LFO's parameters. The i / 2 + 1 must stay in step with the titles given in
    // buildPanels.
    for (auto* column : { &source1Panels, &source2Panels })
        for (int i = 0; i < 6; ++i)
            bindLfo (*column->lfos[(size_t) i], i / 2 + 1, bind);
}

void ModulationPage::bindEnvelopePanels()
{
    // The same binder is passed twice because it was made from the whole project tree; the filters
    // page, by contrast, keeps one binder for each section.
    for (auto* column : { &source1Panels, &source2Panels })
        for (size_t e = 0; e < std::size (envelopeSources); ++e)
            bindEnvelope (*column->envelopes[e], envelopeSources[e].prefix, bind, bind);
}

std::optional<int> ModulationPage::getSelectedSlot() const
{
    // Valid slots run from 0 to 19. A stored 20 counts as no selection, and callers must handle
    // the empty result before they build a parameter name from it.
    const auto slot = getParameterInt (modulation, ids::modMatrixSelect);
    if (slot < 0 || slot >= numSlots)
        return std::nullopt;
    return slot;
}

void ModulationPage::writeSelectedInt (int field, int value)
{
    // The selection is read at the moment of the edit, so the editor's callbacks stay valid when
    // another slot is picked. Without a selection the edit is dropped.
    if (const auto slot = getSelectedSlot())
        bind.writeInt (slotParameter (*slot, field), value);
}

void ModulationPage::bindSlotEditor()
{
    routing.onSlotSelect = [this] (int k)
    {
        // Only a real slot may be written; a report of -1, for example, leaves the selection as it
        // is.
        if (k >= 0 && k < numSlots)
            bind.writeInt (ids::modMatrixSelect, k);
    };
    routing.onSource1Change = [this] (int v) { writeSelectedInt (ModMatrixKey::source1, v); };
    routing.onSource2Change = [this] (int v) { writeSelectedInt (ModMatrixKey::source2, v); };
    routing.onTouchEnableChange = [this] (int v)
    { writeSelectedInt (ModMatrixKey::touchEnable, v); };
    routing.onDestinationChange = [this] (int v)
    { writeSelectedInt (ModMatrixKey::destination, v); };
    routing.onDepthChange = [this] (float x)
    {
        // The bar writes the depth it shows: at its centre 0, so a centred slot does nothing.
        if (const auto slot = getSelectedSlot())
        {
            // The callback's 0 to 1 is first turned back into the bar's -1 to 1, so 0.75 becomes
            // 0.5. That position is then converted with the parameter's own triple, read afresh
            // from the tree for the selected slot.
            const auto id = slotParameter (*slot, ModMatrixKey::depth);
            bind.writeNormalised (
                id, bipolarBarToNormalised (2.0f * x - 1.0f, readParameterTriple (modulation[id])));
        }
    };

    // Without a valid slot the picker gets -1 and lights nothing. It is set silently, because
    // otherwise showing the selection would write it again.
    bind.show (ids::modMatrixSelect,
               [this]
               {
                   routing.getSlotPicker().setSelectedIndex (getSelectedSlot().value_or (-1),
                                                             false);
                   refreshSelectedSlot();
               });
}

void ModulationPage::bindSlotList()
{
    using SlotRow = ModSlotList::ModSlotRow;
    // One table serves all the rows: each entry joins a row's callback, the field it writes and
    // the way to show that field. The lambdas capture nothing and get the row as an argument,
    // which allows the table to be static. They set the widgets without notifying, so a refresh is
    // not reported as an edit.
    static const ControlBinder::Row<SlotRow> rows[] = {
        { &SlotRow::onSource1Change, ModMatrixKey::source1,
          [] (SlotRow& row, int v) { row.getSource1().setIndex (v, false); } },
        { &SlotRow::onSource2Change, ModMatrixKey::source2,
          [] (SlotRow& row, int v) { row.getSource2().setIndex (v, false); } },
        { &SlotRow::onTouchEnableChange, ModMatrixKey::touchEnable,
          [] (SlotRow& row, int v) { row.getAnimate().setIndex (v, false); } },
        { &SlotRow::onDepthChange, ModMatrixKey::depth,
          [] (SlotRow& row, float x) { row.getDepth().setValue (2.0f * x - 1.0f, false); },
          ControlBinder::Scale::bipolar },
        { &SlotRow::onDestinationChange, ModMatrixKey::destination,
          [] (SlotRow& row, int v) { row.getDestination().setIndex (v, false); } },
    };

    for (int slot = 0; slot < numSlots; ++slot)
    {
        const auto id = [slot] (int field) { return slotParameter (slot, field); };
        bind.group (*slotList.getRow (slot), rows, id);

        // A slot is bright while it modulates: its destination plays no part in that.
        for (auto field : { ModMatrixKey::source1, ModMatrixKey::source2, ModMatrixKey::touchEnable,
                            ModMatrixKey::depth })
            bind.show (id (field), [this, slot]
                       { slotList.setRowActive (slot, isModMatrixSlotActive (modulation, slot)); });
        // Changes in any slot refresh the editor, not just those in the selected one, because the
        // lamps cover all the slots: giving slot 7 a new source can switch a lamp on or off while
        // slot 0 is being edited.
        for (auto field : { ModMatrixKey::source1, ModMatrixKey::source2, ModMatrixKey::touchEnable,
                            ModMatrixKey::depth, ModMatrixKey::destination })
            bind.show (id (field), [this] { refreshSelectedSlot(); });
    }
}

void ModulationPage::refreshSelectedSlot()
{
    const auto slot = getSelectedSlot();
    // With no slot selected this gives -1, which showSource takes as a source without a panel or
    // lamps.
    const auto read = [this, slot] (int field)
    { return slot ? getParameterInt (modulation, slotParameter (*slot, field)) : -1; };

    // With no slot selected (the patch may hold one value more than there are slots) an edit
    // would have nowhere to go: the editor shows nothing and takes nothing.
    routing.setSlotSelected (slot.has_value());
    // These two run even without a slot, so that the panels and lamps of the previous selection
    // disappear.
    showSource1 (read (ModMatrixKey::source1));
    showSource2 (read (ModMatrixKey::source2));
    // The remaining widgets need nothing more in this case: setSlotSelected has already cleared
    // the animate buttons and the depth, and the destination hides its text by itself.
    if (!slot)
        return;
    routing.getAnimate().setSelectedIndex (read (ModMatrixKey::touchEnable), false);
    routing.getDestination().setIndex (read (ModMatrixKey::destination), false);
    routing.getDepth().setValue (
        2.0f * getParameterNormalised (modulation, slotParameter (*slot, ModMatrixKey::depth))
            - 1.0f,
        false);
}

void ModulationPage::showSource1 (int source)
{
    showSource (source1Panels, routing.getSource1(), source1Lamps, ModMatrixKey::source1, source);
}

void ModulationPage::showSource2 (int source)
{
    showSource (source2Panels, routing.getSource2(), source2Lamps, ModMatrixKey::source2, source);
}

void ModulationPage::showSource (DetailColumn& column, MultiTextControl& choice,
                                 NumericIndicatorMatrix& lamps, int field, int source)
{
    choice.setIndex (source, false);
    // At most one panel of the column is visible afterwards. A source outside the range, such as
    // -1, matches no index and hides them all.
    for (int i = 0; i < numSources; ++i)
        column.bySource[(size_t) i]->setVisible (i == source);
    // Without this check a slot storing the same out-of-range number would light its lamp for a
    // source that has no panel.
    const auto known = source >= 0 && source < numSources;
    // A lamp is lit for each slot that uses the shown source in this same field, the selected slot
    // included. If slots 0 and 4 both have source 6 as their first source, selecting either lights
    // cells 0 and 4 in the first matrix.
    for (int slot = 0; slot < numSlots; ++slot)
        lamps.setCellLit (
            slot, known && getParameterInt (modulation, slotParameter (slot, field)) == source);
}

void ModulationPage::resized()
{
    const auto w = getWidth();
    auto r = getLocalBounds();
    r.removeFromLeft (20);
    r.removeFromRight (16);
    auto top = r.removeFromTop (338);
    routing.setBounds (top.removeFromLeft (220));
    // Taken off only after the slot editor has its strip, so the editor uses the full 338 pixels
    // while the lamps start at y 14. The two lamp blocks then cover y 14 to 170 and 182 to 338,
    // level with the two panel columns.
    top.removeFromTop (14);

    auto lampColumn = top.removeFromRight (66);
    const auto lamps1 = lampColumn.removeFromTop (156);
    const auto lamps2 = lampColumn.removeFromBottom (156);
    source1Lamps.setBounds (lamps1);
    source2Lamps.setBounds (lamps2);
    // The caption takes the strip left free by the matrix's insets: 20 pixels in from the left and
    // the top 32 pixels, which makes it 46 by 32.
    source1Caption.setBounds (lamps1.withTrimmedLeft (20).withHeight (32));
    source2Caption.setBounds (lamps2.withTrimmedLeft (20).withHeight (32));

    // Panels start at x 240, where the slot editor ends (20 + 220), and reach to w - 61. That
    // covers the lamp matrix's 20-pixel left inset and ends at its cells. A page 775 wide gives
    // panels of 474.
    const auto panelWidth = juce::jmax (0, w - 301);
    // Hidden panels get their bounds as well, so showSource can switch between them without a new
    // layout.
    for (int source = 0; source < numSources; ++source)
    {
        source1Panels.bySource[(size_t) source]->setBounds (240, 14, panelWidth, 156);
        source2Panels.bySource[(size_t) source]->setBounds (240, 182, panelWidth, 156);
    }

    r.removeFromTop (14);
    r.removeFromBottom (14);
    // The list is 36 pixels narrower than the page, so a page width of 775 gives it the 739 at
    // which its rows line up with its grid.
    slotList.setBounds (r.withHeight (juce::jmax (0, r.getHeight())));
}
