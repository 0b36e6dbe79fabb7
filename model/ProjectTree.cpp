#include "model/ProjectTree.h"

#include <array>

#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

namespace
{
struct TreeProperty
{
    const juce::Identifier& section;
    const juce::Identifier& id;
};

// Every parameter property in section order, each section in the order of its properties.
const TreeProperty treeProperties[] = {
#define TARVELL_PARAMETER(section, constant, text)                                                 \
    { ParameterIds::section, ParameterIds::constant },
#include "model/ParameterIds.def"
#undef TARVELL_PARAMETER
};

bool isParameterTriple (const juce::var& value)
{
    const auto* array = value.getArray();
    return array != nullptr && array->size() == 3;
}

juce::var makeTriple (double normalised, double min, double range)
{
    return juce::Array<juce::var>{ normalised, min, range };
}

double normalisedFromInt (const ParameterTriple& triple, int value)
{
    // Every definition has a range of at least 1; a property made elsewhere with range 0 can
    // only hold its minimum.
    if (triple.range == 0.0)
        return 0.0;

    // The tree holds only what the synthesizer can hold: a value outside the parameter's window
    // is kept at its nearest end, so that tree and synthesizer never disagree.
    return juce::jlimit (0.0, 1.0, ((double) value - triple.min) / triple.range);
}

int roundHalfAwayFromZero (double value)
{
    if (std::isnan (value))
        return 0;

    const auto rounded = std::round (value);
    if (rounded <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (rounded >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return (int) rounded;
}

struct IdentifierHash
{
    // Identifiers are pooled: equal names share one text, and compare by its address.
    std::size_t operator() (const juce::Identifier& id) const noexcept
    {
        return std::hash<const void*>() (id.getCharPointer().getAddress());
    }
};

/** The section of every parameter property of the patch tree, made at its first use. */
const juce::Identifier* findSectionOf (const juce::Identifier& id)
{
    static const auto sections = []
    {
        std::unordered_map<juce::Identifier, const juce::Identifier*, IdentifierHash> map;
        for (const auto& property : treeProperties)
            map.emplace (property.id, &property.section);
        return map;
    }();

    const auto found = sections.find (id);
    return found == sections.end() ? nullptr : found->second;
}

juce::ValueTree searchHolder (const juce::ValueTree& tree, const juce::Identifier& id)
{
    for (const auto& child : tree)
    {
        if (child.hasProperty (id))
            return child;
        if (auto holder = searchHolder (child, id); holder.isValid())
            return holder;
    }
    return {};
}

juce::ValueTree findHolder (const juce::ValueTree& tree, const juce::Identifier& id)
{
    // In a patch tree every parameter lives in its own section alone, and sections hold no
    // trees, so the section that the layout names is the first holder that a search would find.
    // Anything else (other trees, the root's own and editor-only properties) is searched.
    if (tree.getType() == ParameterIds::project)
    {
        if (const auto* section = findSectionOf (id))
        {
            const auto holder = tree.getChildWithName (*section);
            if (holder.hasProperty (id))
                return holder;
        }
    }
    return searchHolder (tree, id);
}

juce::ValueTree buildSection (const juce::Identifier& section)
{
    juce::ValueTree tree (section);
    for (const auto& property : treeProperties)
        if (property.section == section)
            addParameterToTree (tree, property.id);
    return tree;
}
} // namespace

//==============================================================================
juce::ValueTree buildProjectTree()
{
    juce::ValueTree root (ParameterIds::project);
    root.setProperty (ParameterIds::patchName, juce::String(), nullptr);

    for (const auto* section :
         { &ParameterIds::oscillator, &ParameterIds::filter, &ParameterIds::modulation,
           &ParameterIds::fx, &ParameterIds::perform })
    {
        auto tree = buildSection (*section);
        if (*section == ParameterIds::fx)
            tree.setProperty (ParameterIds::fxSlot, juce::Array<juce::var>{ 0, 0, 5 }, nullptr);
        root.appendChild (tree, nullptr);
    }

    root.appendChild (buildSection (ParameterIds::global), nullptr);
    return root;
}

void addParameterToTree (juce::ValueTree& tree, const juce::Identifier& id)
{
    const auto definition = getParameterIndex().findByName (id.toString());
    if (definition == nullptr)
    {
        juce::Logger::writeToLog ("Tried to add " + id.toString()
                                  + " to tree, but could not be found");
        return;
    }

    const auto& midi = definition->getMidiParameter();
    tree.setProperty (id, juce::Array<juce::var>{ 0.0, midi.min, midi.midiRange }, nullptr);
}

ParameterTriple readParameterTriple (const juce::var& value)
{
    // The array is looked up once: every look-up of a var's array is a type check of its own,
    // and the pages read thousands of these for one patch dump.
    const auto* array = value.getArray();
    if (array == nullptr || array->size() != 3)
        return {};

    return { (double) array->getReference (0), (double) array->getReference (1),
             (double) array->getReference (2) };
}

int getParameterInt (const juce::ValueTree& tree, const juce::Identifier& id)
{
    // Anything but a triple reads as all zeros, so as 0.
    const auto triple = readParameterTriple (tree.getProperty (id));
    return roundHalfAwayFromZero (triple.range * triple.normalised + triple.min);
}

float getParameterNormalised (const juce::ValueTree& tree, const juce::Identifier& id)
{
    return (float) readParameterTriple (tree.getProperty (id)).normalised;
}

void setParameterInt (juce::ValueTree& tree, const juce::Identifier& id, int value)
{
    const auto& current = tree.getProperty (id);
    if (!isParameterTriple (current))
        return;

    const auto triple = readParameterTriple (current);
    tree.setProperty (id, makeTriple (normalisedFromInt (triple, value), triple.min, triple.range),
                      nullptr);
}

void setParameterNormalised (juce::ValueTree& tree, const juce::Identifier& id, float value)
{
    const auto& current = tree.getProperty (id);
    if (!isParameterTriple (current))
        return;

    // Within the window as well; a value that is not a number writes nothing.
    if (std::isnan (value))
        return;

    const auto triple = readParameterTriple (current);
    tree.setProperty (
        id, makeTriple (juce::jlimit (0.0, 1.0, (double) value), triple.min, triple.range),
        nullptr);
}

void setParameterIntExcluding (juce::ValueTree& tree, const juce::Identifier& id, int value,
                               juce::ValueTree::Listener* listenerToExclude)
{
    const auto& current = tree.getProperty (id);
    if (!isParameterTriple (current))
        return;

    const auto triple = readParameterTriple (current);
    tree.setPropertyExcludingListener (
        listenerToExclude, id,
        makeTriple (normalisedFromInt (triple, value), triple.min, triple.range), nullptr);
}

bool setParameterIntDeep (juce::ValueTree& tree, const juce::Identifier& id, int value,
                          juce::ValueTree::Listener* listenerToExclude)
{
    auto holder = findHolder (tree, id);
    if (!holder.isValid())
        return false;

    setParameterIntExcluding (holder, id, value, listenerToExclude);
    return true;
}

bool setParameterNormalisedDeep (juce::ValueTree& tree, const juce::Identifier& id, float value)
{
    auto holder = findHolder (tree, id);
    if (!holder.isValid())
        return false;

    setParameterNormalised (holder, id, value);
    return true;
}

bool isModMatrixSlotActive (const juce::ValueTree& tree, int slot)
{
    if (tree.getType() != ParameterIds::modulation)
        return false;

    // The names of the 20 slots are made once: the modulation page asks on every change of a
    // slot, and making an identifier from text searches the string pool each time.
    static const auto names = []
    {
        std::array<std::array<juce::Identifier, 5>, 20> ids;
        for (int s = 0; s < 20; ++s)
            for (int m = 0; m < 5; ++m)
                ids[(size_t) s][(size_t) m] =
                    juce::Identifier ("ModMatrix" + juce::String (s + 1) + modMatrixSuffixes[m]);
        return ids;
    }();
    const auto read = [&] (int member)
    {
        if (juce::isPositiveAndBelow (slot, 20))
            return getParameterInt (tree, names[(size_t) slot][(size_t) member]);
        return getParameterInt (tree,
                                "ModMatrix" + juce::String (slot + 1) + modMatrixSuffixes[member]);
    };

    const auto sources = (std::int64_t) read (0) + read (1) + read (2);
    return sources > 0 && read (4) != 0;
}
