/*
 * Reads the touch settings in the patch tree and reports the animate buttons in use as a set of
 * bits, one for each button. Envelope triggers and modulation slots are scanned separately; a
 * question about a single button runs the matching whole scan and tests one bit. The list of
 * parameters to watch is built from the same trigger table and slot names as the scans, so an
 * addition to the table reaches both.
 */
#include "controls/AnimateUse.h"

#include <array>

#include "model/ParameterIds.h"
#include "model/ProjectTree.h"

namespace quorlan
{
namespace
{
constexpr int numModSlots = 20;

struct SectionParameter
{
    const juce::Identifier& section;
    const juce::Identifier& parameter;
};

// The amp envelope is not in this table because its values do not wrap round the buttons as these
// do.
const SectionParameter envelopeTriggers[] = {
    { ParameterIds::filter, ParameterIds::filtEnvTouchTrigger },
    { ParameterIds::modulation, ParameterIds::env3TouchTrigger },
    { ParameterIds::modulation, ParameterIds::env4TouchTrigger },
    { ParameterIds::modulation, ParameterIds::env5TouchTrigger },
    { ParameterIds::modulation, ParameterIds::env6TouchTrigger },
};

/** Made once: the lamps ask for every slot on every change of a trigger, and building an
    identifier from text searches the string pool each time. */
const juce::Identifier& touchEnableOf (int slot)
{
    static const auto names = []
    {
        std::array<juce::Identifier, numModSlots> ids;
        for (int s = 0; s < numModSlots; ++s)
            ids[(size_t) s] = juce::Identifier ("ModMatrix" + juce::String (s + 1)
                                                + modMatrixSuffixes[ModMatrixKey::touchEnable]);
        return ids;
    }();
    // The slot is not checked, so callers must stay within 0 to 19; slot 0 gives the name that
    // starts with "ModMatrix1".
    return names[(size_t) slot];
}
} // namespace

std::bitset<numAnimateButtons> animateButtonsUsedByEnvelopes (const juce::ValueTree& root)
{
    std::bitset<numAnimateButtons> used;
    const auto amp = getParameterInt (root.getChildWithName (ParameterIds::oscillator),
                                      ParameterIds::ampEnvTouchTrigger);
    // 1 is button 0 and 8 is button 7. The upper test matters, since set() throws for a bit
    // outside the set.
    if (amp >= 1 && amp <= numAnimateButtons)
        used.set ((size_t) (amp - 1));

    for (const auto& trigger : envelopeTriggers)
    {
        const auto v = getParameterInt (root.getChildWithName (trigger.section), trigger.parameter);
        // The three groups fold onto the same eight buttons: 3, 11 and 19 all give button 2, as
        // (11 - 1) % 8 = 2.
        if (v >= 1)
            used.set ((size_t) ((v - 1) % numAnimateButtons));
    }
    return used;
}

std::bitset<numAnimateButtons> animateButtonsUsedByModSlots (const juce::ValueTree& root)
{
    std::bitset<numAnimateButtons> used;
    const auto modulation = root.getChildWithName (ParameterIds::modulation);
    for (int slot = 0; slot < numModSlots; ++slot)
    {
        const auto v = getParameterInt (modulation, touchEnableOf (slot));
        if (v >= 1 && v <= numAnimateButtons)
            used.set ((size_t) (v - 1));
    }
    return used;
}

bool isAnimateUsedByEnvelope (const juce::ValueTree& root, int button)
{
    // The range test must come first: a negative button would turn into a huge index and test()
    // would throw.
    return juce::isPositiveAndBelow (button, numAnimateButtons)
           && animateButtonsUsedByEnvelopes (root).test ((size_t) button);
}

bool isAnimateUsedByModSlot (const juce::ValueTree& root, int button)
{
    return juce::isPositiveAndBelow (button, numAnimateButtons)
           && animateButtonsUsedByModSlots (root).test ((size_t) button);
}

const juce::Array<juce::Identifier>& getAnimateUseParameters()
{
    static const auto parameters = []
    {
        // The amp trigger is added by hand, then 5 from the table and 20 slots, 26 in all.
        juce::Array<juce::Identifier> list{ ParameterIds::ampEnvTouchTrigger };
        for (const auto& trigger : envelopeTriggers)
            list.add (trigger.parameter);
        for (int slot = 0; slot < numModSlots; ++slot)
            list.add (touchEnableOf (slot));
        return list;
    }();
    return parameters;
}
} // namespace quorlan
