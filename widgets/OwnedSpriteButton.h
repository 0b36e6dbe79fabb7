#pragma once

#include "widgets/GestureControl.h"
#include "widgets/SpriteImage.h"

#include <memory>

/** A button drawn as one of the two frames of its own vertical two-frame strip, with the same
    on/off rule as SharedSpriteButton. */
class OwnedSpriteButton : public GestureControl<juce::Button>
{
public:
    OwnedSpriteButton (const void* data, int dataSize, int frameOff, int frameOn,
                       bool clickingTogglesState);

    const SpriteImage& getSprite() const noexcept { return *sprite; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<SpriteImage> sprite;
    int frameOff, frameOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OwnedSpriteButton)
};
