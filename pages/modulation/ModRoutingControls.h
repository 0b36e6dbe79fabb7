#pragma once

#include "widgets/BarGraphControl.h"
#include "widgets/LabelWithLine.h"
#include "widgets/MultiTextControl.h"
#include "widgets/NumericButtonMatrix.h"
#include "widgets/NumericButtonMatrixWithOff.h"
#include "widgets/SimpleTextIndicator.h"

#include <functional>

/** Fills `menu` with the 70 modulation destinations in their groups (id = index + 1, the
    current one ticked). */
void showModDestinationMenu (juce::PopupMenu& menu, int current);

/** The editor of the selected modulation slot: a picker of the 20 slots and the slot's two
    sources, animate button, destination and depth. It binds nothing: the owner, which knows
    which slot is selected, writes what the callbacks report and refreshes the controls silently.
 */
class ModRoutingControls : public juce::Component
{
public:
    ModRoutingControls();

    std::function<void (int)> onSlotSelect;
    std::function<void (int)> onSource1Change;
    std::function<void (int)> onSource2Change;
    std::function<void (int)> onTouchEnableChange;
    std::function<void (int)> onDestinationChange;
    /** The depth as a normalised value: (v + 1) * 0.5 of the bipolar bar. */
    std::function<void (float)> onDepthChange;

    NumericButtonMatrix& getSlotPicker() noexcept { return slotPicker; }
    MultiTextControl& getSource1() noexcept { return source1; }
    MultiTextControl& getSource2() noexcept { return source2; }
    NumericButtonMatrixWithOff& getAnimate() noexcept { return animate; }
    MultiTextControl& getDestination() noexcept { return destination; }
    BarGraphControl& getDepth() noexcept { return depth; }
    LabelWithLine& getTitle() noexcept { return title; }

    /** While no slot is selected, the slot's sources, animate cells, destination and depth show
        nothing and take no input (disabled and dimmed); the picker stays live to pick one. The
        owner shows the selected slot's values again after selecting. */
    void setSlotSelected (bool selected);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The depth bar's margins: its drawn bar fills the row it is given. */
    static constexpr int depthMarginX = 2, depthMarginY = 4;

private:
    LabelWithLine title;
    NumericButtonMatrix slotPicker;
    SimpleTextIndicator source1Caption;
    MultiTextControl source1;
    SimpleTextIndicator source2Caption;
    MultiTextControl source2;
    SimpleTextIndicator animateCaption;
    NumericButtonMatrixWithOff animate;
    SimpleTextIndicator destinationCaption;
    MultiTextControl destination;
    BarGraphControl depth;
    bool slotSelected = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModRoutingControls)
};
