#pragma once

#include "widgets/SimpleTextIndicator.h"

/** A caption turned a quarter turn clockwise, reading from top to bottom. Centred justification
    centres it in the component; any other justification starts it 5 pixels from the left edge
    with its baseline on the top edge. */
class RotatedTextIndicator : public SimpleTextIndicator
{
public:
    using SimpleTextIndicator::SimpleTextIndicator;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotatedTextIndicator)
};
