#pragma once

#include "controls/SharedShapeTables.h"
#include "widgets/TextSelectorMatrix.h"

#include <functional>

/** The type matrix, the title naming the selected slot and its type, and the 15 effect editors
    of which the one for the selected slot's type is shown. */
class EffectEditControls : public juce::Component
{
public:
    EffectEditControls();

    /** Adds an editor as a hidden child at the next type index; a null editor keeps its place
        empty (and is logged), so that indices stay equal to the types. Does not take
        ownership. */
    void addEffectEditor (juce::Component* editor);
    /** Shows the editor of `type` only; an empty entry or a type outside 0..14 shows none. */
    void showEditor (int type);
    void setSelectedSlot (int slot);
    /** Lights the matrix cell of `type` (and moves the matrix's own selection to it, so a click
        on another type always counts) and names it in the title; ignored outside 0..14. */
    void setTypeLit (int type, bool lit);
    void setTypeDisabled (int type, bool disabled);
    void clearTypes();

    TextSelectorMatrix& getMatrix() noexcept { return matrix; }
    juce::Component* getEditor (int type) const { return editors[type]; }
    juce::String getTitle() const;

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (int)> onTypeSelected;

private:
    juce::SharedResourcePointer<SharedShapeTables> shapes;
    TextSelectorMatrix matrix;
    juce::Array<juce::Component*> editors;
    int selectedSlot = 0;
    int currentType = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectEditControls)
};
