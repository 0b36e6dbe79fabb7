#pragma once

#include "model/ParameterDefinitions.h"
#include "model/ParameterIds.h"

#include <juce_data_structures/juce_data_structures.h>

/*  The patch tree: a juce::ValueTree of type "Project" with the property "PatchName" and the
    sections "Oscillator", "Filter", "Modulation", "FX", "Perform" and "Global", each holding
    its parameters' properties.

    A parameter property is an array of three numbers [normalised, min, range]. Its integer
    value is round (range * normalised + min), halves away from zero; writing an integer v
    stores normalised = (v - min) / range, kept within 0 ... 1 so that the value stays inside the
    parameter's window, and keeps min and range. A property that is missing
    or not such an array reads as 0 and ignores writes. No helper takes an undo manager, and a
    write that leaves all three numbers as they were notifies nobody.
*/

/** The three numbers of a parameter property. */
struct ParameterTriple
{
    double normalised = 0.0;
    double min = 0.0;
    double range = 0.0;
};

/** The whole tree, every parameter at its minimum and "PatchName" empty. */
juce::ValueTree buildProjectTree();

/** Adds the property of one parameter, taking min and range from `parameterDefinitions`; logs
    and adds nothing when no definition has that name. */
void addParameterToTree (juce::ValueTree& tree, const juce::Identifier& id);

/** Read the property of `tree` itself (a section fetched on the fly will do); 0 when it is
    missing or not a triple. */
int getParameterInt (const juce::ValueTree& tree, const juce::Identifier& id);
float getParameterNormalised (const juce::ValueTree& tree, const juce::Identifier& id);

/** Write the property of `tree` itself; nothing happens when it has no such property. */
void setParameterInt (juce::ValueTree& tree, const juce::Identifier& id, int value);
void setParameterNormalised (juce::ValueTree& tree, const juce::Identifier& id, float value);

/** As setParameterInt, without telling `listenerToExclude`. */
void setParameterIntExcluding (juce::ValueTree& tree, const juce::Identifier& id, int value,
                               juce::ValueTree::Listener* listenerToExclude);

/** Find the first descendant (depth-first, in child order; `tree` itself is not searched) that
    has the property and write it there; false when no descendant has it. The int form does not
    tell `listenerToExclude`, at whatever depth the property lies. In a patch tree ("Project")
    a parameter is first looked for in the section that the tree's layout gives it, which is
    where that search would end, so that a write need not walk the sections before it. */
bool setParameterIntDeep (juce::ValueTree& tree, const juce::Identifier& id, int value,
                          juce::ValueTree::Listener* listenerToExclude);
bool setParameterNormalisedDeep (juce::ValueTree& tree, const juce::Identifier& id, float value);

/** The three numbers of a property value; all 0 when it is not an array of three. */
ParameterTriple readParameterTriple (const juce::var& value);

/** Whether modulation slot `slot` (0 ... 19) of a "Modulation" tree does anything: it has a
    source or a touch enable and a depth other than 0. */
bool isModMatrixSlotActive (const juce::ValueTree& tree, int slot);

namespace quorlan
{
using ::addParameterToTree;
using ::buildProjectTree;
using ::getParameterInt;
using ::getParameterNormalised;
using ::isModMatrixSlotActive;
using ::ParameterTriple;
using ::readParameterTriple;
using ::setParameterInt;
using ::setParameterIntDeep;
using ::setParameterIntExcluding;
using ::setParameterNormalised;
using ::setParameterNormalisedDeep;
} // namespace quorlan
