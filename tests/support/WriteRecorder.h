#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace tarvell::test
{
/** Records the name of every property change of a tree and its descendants, to prove what a
    gesture or a refresh writes (and that a refresh writes nothing back). */
struct WriteRecorder : juce::ValueTree::Listener
{
    explicit WriteRecorder (juce::ValueTree t)
        : tree (t)
    {
        tree.addListener (this);
    }
    ~WriteRecorder() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& id) override
    {
        writes.add (id.toString());
        placedWrites.add (changed.getType().toString() + ":" + id.toString());
    }

    juce::ValueTree tree;
    juce::StringArray writes;
    /** The same changes as "Section:Property", for owners that write into several sections. */
    juce::StringArray placedWrites;
};
} // namespace tarvell::test
