#pragma once

#include "controls/ControlBinder.h"
#include "controls/MainTabsBase.h"
#include "widgets/MultiTextIndicator.h"
#include "widgets/RotaryBarGraph.h"

#include <array>

/** The filters page's tab: per filter its type and dials for frequency, resonance and drive. */
class FiltersTab : public MainTabsBase
{
public:
    static constexpr int numFilters = 2;
    static constexpr int dialsPerFilter = 3;

    /** `tree` is the "Filter" section or the root that holds it. */
    FiltersTab (juce::Component& page, juce::ValueTree tree);
    ~FiltersTab() override;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void resized() override;

    SimpleTextIndicator& getCaption (int filter) { return *rows[(size_t) filter].caption; }
    MultiTextIndicator& getTypeReadout (int filter) { return *rows[(size_t) filter].type; }
    /** Dial 0 frequency, 1 resonance, 2 drive. */
    RotaryBarGraph& getDial (int filter, int dial)
    {
        return *rows[(size_t) filter].dials[(size_t) dial];
    }
    SimpleTextIndicator& getLetter (int filter, int dial)
    {
        return *rows[(size_t) filter].letters[(size_t) dial];
    }

private:
    struct Row
    {
        std::unique_ptr<SimpleTextIndicator> caption;
        std::unique_ptr<MultiTextIndicator> type;
        std::array<std::unique_ptr<RotaryBarGraph>, dialsPerFilter> dials;
        std::array<std::unique_ptr<SimpleTextIndicator>, dialsPerFilter> letters;
    };

    std::array<Row, numFilters> rows;
    juce::ValueTree filter;
    ControlBinder bind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiltersTab)
};
