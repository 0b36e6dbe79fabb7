#pragma once

#include "widgets/SharedSpriteIndicator.h"
#include "widgets/SpriteControlBase.h"

/** A film-strip chooser over a strip kept by its owner (see SpriteControlBase for the
    gestures). Does not take ownership of the strip. */
class SharedSpriteControl : public SpriteControlBase<SharedSpriteIndicator>
{
public:
    explicit SharedSpriteControl (const SpriteImage* sprite);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedSpriteControl)
};
