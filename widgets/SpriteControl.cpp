/*
 * Passes the constructor arguments straight to the base template, whose forwarding constructor
 * hands them on to the indicator that builds the strip.
 */
#include "widgets/SpriteControl.h"

SpriteControl::SpriteControl (const void* data, int dataSize, float hueRotation, int numStates,
                              bool vertical, bool twoBanks)
    : SpriteControlBase (data, dataSize, hueRotation, numStates, vertical, twoBanks)
{
}

SpriteControl::SpriteControl (juce::Image image, float hueRotation, int numStates, bool vertical,
                              bool twoBanks)
    : SpriteControlBase (std::move (image), hueRotation, numStates, vertical, twoBanks)
{
}
