#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace tarvell::test
{
/** Records every property change of a tree and its descendants, to prove what a gesture, a
    refresh or a received value writes (and that a refresh writes nothing back). */
struct WriteRecorder : juce::ValueTree::Listener
{
    /** The text of the value a write left, read when the write is heard. */
    using ValueText =
        std::function<juce::String (const juce::ValueTree& changed, const juce::Identifier& id)>;

    /** With `valueText`, `valuedWrites` records what each write wrote as well. */
    explicit WriteRecorder (juce::ValueTree t, ValueText valueText = {})
        : tree (t)
        , textOfValue (std::move (valueText))
    {
        tree.addListener (this);
    }
    ~WriteRecorder() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& id) override
    {
        writes.add (id.toString());
        sections.add (changed.getType().toString());
        placedWrites.add (changed.getType().toString() + ":" + id.toString());
        if (textOfValue)
            valuedWrites.add (id.toString() + "=" + textOfValue (changed, id));
    }

    /** How many of the writes were of `id`. */
    int count (const juce::Identifier& id) const
    {
        int n = 0;
        for (const auto& written : writes)
            n += written == id.toString() ? 1 : 0;
        return n;
    }

    /** Forgets the writes heard so far. */
    void clear()
    {
        writes.clear();
        sections.clear();
        placedWrites.clear();
        valuedWrites.clear();
    }

    juce::ValueTree tree;
    juce::StringArray writes;
    /** The type of the tree each write went to (its section, in the patch tree). */
    juce::StringArray sections;
    /** The same changes as "Section:Property", for owners that write into several sections. */
    juce::StringArray placedWrites;
    /** The same changes as "Property=value", when a `valueText` was given. */
    juce::StringArray valuedWrites;

private:
    ValueText textOfValue;
};
} // namespace tarvell::test
