#pragma once

#include "widgets/SimpleTextIndicator.h"

/** Shows one of a list of texts by index. */
class MultiTextIndicator : public SimpleTextIndicator
{
public:
    /** Copies the texts (a null entry becomes an empty text). */
    MultiTextIndicator (int numTexts, const char* const* texts, int numColours,
                        const juce::Colour* colours, int justification, juce::Font font);

    /** False, and nothing changes, when the index is outside the texts or already current;
        otherwise stores and repaints. Never notifies. */
    bool setIndex (int index);
    int getIndex() const noexcept { return index; }
    int getNumTexts() const noexcept { return texts.size(); }
    const juce::StringArray& getTexts() const noexcept { return texts; }

    /** The current text, or an empty text when the index is outside the list. */
    juce::String getCurrentText() const;

    void paint (juce::Graphics&) override;

protected:
    /** Stores and repaints without any check (callers have checked). */
    void storeIndex (int newIndex);

    juce::StringArray texts;
    int index = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiTextIndicator)
};
