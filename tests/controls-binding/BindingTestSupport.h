#pragma once

#include "model/ProjectTree.h"

#include <juce_data_structures/juce_data_structures.h>

namespace controls_binding_test
{
/** The "FX" section of a fresh patch tree (the root is kept alive with it). */
struct FxTree
{
    juce::ValueTree root = buildProjectTree();
    juce::ValueTree fx = root.getChildWithName (ParameterIds::fx);
};
} // namespace controls_binding_test
