/*
 * Turns picture data or a ready image into a strip of equal frames and draws one of them at a
 * time. Construction does the costly work: decode, turn the hue if asked, then find the frame
 * size. The data constructor fetches an image already turned and delegates with a hue of 0, so the
 * turn isn't applied twice. Drawing then only picks a source rectangle and scales it.
 */
#include "widgets/SpriteImage.h"

#include <cstdint>
#include <cstring>

namespace
{
juce::Image decode (const void* data, int dataSize)
{
    if (data == nullptr || dataSize <= 0)
        return {};
    return juce::ImageCache::getFromMemory (data, dataSize);
}

/** The embedded picture turned in hue, made once per picture and hue: several controls show the
    same turned strip, and turning every pixel is the slowest part of building a page. */
juce::Image decodeRotated (const void* data, int dataSize, float hueRotation)
{
    auto source = decode (data, dataSize);
    // A picture that fails to decode leaves here, so no null image enters the cache.
    if (hueRotation == 0.0f || !source.isValid())
        return source;

    std::uint32_t hueBits = 0;
    std::memcpy (&hueBits, &hueRotation, sizeof (hueBits));
    // The key comes from the data's address and the exact bits of the hue, not from the pixels, so
    // the data must stay in place and unchanged while the entry is cached.
    const auto key = (juce::int64) (juce::pointer_sized_uint) data * 31 + hueBits + 1;
    auto rotated = juce::ImageCache::getFromHashCode (key);
    if (rotated.isNull())
    {
        rotated = SpriteImage::rotateHue (source, hueRotation);
        juce::ImageCache::addImageToCache (rotated, key);
    }
    return rotated;
}
} // namespace

SpriteImage::SpriteImage (const void* data, int dataSize, float hueRotation, int frames,
                          bool isVertical)
    : SpriteImage (decodeRotated (data, dataSize, hueRotation), 0.0f, frames, isVertical)
{
}

SpriteImage::SpriteImage (juce::Image source, float hueRotation, int frames, bool isVertical)
    : image (hueRotation != 0.0f ? rotateHue (source, hueRotation) : std::move (source))
    , vertical (isVertical)
    , numFrames (juce::jmax (0, frames))
{
    if (numFrames > 0 && image.isValid())
    {
        // Whole-number division drops leftover pixels: a horizontal strip 100 wide with 3 frames
        // has frames 33 wide, and the last column belongs to none.
        frameWidth = vertical ? image.getWidth() : image.getWidth() / numFrames;
        frameHeight = vertical ? image.getHeight() / numFrames : image.getHeight();
    }
}

juce::Image SpriteImage::rotateHue (const juce::Image& source, float hueRotation)
{
    if (!source.isValid())
        return source;

    // Left uncleared because the loop below writes every pixel.
    juce::Image copy (source.getFormat(), source.getWidth(), source.getHeight(), false);
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (copy, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < source.getHeight(); ++y)
        for (int x = 0; x < source.getWidth(); ++x)
            out.setPixelColour (x, y, in.getPixelColour (x, y).withRotatedHue (hueRotation));

    return copy;
}

juce::Rectangle<int> SpriteImage::getFrameBounds (int frame) const noexcept
{
    return vertical ? juce::Rectangle<int> (0, frame * frameHeight, frameWidth, frameHeight)
                    : juce::Rectangle<int> (frame * frameWidth, 0, frameWidth, frameHeight);
}

void SpriteImage::drawFrame (int frame, juce::Graphics& g, juce::Rectangle<int> destination) const
{
    // The frame size is also 0 when the strip has fewer pixels than frames, such as 10 frames in 8
    // pixels.
    if (!juce::isPositiveAndBelow (frame, numFrames) || frameWidth <= 0 || frameHeight <= 0)
        return;

    const auto source = getFrameBounds (frame);
    g.drawImage (image, destination.getX(), destination.getY(), destination.getWidth(),
                 destination.getHeight(), source.getX(), source.getY(), source.getWidth(),
                 source.getHeight(), false);
}
