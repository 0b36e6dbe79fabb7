#include "KsTestBytes.h"

#include "hidi/directks/PinConnectImage.h"

#include <gtest/gtest.h>

using namespace tarvell::test;

namespace
{
struct LiteralLayout
{
    const char* name;
    const directks::PinConnectLayout& layout;
    std::size_t size;
    std::size_t priorityClass, prioritySubClass;
    std::size_t formatSize, majorFormat, subFormat, specifier;
};

const LiteralLayout literalLayouts[] = {
    { "64-bit", directks::pinConnectLayout64, 136, 64, 68, 72, 88, 104, 120 },
    { "32-bit", directks::pinConnectLayout32, 128, 56, 60, 64, 80, 96, 112 },
};

/** The request as the driver must see it, from the published offsets; every byte not named
    here is 0 (interface and medium ids and flags, the pin to connect to, the format's flags,
    sample size and reserved field). */
std::vector<unsigned char> expectedRequest (const LiteralLayout& l, std::uint32_t pinId,
                                            const GuidBytes& subFormat)
{
    std::vector<unsigned char> image (l.size, 0);
    putGuid (image, 0, guids::standardInterfaceSet);
    putGuid (image, 24, guids::standardMediumSet);
    put32 (image, 48, pinId);
    put32 (image, l.priorityClass, 0x40000000);
    put32 (image, l.prioritySubClass, 1);
    put32 (image, l.formatSize, 64);
    putGuid (image, l.majorFormat, guids::music);
    putGuid (image, l.subFormat, subFormat);
    putGuid (image, l.specifier, guids::other);
    return image;
}
} // namespace

TEST (PinConnectImage, MatchesThePublishedLayoutByteForByteInBothBuilds)
{
    // The range's own size, flags and sample size (0xEE bytes) must not leak into the request.
    const ExactBytes range (musicRange (96, guids::privateMidi2));

    for (const auto& l : literalLayouts)
    {
        SCOPED_TRACE (l.name);
        ASSERT_EQ (l.layout.requestSize, l.size);

        std::vector<unsigned char> request (l.size, 0xCC);
        directks::writeMidiPinConnect (request.data(), l.layout, 0x01020304u, range.data(),
                                       guids::standardInterfaceSet.data(),
                                       guids::standardMediumSet.data());

        EXPECT_EQ (request, expectedRequest (l, 0x01020304u, guids::privateMidi2));
    }
}

TEST (PinConnectImage, TheNativeLayoutIsTheOneOfThisBuild)
{
    EXPECT_EQ (&directks::nativePinConnectLayout(),
               sizeof (void*) == 8 ? &directks::pinConnectLayout64 : &directks::pinConnectLayout32);
}
