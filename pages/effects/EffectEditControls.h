#pragma once

#include "controls/SharedShapeTables.h"
#include "widgets/TextSelectorMatrix.h"

#include <functional>
#include <vector>

/** The type matrix, the title naming the selected slot and its type, and the 15 effect editors
    of which the one for the selected slot's type is shown. Only one editor shows at a time, so
    each is made the first time it is shown or asked for. */
class EffectEditControls : public juce::Component
{
public:
    EffectEditControls();

    /** Makes an editor, bound and ready to show; its maker keeps ownership. */
    using EditorMaker = std::function<juce::Component*()>;

    /** Adds the maker of the editor at the next type index; the editor is made, as a hidden
        child, when it is first shown or asked for. A missing maker, or one that makes nothing,
        keeps its place empty (and is logged), so that indices stay equal to the types. */
    void addEffectEditor (EditorMaker makeEditor);
    /** Shows the editor of `type` only (making it if needed); an empty entry or a type outside
        0..14 shows none. */
    void showEditor (int type);
    void setSelectedSlot (int slot);
    /** Lights the matrix cell of `type` (and moves the matrix's own selection to it, so a click
        on another type always counts) and names it in the title; ignored outside 0..14. */
    void setTypeLit (int type, bool lit);
    void setTypeDisabled (int type, bool disabled);
    void clearTypes();

    TextSelectorMatrix& getMatrix() noexcept { return matrix; }
    /** The editor of `type`, made now if it has not been; nullptr for an empty entry or a type
        outside the list. */
    juce::Component* getEditor (int type);
    juce::String getTitle() const;

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (int)> onTypeSelected;

private:
    juce::SharedResourcePointer<SharedShapeTables> shapes;
    TextSelectorMatrix matrix;
    juce::Rectangle<int> getEditorArea() const;

    struct EditorEntry
    {
        EditorMaker make;
        juce::Component* editor = nullptr;
    };
    std::vector<EditorEntry> editors;
    int selectedSlot = 0;
    int currentType = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectEditControls)
};
