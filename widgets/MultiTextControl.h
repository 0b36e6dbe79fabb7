#pragma once

#include "widgets/GestureControl.h"
#include "widgets/MultiTextIndicator.h"

#include <functional>

/** A text chooser: drag (one text per 6 pixels, up = next), wheel (one text per notch) or a
    pop-up menu (all texts when popupOnClick is set, else whatever menuBuilder fills in).
    A user's change calls onChange with the new index; setters never do unless asked to. */
class MultiTextControl : public GestureControl<MultiTextIndicator>
{
public:
    MultiTextControl (int numTexts, const char* const* texts, int numColours,
                      const juce::Colour* colours, int justification, juce::Font font,
                      bool popupOnClick);

    using MultiTextIndicator::setIndex;

    /** As MultiTextIndicator::setIndex; calls onChange when `notify` is set and the index
        changed. Owners refreshing from the patch pass false. */
    bool setIndex (int index, bool notify);

    /** The menu a click shows: one item per text (id = index + 1, the current one ticked) when
        popupOnClick is set, else the one menuBuilder fills, else an empty menu. */
    juce::PopupMenu buildMenu() const;
    bool hasMenu() const { return popupOnClick || menuBuilder != nullptr; }

    /** Applies a menu result: 0 (dismissed) and ids outside the texts or of the current text
        change nothing. */
    void handleMenuResult (int result);

    /** The text as painted: the current text passed through formatDisplayText when set. */
    juce::String getDisplayText() const;

    void paint (juce::Graphics&) override;

    std::function<void (juce::PopupMenu&, int current)> menuBuilder;
    std::function<void (juce::String&)> formatDisplayText;
    std::function<void (int)> onChange;
    bool popupOnClick;

protected:
    void enabledMouseDown (const juce::MouseEvent&) override;
    void enabledMouseDrag (const juce::MouseEvent&) override;
    void enabledMouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    void changeByUser (int newIndex);

    int dragStartIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiTextControl)
};
