#pragma once

#include "widgets/SimpleTextIndicator.h"

/** A caption fitted on up to two lines, 4 pixels in from the left and right edges. */
class FittedTextIndicator : public SimpleTextIndicator
{
public:
    using SimpleTextIndicator::SimpleTextIndicator;

    void paint (juce::Graphics&) override;
    juce::GlyphArrangement getTextLayout() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FittedTextIndicator)
};
