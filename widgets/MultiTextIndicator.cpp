/*
 * Keeps a list of texts and an index into it, and paints the text the index selects. setIndex
 * rejects unusable indices and leaves the write and the repaint to storeIndex, which a subclass
 * can call after its own check.
 */
#include "widgets/MultiTextIndicator.h"

MultiTextIndicator::MultiTextIndicator (int numTexts, const char* const* textList, int numColours,
                                        const juce::Colour* colours, int justificationFlags,
                                        juce::Font fontToUse)
    : SimpleTextIndicator ({}, numColours, colours, justificationFlags, std::move (fontToUse))
{
    // A null list gives no texts, whatever numTexts says.
    if (textList != nullptr)
        for (int i = 0; i < numTexts; ++i)
            texts.add (juce::String::fromUTF8 (textList[i] != nullptr ? textList[i] : ""));
}

bool MultiTextIndicator::setIndex (int newIndex)
{
    if (!juce::isPositiveAndBelow (newIndex, texts.size()) || newIndex == index)
        return false;

    storeIndex (newIndex);
    return true;
}

void MultiTextIndicator::storeIndex (int newIndex)
{
    index = newIndex;
    repaint();
}

juce::String MultiTextIndicator::getCurrentText() const
{
    // The index starts at 0 even when the list is empty, so it is checked here as well.
    return juce::isPositiveAndBelow (index, texts.size()) ? texts[index] : juce::String();
}

void MultiTextIndicator::paint (juce::Graphics& g)
{
    if (!fillColour.isTransparent())
        g.fillAll (fillColour);

    applyTextColour (g);
    g.setFont (font);
    g.drawText (getCurrentText(), getLocalBounds().reduced (4, 0),
                juce::Justification (justification), true);
}
