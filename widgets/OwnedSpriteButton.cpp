#include "widgets/OwnedSpriteButton.h"

#include "widgets/SharedSpriteButton.h"

OwnedSpriteButton::OwnedSpriteButton (const void* data, int dataSize, int offFrame, int onFrame,
                                      bool clickingTogglesState)
    : GestureControl ({})
    , sprite (std::make_unique<SpriteImage> (data, dataSize, 0.0f, 2, true))
    , frameOff (offFrame)
    , frameOn (onFrame)
{
    setClickingTogglesState (clickingTogglesState);
}

void OwnedSpriteButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    sprite->drawFrame (
        SharedSpriteButton::frameFor (*this, shouldDrawButtonAsDown, frameOff, frameOn), g,
        getLocalBounds());
}
