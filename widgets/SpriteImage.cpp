#include "widgets/SpriteImage.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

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
    if (hueRotation == 0.0f || !source.isValid())
        return source;

    std::uint32_t hueBits = 0;
    std::memcpy (&hueBits, &hueRotation, sizeof (hueBits));
    const auto key = (juce::int64) (juce::pointer_sized_uint) data * 31 + hueBits + 1;
    auto rotated = juce::ImageCache::getFromHashCode (key);
    if (rotated.isNull())
    {
        rotated = SpriteImage::rotateHue (source, hueRotation);
        juce::ImageCache::addImageToCache (rotated, key);
    }
    return rotated;
}
constexpr unsigned char pngSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

bool startsLikePng (const void* data, int dataSize)
{
    return data != nullptr && dataSize >= (int) sizeof (pngSignature)
           && std::memcmp (data, pngSignature, sizeof (pngSignature)) == 0;
}

/** The size that a PNG's header gives, or nothing when the header is cut short or gives a size
    no picture of ours has. */
std::optional<juce::Point<int>> pngSize (const void* data, int dataSize)
{
    // Signature, then the first chunk: its length, "IHDR", width and height, big-endian.
    if (!startsLikePng (data, dataSize) || dataSize < 24)
        return {};
    const auto* bytes = static_cast<const unsigned char*> (data);
    if (std::memcmp (bytes + 12, "IHDR", 4) != 0)
        return {};

    const auto bigEndian = [bytes] (int at)
    {
        return (std::uint32_t) bytes[at] << 24 | (std::uint32_t) bytes[at + 1] << 16
               | (std::uint32_t) bytes[at + 2] << 8 | (std::uint32_t) bytes[at + 3];
    };
    const auto width = bigEndian (16), height = bigEndian (20);
    constexpr std::uint32_t largest = 1 << 16;
    if (width == 0 || height == 0 || width > largest || height > largest)
        return {};
    return juce::Point<int> ((int) width, (int) height);
}
} // namespace

SpriteImage::SpriteImage (const void* data, int dataSize, float hueRotation, int frames,
                          bool isVertical)
    : vertical (isVertical)
    , numFrames (juce::jmax (0, frames))
{
    if (const auto size = pngSize (data, dataSize))
    {
        pendingData = data;
        pendingSize = dataSize;
        pendingHue = hueRotation;
        setFrameSizes (size->x, size->y);
    }
    // A PNG with a broken header is not handed to the decoder: the strip draws nothing.
    else if (!startsLikePng (data, dataSize))
    {
        image = decodeRotated (data, dataSize, hueRotation);
        setFrameSizes (image.getWidth(), image.getHeight());
    }
}

SpriteImage::SpriteImage (juce::Image source, float hueRotation, int frames, bool isVertical)
    : image (hueRotation != 0.0f ? rotateHue (source, hueRotation) : std::move (source))
    , vertical (isVertical)
    , numFrames (juce::jmax (0, frames))
{
    setFrameSizes (image.getWidth(), image.getHeight());
}

void SpriteImage::setFrameSizes (int imageWidth, int imageHeight) noexcept
{
    if (numFrames > 0 && imageWidth > 0 && imageHeight > 0)
    {
        frameWidth = vertical ? imageWidth : imageWidth / numFrames;
        frameHeight = vertical ? imageHeight / numFrames : imageHeight;
    }
    else
    {
        frameWidth = frameHeight = 0;
    }
}

void SpriteImage::decodeIfNeeded() const
{
    if (pendingData == nullptr)
        return;

    image = decodeRotated (pendingData, pendingSize, pendingHue);
    pendingData = nullptr;
    // A header that promised more than the bytes hold: the strip draws nothing, as it would
    // had it been decoded at once.
    if (!image.isValid())
        frameWidth = frameHeight = 0;
}

const juce::Image& SpriteImage::getImage() const
{
    decodeIfNeeded();
    return image;
}

juce::Image SpriteImage::rotateHue (const juce::Image& source, float hueRotation)
{
    if (!source.isValid())
        return source;

    juce::Image copy (source.getFormat(), source.getWidth(), source.getHeight(), false);
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (copy, juce::Image::BitmapData::writeOnly);

    if (source.getFormat() != juce::Image::ARGB)
    {
        for (int y = 0; y < source.getHeight(); ++y)
            for (int x = 0; x < source.getWidth(); ++x)
                out.setPixelColour (x, y, in.getPixelColour (x, y).withRotatedHue (hueRotation));
        return copy;
    }

    // A film strip repeats few colours many times over (most of it is transparent), and the
    // turn depends on the stored pixel alone: each distinct pixel is turned once and the result
    // copied wherever it recurs, bit for bit what turning every pixel gives.
    std::unordered_map<std::uint32_t, std::uint32_t> turned;
    for (int y = 0; y < source.getHeight(); ++y)
    {
        for (int x = 0; x < source.getWidth(); ++x)
        {
            std::uint32_t pixel;
            std::memcpy (&pixel, in.getPixelPointer (x, y), sizeof (pixel));
            auto found = turned.find (pixel);
            if (found == turned.end())
            {
                out.setPixelColour (x, y, in.getPixelColour (x, y).withRotatedHue (hueRotation));
                std::uint32_t result;
                std::memcpy (&result, out.getPixelPointer (x, y), sizeof (result));
                turned.emplace (pixel, result);
            }
            else
            {
                std::memcpy (out.getPixelPointer (x, y), &found->second, sizeof (found->second));
            }
        }
    }
    return copy;
}

juce::Rectangle<int> SpriteImage::getFrameBounds (int frame) const noexcept
{
    return vertical ? juce::Rectangle<int> (0, frame * frameHeight, frameWidth, frameHeight)
                    : juce::Rectangle<int> (frame * frameWidth, 0, frameWidth, frameHeight);
}

void SpriteImage::drawFrame (int frame, juce::Graphics& g, juce::Rectangle<int> destination) const
{
    if (!juce::isPositiveAndBelow (frame, numFrames) || frameWidth <= 0 || frameHeight <= 0)
        return;

    decodeIfNeeded();
    if (!image.isValid())
        return;

    const auto source = getFrameBounds (frame);
    g.drawImage (image, destination.getX(), destination.getY(), destination.getWidth(),
                 destination.getHeight(), source.getX(), source.getY(), source.getWidth(),
                 source.getHeight(), false);
}
