#pragma once

#include "model/ParameterIds.h"
#include "model/ProjectTree.h"
#include "pages/modulation/ModulationPage.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace modulation_test
{
inline juce::Identifier slotParameter (int slot, int field)
{
    return juce::Identifier ("ModMatrix" + juce::String (slot + 1) + modMatrixSuffixes[field]);
}

/** What a slot's field shows in its list row: the index of a chooser, or the integer a depth bar
    shows. */
inline int rowShows (ModSlotList::ModSlotRow& row, int field, const juce::ValueTree& modulation)
{
    switch (field)
    {
        case 0:
            return row.getSource1().getIndex();
        case 1:
            return row.getSource2().getIndex();
        case 2:
            return row.getAnimate().getIndex();
        case 3:
            return row.getDestination().getIndex();
        default:
        {
            // The bar shows 2n - 1; the integer is what the depth's triple makes of it.
            const auto triple = readParameterTriple (modulation[slotParameter (row.getSlot(), 4)]);
            return (int) std::lround (triple.min
                                      + (row.getDepth().getValue() + 1.0f) * 0.5f * triple.range);
        }
    }
}
} // namespace modulation_test
