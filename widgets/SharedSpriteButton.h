#pragma once

#include "widgets/GestureControl.h"
#include "widgets/SpriteImage.h"

/** A button drawn as one of two frames of a film strip kept by its owner (which must outlive
    it): frameOn while it is on, frameOff otherwise. A toggling button is on while its toggle
    state is on; one that does not toggle is on while it is pressed. Hovering changes nothing. */
class SharedSpriteButton : public GestureControl<juce::Button>
{
public:
    /** Does not take ownership of the strip; a null strip draws nothing. */
    SharedSpriteButton (const SpriteImage* sprite, int frameOff, int frameOn,
                        bool clickingTogglesState);

    /** The frame paintButton draws for the given pressed state. */
    static int frameFor (const juce::Button&, bool isDown, int frameOff, int frameOn);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    const SpriteImage* sprite;
    int frameOff, frameOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedSpriteButton)
};
