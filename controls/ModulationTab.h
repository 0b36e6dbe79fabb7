#pragma once

#include "controls/ControlBinder.h"
#include "controls/LfoWaveformControl.h"
#include "controls/MainTabsBase.h"
#include "controls/SharedShapeTables.h"
#include "widgets/FunctionTablePlot.h"
#include "widgets/OvalLampMatrix.h"

#include <array>

/** The modulation page's tab: a lamp per modulation slot that does something, a thumbnail of
    each of the six envelopes and the three LFO waveforms. The envelopes live in three sections
    (amp: "Oscillator", filter: "Filter", 3 to 6: "Modulation"); the thumbnails are the shared
    shape tables, so a page's envelope display sees the same curves. */
class ModulationTab : public MainTabsBase
{
public:
    static constexpr int numSlots = 20;
    static constexpr int numEnvelopes = SharedShapeTables::numShapes;
    static constexpr int numLfos = 3;

    /** Each tree is one of the sections "Oscillator", "Filter", "Modulation" or the root that
        holds them, in any order; the tab finds each section by name. */
    ModulationTab (juce::Component& page, juce::ValueTree first, juce::ValueTree second = {},
                   juce::ValueTree third = {});
    ~ModulationTab() override;

    /** Renders envelope n (0 amp, 1 filter, 2 to 5 envelopes 3 to 6) from its section into
        shared table n and repaints its thumbnail. */
    void refreshEnvelopePlot (int n);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void resized() override;

    /** Captions 0 "Modulation", 1 "Envelopes", 2 "LFOs". */
    SimpleTextIndicator& getCaption (int row) { return *captions[(size_t) row]; }
    OvalLampMatrix& getSlotLamps() noexcept { return slotLamps; }
    SimpleTextIndicator& getPlotLabel (int n) { return *plotLabels[(size_t) n]; }
    FunctionTablePlot& getPlot (int n) { return *plots[(size_t) n]; }
    LfoWaveformControl& getLfo (int n) { return *lfos[(size_t) n]; }

    /** The envelope area (second row) and the LFO area (third row). */
    juce::Rectangle<int> getEnvelopeArea() const;
    juce::Rectangle<int> getLfoArea() const;

private:
    void showSlot (int slot);

    // The shared tables outlive every plot that reads them.
    juce::SharedResourcePointer<SharedShapeTables> shapes;
    std::array<std::unique_ptr<SimpleTextIndicator>, 3> captions;
    OvalLampMatrix slotLamps;
    std::array<std::unique_ptr<SimpleTextIndicator>, numEnvelopes> plotLabels;
    std::array<std::unique_ptr<FunctionTablePlot>, numEnvelopes> plots;
    std::array<std::unique_ptr<LfoWaveformControl>, numLfos> lfos;
    juce::ValueTree oscillator, filter, modulation;
    ControlBinder oscillatorBind, filterBind, modulationBind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationTab)
};
