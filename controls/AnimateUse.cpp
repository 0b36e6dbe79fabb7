/*
 * Tells whether an animate button is in use by comparing the stored trigger values with the
 * button's number, reading the tree afresh on every call. The two queries take their parameters
 * from the tables here, and the list for listeners is built from the same tables, so the two
 * cannot drift apart. The amp envelope's trigger stands outside the table because its values are
 * compared differently.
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
        // Parameter names count from 1 while slots count from 0, so slot 0 gets the "ModMatrix1"
        // name.
        for (int s = 0; s < numModSlots; ++s)
            ids[(size_t) s] =
                juce::Identifier ("ModMatrix" + juce::String (s + 1) + modMatrixSuffixes[2]);
        return ids;
    }();
    return names[(size_t) slot];
}
} // namespace

bool isAnimateUsedByEnvelope (const juce::ValueTree& root, int button)
{
    const auto oscillator = root.getChildWithName (ParameterIds::oscillator);
    if (getParameterInt (oscillator, ParameterIds::ampEnvTouchTrigger) == button + 1)
        return true;

    for (const auto& trigger : envelopeTriggers)
    {
        const auto v = getParameterInt (root.getChildWithName (trigger.section), trigger.parameter);
        // Adding 8 or 16 to a value moves it to another group but keeps its button: 3, 11 and 19
        // all give (v - 1) % 8 = 2. "Off" is 0 and is excluded first.
        if (v >= 1 && (v - 1) % 8 == button)
            return true;
    }

    return false;
}

bool isAnimateUsedByModSlot (const juce::ValueTree& root, int button)
{
    const auto modulation = root.getChildWithName (ParameterIds::modulation);

    for (int slot = 0; slot < numModSlots; ++slot)
        if (getParameterInt (modulation, touchEnableOf (slot)) == button + 1)
            return true;

    return false;
}

const juce::Array<juce::Identifier>& getAnimateUseParameters()
{
    static const auto parameters = []
    {
        // One amp trigger, five table entries and 20 slots make the 26.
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
