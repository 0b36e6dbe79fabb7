/*
 * Keeps a state index and, at paint time, draws the matching frame of the inherited strip
 * stretched over the component, so a change of index or bank needs no more than a repaint.
 */
#include "widgets/SpriteIndicator.h"

#include "widgets/ControlGestures.h"

// Two banks double the frames asked of the strip: 4 states give 8 frames, and index 1 shows frame
// 1 or, with alternate frames on, frame 5.
SpriteIndicator::SpriteIndicator (const void* data, int dataSize, float hueRotation, int states,
                                  bool vertical, bool hasTwoBanks)
    : SpriteImage (data, dataSize, hueRotation, hasTwoBanks ? states * 2 : states, vertical)
    , numStates (juce::jmax (0, states))
    , twoBanks (hasTwoBanks)
{
}

SpriteIndicator::SpriteIndicator (juce::Image image, float hueRotation, int states, bool vertical,
                                  bool hasTwoBanks)
    : SpriteImage (std::move (image), hueRotation, hasTwoBanks ? states * 2 : states, vertical)
    , numStates (juce::jmax (0, states))
    , twoBanks (hasTwoBanks)
{
}

bool SpriteIndicator::setIndex (int newIndex)
{
    if (!ControlGestures::storeClampedIndex (index, newIndex, getNumIndices()))
        return false;

    repaint();
    return true;
}

void SpriteIndicator::setAlternateFrames (bool useAlternate)
{
    useAlternateFrames = useAlternate;
    repaint();
}

void SpriteIndicator::paint (juce::Graphics& g)
{
    drawFrame (getShownFrame(), g, getLocalBounds());
}
