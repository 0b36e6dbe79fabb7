#pragma once

#include "model/Parameter.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <unordered_map>
#include <vector>

/** Definitions in the order of the definition text, shared between lists. */
using ParameterList = std::vector<std::shared_ptr<quorlan::Parameter>>;

/** A definition list with the look-ups that both roads of the value bridge and the patch tree
    make, indexed once when it is built. Every look-up answers what a walk of the list in
    order would: where several definitions qualify, the first in list order wins, and the lists
    that it returns keep list order. Nothing changes after it is built. */
class ParameterIndex
{
public:
    explicit ParameterIndex (ParameterList definitions);

    const ParameterList& getDefinitions() const noexcept { return definitions; }

    /** The first definition whose name is exactly `name`; empty when there is none. */
    std::shared_ptr<quorlan::Parameter> findByName (const juce::String& name) const;

    /** The first definition on controller `cc` (1000 + n for NRPN n) whose MIDI window holds
        `midiValue`; empty when there is none. */
    std::shared_ptr<quorlan::Parameter> findByController (int cc, int midiValue) const;

    /** Every definition carried by the patch-dump byte at `programOffset`; an empty list for an
        offset that no definition has. */
    const ParameterList& findAtProgramOffset (int programOffset) const;

    /** The property name of a definition of this index, made once; any other definition's is
        made on the spot. */
    juce::Identifier getIdentifier (const quorlan::Parameter& definition) const;

private:
    ParameterList definitions;
    std::unordered_map<juce::String, std::shared_ptr<quorlan::Parameter>> byName;
    std::unordered_map<int, ParameterList> byController;
    std::unordered_map<int, ParameterList> byProgramOffset;
    std::unordered_map<const quorlan::Parameter*, juce::Identifier> identifiers;
};

namespace quorlan
{
using ::ParameterIndex;
using ::ParameterList;
} // namespace quorlan
