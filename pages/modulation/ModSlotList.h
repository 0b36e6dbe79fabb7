#pragma once

#include "widgets/BarGraphControl.h"
#include "widgets/MultiTextControl.h"
#include "widgets/RotatedTextToggle.h"
#include "widgets/SimpleTextIndicator.h"

#include <functional>
#include <map>
#include <memory>

/** The table of all 20 modulation slots, ten rows at a time, every field editable in place. Each
    row reports through its own callbacks and is refreshed silently by the owner. */
class ModSlotList : public juce::Component
{
public:
    class ModSlotRow : public juce::Component
    {
    public:
        explicit ModSlotRow (int slot);

        std::function<void (int)> onSource1Change;
        std::function<void (int)> onSource2Change;
        std::function<void (int)> onTouchEnableChange;
        /** The depth as a normalised value: (v + 1) * 0.5 of the bipolar bar. */
        std::function<void (float)> onDepthChange;
        std::function<void (int)> onDestinationChange;

        int getSlot() const noexcept { return slot; }
        SimpleTextIndicator& getNumber() noexcept { return number; }
        MultiTextControl& getSource1() noexcept { return source1; }
        MultiTextControl& getSource2() noexcept { return source2; }
        MultiTextControl& getAnimate() noexcept { return animate; }
        MultiTextControl& getDestination() noexcept { return destination; }
        BarGraphControl& getDepth() noexcept { return depth; }

        /** Bright texts for a slot that modulates, dim ones for a slot that does nothing. */
        void setActive (bool active);

        void resized() override;

        static constexpr int depthMarginX = 2, depthMarginY = 4;

    private:
        const int slot;
        SimpleTextIndicator number;
        MultiTextControl source1;
        SimpleTextIndicator times1;
        MultiTextControl source2;
        SimpleTextIndicator times2;
        MultiTextControl animate;
        MultiTextControl destination;
        BarGraphControl depth;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModSlotRow)
    };

    static constexpr int numSlots = 20;
    static constexpr int rowsShown = 10;

    ModSlotList();

    /** The row of a slot (0 to 19); null for any other number. */
    ModSlotRow* getRow (int slot) const;

    void setRowActive (int slot, bool active);

    /** Shows slots 1 to 10 (half 0) or 11 to 20 (half 1) and lights the toggle that names them. */
    void showHalf (int half);
    int getShownHalf() const noexcept { return shownHalf; }

    RotatedTextToggle& getFirstHalfToggle() noexcept { return firstHalf; }
    RotatedTextToggle& getSecondHalfToggle() noexcept { return secondHalf; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    RotatedTextToggle firstHalf;
    RotatedTextToggle secondHalf;
    std::map<int, std::shared_ptr<ModSlotRow>> rows;
    int shownHalf = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModSlotList)
};
