/*
 * Answers look-ups by name, controller value and program offset from tables that the constructor
 * fills once. The tables share ownership of the definitions with the list and keep list order
 * where several fall under one controller or offset, so the controller look-up picks the same
 * definition as a linear search would.
 */
#include "model/ParameterIndex.h"

#include <cstdint>

namespace
{
bool hasMidiWindow (const MidiParameter& midi)
{
    return !isAbsent (midi.midiStart) && !isAbsent (midi.midiRange);
}

bool windowHolds (const MidiParameter& midi, int midiValue)
{
    const auto first = (std::int64_t) midi.midiStart;
    return first <= midiValue && midiValue <= first + midi.midiRange;
}
} // namespace

ParameterIndex::ParameterIndex (ParameterList list)
    : definitions (std::move (list))
{
    for (const auto& definition : definitions)
    {
        const auto name = definition->getName();
        // emplace leaves an entry already stored under this name untouched. The identifiers below
        // are keyed by address, which stays unique because the index keeps its definitions alive.
        byName.emplace (name, definition);
        if (name.isNotEmpty()) // an identifier cannot be empty
            identifiers.emplace (definition.get(), juce::Identifier (name));

        // Without a whole window no controller value can pick the definition.
        const auto& midi = definition->getMidiParameter();
        if (hasMidiWindow (midi))
            byController[midi.cc].push_back (definition);

        const auto offset = definition->getMidiProgram().offset;
        if (!isAbsent (offset))
            byProgramOffset[offset].push_back (definition);
    }
}

std::shared_ptr<quorlan::Parameter> ParameterIndex::findByName (const juce::String& name) const
{
    const auto found = byName.find (name);
    return found == byName.end() ? nullptr : found->second;
}

std::shared_ptr<quorlan::Parameter> ParameterIndex::findByController (int cc, int midiValue) const
{
    const auto found = byController.find (cc);
    if (found == byController.end())
        return {};

    for (const auto& definition : found->second)
        if (windowHolds (definition->getMidiParameter(), midiValue))
            return definition;
    return {};
}

const ParameterList& ParameterIndex::findAtProgramOffset (int programOffset) const
{
    // Returning a reference needs an object that outlives the call, hence the static empty list.
    static const ParameterList none;
    const auto found = byProgramOffset.find (programOffset);
    return found == byProgramOffset.end() ? none : found->second;
}

juce::Identifier ParameterIndex::getIdentifier (const quorlan::Parameter& definition) const
{
    const auto found = identifiers.find (&definition);
    // The key is the address, so a definition from another list misses even when its name is
    // equal, and gets an identifier made from that name.
    return found == identifiers.end() ? juce::Identifier (definition.getName()) : found->second;
}
