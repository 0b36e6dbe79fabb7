/*
 * Creates knobs, forwards their changes and places them left to right in the order they were
 * added.
 */
#include "pages/effects/editors/KnobRowEditor.h"

LabeledKnobWithReadout& KnobRowEditor::addKnob (const char* caption, int readoutWidth,
                                                int layoutWidth,
                                                std::function<void (float)>& callback)
{
    auto knob = std::make_unique<LabeledKnobWithReadout> (caption, readoutWidth);
    knob->onValueChange = [&callback] (float x)
    {
        if (callback)
            callback (x);
    };
    addAndMakeVisible (*knob);
    knobs.push_back ({ std::move (knob), layoutWidth });
    // The knob lives on the heap, so this reference stays valid when the vector grows and moves
    // its entries.
    return *knobs.back().knob;
}

void KnobRowEditor::resized()
{
    auto r = getLocalBounds().reduced (6, 0);
    for (auto& k : knobs)
    {
        k.knob->setBounds (r.removeFromLeft (k.layoutWidth));
        r.removeFromLeft (1);
    }
}
