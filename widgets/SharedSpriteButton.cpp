/*
 * Paints one of two film-strip frames, chosen from the button's toggle or pressed state, into the
 * button's local bounds.
 */
#include "widgets/SharedSpriteButton.h"

SharedSpriteButton::SharedSpriteButton (const SpriteImage* sharedSprite, int offFrame, int onFrame,
                                        bool clickingTogglesState)
    : GestureControl ({})
    , sprite (sharedSprite)
    , frameOff (offFrame)
    , frameOn (onFrame)
{
    setClickingTogglesState (clickingTogglesState);
}

int SharedSpriteButton::frameFor (const juce::Button& button, bool isDown, int offFrame,
                                  int onFrame)
{
    // A toggling button ignores isDown: pressed while its toggle state is off, it keeps showing
    // offFrame until that state changes.
    const auto on = button.getClickingTogglesState() ? button.getToggleState() : isDown;
    return on ? onFrame : offFrame;
}

void SharedSpriteButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    if (sprite != nullptr)
        sprite->drawFrame (frameFor (*this, shouldDrawButtonAsDown, frameOff, frameOn), g,
                           getLocalBounds());
}
