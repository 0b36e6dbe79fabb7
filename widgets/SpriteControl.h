#pragma once

#include "widgets/SpriteControlBase.h"
#include "widgets/SpriteIndicator.h"

/** A film-strip chooser over its own strip (see SpriteControlBase for the gestures). */
class SpriteControl : public SpriteControlBase<SpriteIndicator>
{
public:
    SpriteControl (const void* data, int dataSize, float hueRotation, int numStates, bool vertical,
                   bool twoBanks);
    SpriteControl (juce::Image image, float hueRotation, int numStates, bool vertical,
                   bool twoBanks);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpriteControl)
};
