/*
 * Keeps a frame index into a borrowed strip and repaints only when setIndex() reports a change.
 */
#include "widgets/SharedSpriteIndicator.h"

#include "widgets/ControlGestures.h"

SharedSpriteIndicator::SharedSpriteIndicator (const SpriteImage* sharedSprite)
    : sprite (sharedSprite)
{
}

bool SharedSpriteIndicator::setIndex (int newIndex)
{
    // A null strip counts as 0 frames here.
    if (!ControlGestures::storeClampedIndex (index, newIndex, getNumIndices()))
        return false;

    repaint();
    return true;
}

void SharedSpriteIndicator::paint (juce::Graphics& g)
{
    if (sprite != nullptr)
        sprite->drawFrame (index, g, getLocalBounds());
}
