/*
 * Compares the creation request written by the library with the literal image from KsTestBytes,
 * for the 32-bit and the 64-bit layout in the same run, and checks which of the two the build
 * uses.
 */
#include "KsTestBytes.h"

#include "hidi/directks/PinConnectImage.h"

#include <gtest/gtest.h>

using namespace tarvell::test;

namespace
{
const LiteralLayout* const literalLayouts[] = { &literalLayout64, &literalLayout32 };
} // namespace

TEST (PinConnectImage, MatchesThePublishedLayoutByteForByteInBothBuilds)
{
    // The range's own size, flags and sample size (0xEE bytes) must not leak into the request.
    const ExactBytes range (musicRange (96, guids::privateMidi2));

    for (const auto* layout : literalLayouts)
    {
        const auto& l = *layout;
        SCOPED_TRACE (l.name);
        ASSERT_EQ (l.layout.requestSize, l.size);

        // The buffer starts as 0xCC, so a byte that the writer skips differs from the expected 0.
        std::vector<unsigned char> request (l.size, 0xCC);
        // The four bytes of the pin id all differ, so a wrong byte order would show.
        directks::writeMidiPinConnect (request.data(), l.layout, 0x01020304u, range.data(),
                                       guids::standardInterfaceSet.data(),
                                       guids::standardMediumSet.data());

        EXPECT_EQ (request, expectedPinConnect (l, 0x01020304u, guids::privateMidi2));
    }
}

TEST (PinConnectImage, TheNativeLayoutIsTheOneOfThisBuild)
{
    // Compares addresses: the function must return one of the two shared layouts, not a copy.
    EXPECT_EQ (&directks::nativePinConnectLayout(),
               sizeof (void*) == 8 ? &directks::pinConnectLayout64 : &directks::pinConnectLayout32);
}
