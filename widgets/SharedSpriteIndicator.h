#pragma once

#include "widgets/SpriteImage.h"

/** A component that shows one frame of a film strip kept by its owner (which must outlive it),
    so that many widgets share one decoded picture. */
class SharedSpriteIndicator : public juce::Component
{
public:
    /** Does not take ownership; a null strip draws nothing. */
    explicit SharedSpriteIndicator (const SpriteImage* sprite);

    /** Clamps into the strip's frames; false (and no repaint) when that is the current index.
        Never notifies. */
    bool setIndex (int newIndex);
    int getIndex() const noexcept { return index; }

    const SpriteImage* getSprite() const noexcept { return sprite; }

    void paint (juce::Graphics&) override;

protected:
    int getNumIndices() const noexcept { return sprite != nullptr ? sprite->getNumFrames() : 0; }

private:
    const SpriteImage* sprite;
    int index = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedSpriteIndicator)
};
