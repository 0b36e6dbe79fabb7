#pragma once

#include "controls/ControlBinder.h"
#include "controls/EnvelopeControls.h"
#include "controls/LfoControls.h"
#include "controls/MainPagesBase.h"
#include "pages/modulation/ModDetails.h"
#include "pages/modulation/ModRoutingControls.h"
#include "pages/modulation/ModSlotList.h"
#include "widgets/FittedTextIndicator.h"
#include "widgets/NumericIndicatorMatrix.h"

#include <array>
#include <memory>
#include <optional>

/** The modulation page: the editor of the selected slot of the 20-slot matrix, beside it the
    detail panels of the slot's two sources with the slots that use each source in the same
    position, and below the list of every slot. Listens to the whole patch tree: the detail
    panels edit the LFOs and envelopes wherever they live. */
class ModulationPage : public MainPagesBase
{
public:
    static constexpr int numSlots = 20;
    static constexpr int numSources = 19;

    /** One column of detail panels, one per source; only the chosen source's is visible. */
    struct DetailColumn
    {
        /** The panel of a source (0 to 18), null for any other value. */
        juce::Component* panelFor (int source) const;
        ModDetails* detailsFor (int source) const;
        LfoControls* lfoFor (int source) const;
        EnvelopeControls* envelopeFor (int source) const;

        std::array<std::unique_ptr<ModDetails>, 7> details;         // sources 0..5 and 18
        std::array<std::unique_ptr<LfoControls>, 6> lfos;           // sources 6..11
        std::array<std::unique_ptr<EnvelopeControls>, 6> envelopes; // sources 12..17
        std::array<juce::Component*, numSources> bySource{};
    };

    explicit ModulationPage (juce::ValueTree projectTree);
    ~ModulationPage() override;

    void resized() override;

    /** The selected slot (0 to 19), or nothing when "ModMatrix Select" holds another value. */
    std::optional<int> getSelectedSlot() const;

    /** Brings the slot editor, both detail columns and both lamp matrices to the selected slot. */
    void refreshSelectedSlot();
    void showSource1 (int source);
    void showSource2 (int source);

    ModRoutingControls& getRoutingControls() noexcept { return routing; }
    ModSlotList& getSlotList() noexcept { return slotList; }
    const DetailColumn& getColumn (int column) const noexcept
    {
        return column == 0 ? source1Panels : source2Panels;
    }
    NumericIndicatorMatrix& getLamps (int column) noexcept
    {
        return column == 0 ? source1Lamps : source2Lamps;
    }
    FittedTextIndicator& getLampCaption (int column) noexcept
    {
        return column == 0 ? source1Caption : source2Caption;
    }

private:
    void buildPanels();
    void bindControllerPanels();
    void bindLfoPanels();
    void bindEnvelopePanels();
    void bindSlotEditor();
    void bindSlotList();

    /** Writes one field of the selected slot; nothing when no slot is selected. */
    void writeSelectedInt (int field, int value);

    void showSource (DetailColumn& column, MultiTextControl& choice, NumericIndicatorMatrix& lamps,
                     int field, int source);

    ModRoutingControls routing;
    DetailColumn source1Panels, source2Panels;
    NumericIndicatorMatrix source1Lamps, source2Lamps;
    FittedTextIndicator source1Caption, source2Caption;
    ModSlotList slotList;
    juce::ValueTree modulation;
    ControlBinder bind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationPage)
};
