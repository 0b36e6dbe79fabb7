#pragma once

#include "model/ProjectTree.h"

#include <juce_data_structures/juce_data_structures.h>

#include <map>

namespace controls_binding_test
{
/** Counts the property changes a tree reports (its own and its descendants'). */
class RecordingListener : public juce::ValueTree::Listener
{
public:
    explicit RecordingListener (juce::ValueTree treeToWatch)
        : tree (std::move (treeToWatch))
    {
        tree.addListener (this);
    }

    ~RecordingListener() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override
    {
        ++changes[id];
        ++total;
    }

    int count (const juce::Identifier& id) const
    {
        const auto found = changes.find (id);
        return found != changes.end() ? found->second : 0;
    }

    void reset()
    {
        changes.clear();
        total = 0;
    }

    int total = 0;

private:
    juce::ValueTree tree;
    std::map<juce::Identifier, int> changes;
};

/** The "FX" section of a fresh patch tree (the root is kept alive with it). */
struct FxTree
{
    juce::ValueTree root = buildProjectTree();
    juce::ValueTree fx = root.getChildWithName (ParameterIds::fx);
};
} // namespace controls_binding_test
