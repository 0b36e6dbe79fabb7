#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A film strip: equal frames stacked top to bottom (vertical) or laid out left to right,
    optionally turned in hue once when it is made. Immutable after construction.

    A strip with no frames, or one whose image could not be decoded, draws nothing. */
class SpriteImage
{
public:
    /** An embedded picture, decoded through the framework's image cache (keyed by the data's
        address, so strips of the same picture share the decoded pixels). A PNG is decoded when
        it is first drawn or asked for: its header gives the frame sizes at once, so a page
        that is never shown never holds its pixels. */
    SpriteImage (const void* data, int dataSize, float hueRotation, int numFrames, bool vertical);

    /** A hue rotation other than 0 (a NaN counts as other) works on a copy of the image. */
    SpriteImage (juce::Image image, float hueRotation, int numFrames, bool vertical);

    virtual ~SpriteImage() = default;

    /** Draws frame `frame` scaled into `destination`; nothing for a frame outside the strip. */
    void drawFrame (int frame, juce::Graphics&, juce::Rectangle<int> destination) const;

    /** Where frame `frame` lies in the image. */
    juce::Rectangle<int> getFrameBounds (int frame) const noexcept;

    const juce::Image& getImage() const;
    bool isVertical() const noexcept { return vertical; }
    int getNumFrames() const noexcept { return numFrames; }
    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

    /** `image` with every pixel's hue turned by `hueRotation` (alpha, saturation and brightness
        kept). */
    static juce::Image rotateHue (const juce::Image& image, float hueRotation);

private:
    void setFrameSizes (int imageWidth, int imageHeight) noexcept;
    void decodeIfNeeded() const;

    // Until the first use of a picture whose header was read: what to decode and how to turn it.
    mutable const void* pendingData = nullptr;
    int pendingSize = 0;
    float pendingHue = 0.0f;

    mutable juce::Image image;
    bool vertical;
    int numFrames;
    mutable int frameWidth = 0, frameHeight = 0;

    JUCE_LEAK_DETECTOR (SpriteImage)
};
