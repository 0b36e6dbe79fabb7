/*
 * Checks how the reply to a pin's data-range query is taken apart: an 8-byte header with a size
 * and a count, then ranges that each start with their own FormatSize. Replies built byte by byte
 * go through readMultipleItem, whose view then feeds findDataRange, countDataRanges or
 * boundedCount. Two small predicates stand in for the caller's choice of range and are also tested
 * alone. One table of replies serves two tests, one for the results of the walk and one for the
 * bounds of what it hands over.
 */
#include "KsTestBytes.h"

#include "hidi/directks/DataRanges.h"

#include <gtest/gtest.h>

using namespace tarvell::test;

namespace
{
// Passed to findDataRange as its test. Major format and technology must match, while either of the
// two private sub-formats will do.
bool isPrivateRange (const unsigned char* range)
{
    // The array's length is passed separately, so a GUID added here also needs the 2 below raised.
    const void* subFormats[] = { guids::privateMidi1.data(), guids::privateMidi2.data() };
    return directks::dataRangeHasFormat (range, guids::music.data(), subFormats, 2,
                                         guids::portTechnology.data());
}

// Differs from isPrivateRange only in the sub-format, so the two can never accept the same range.
bool isStandardRange (const unsigned char* range)
{
    const void* subFormats[] = { guids::midi.data() };
    return directks::dataRangeHasFormat (range, guids::music.data(), subFormats, 1,
                                         guids::portTechnology.data());
}

// Joins the bytes without any padding between them, which the malformed and unpadded cases rely
// on. `a` is taken by value, so the caller's range stays as it was.
std::vector<unsigned char> concat (std::vector<unsigned char> a,
                                   const std::vector<unsigned char>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

struct WalkCase
{
    const char* name;
    std::vector<unsigned char> reply;
    // Counted from the start of the reply, so the 8 header bytes are included.
    long expectedOffset; // of the private range within the reply, -1 for none
    // How many ranges countDataRanges gets through before the count or a bad size ends the walk,
    // whatever their format.
    std::uint32_t expectedWellFormed;
};

std::vector<WalkCase> walkCases()
{
    const auto standard96 = musicRange (96, guids::midi);
    const auto private96 = musicRange (96, guids::privateMidi1);
    const auto otherPrivate96 = musicRange (96, guids::privateMidi2);

    std::vector<WalkCase> cases;
    // The private range follows 8 header bytes and one range of 96, so it starts at byte 104.
    cases.push_back ({ "private range second, at byte 96 of the ranges",
                       multipleItem (2, rangeList ({ standard96, private96 })), 8 + 96, 2 });
    cases.push_back (
        { "the other private sub-format", multipleItem (1, rangeList ({ otherPrivate96 })), 8, 1 });
    // FormatSize 81 takes up 88 bytes, so the next range starts at 8 + 88 = 96. Stepping by 81
    // would read its size from the padding.
    cases.push_back ({ "odd FormatSize is rounded up to a multiple of 8",
                       multipleItem (2, rangeList ({ musicRange (81, guids::midi), private96 })),
                       8 + 88, 2 });
    // Finding nothing does not make the reply malformed: both ranges still count.
    cases.push_back ({ "only standard ranges",
                       multipleItem (2, rangeList ({ standard96, standard96 })), -1, 2 });
    // The technology GUID fills bytes 64 to 79 of a range, so 80 is the smallest size that holds
    // all of it.
    cases.push_back ({ "a range of 80 bytes carries its technology",
                       multipleItem (1, rangeList ({ musicRange (80, guids::privateMidi1) })), 8,
                       1 });
    // One byte short of the whole GUID. The range is refused by the format test but is still well
    // formed, as it has at least the 64 bytes of a KSDATARANGE.
    cases.push_back ({ "a range of 79 bytes has no technology",
                       multipleItem (1, rangeList ({ musicRange (79, guids::privateMidi1) })), -1,
                       1 });
    cases.push_back ({ "a bare KSDATARANGE has no technology",
                       multipleItem (1, musicRange (64, guids::privateMidi1)), -1, 1 });
    cases.push_back ({ "wrong technology",
                       multipleItem (1, musicRange (96, guids::privateMidi1, guids::other)), -1,
                       1 });
    cases.push_back ({ "wrong major format",
                       multipleItem (1, musicRange (96, guids::privateMidi1, guids::portTechnology,
                                                    guids::other)),
                       -1, 1 });
    // The range's bytes are there, but the reported count limits the walk as well.
    cases.push_back ({ "count 0", multipleItem (0, rangeList ({ private96 })), -1, 0 });

    // Malformed replies: the walk stops without reading past the bytes received.
    auto shortFirst = musicRange (96, guids::midi);
    // Overwrites FormatSize, the first field. With 32 instead of 96 the start of the next range is
    // unknown, so the intact private range behind it must not be reached.
    put32 (shortFirst, 0, 32);
    cases.push_back ({ "FormatSize below a KSDATARANGE stops the walk",
                       multipleItem (2, concat (shortFirst, private96)), -1, 0 });
    auto zeroSize = private96;
    // A step of 0 would stay on the same range and count it three times.
    put32 (zeroSize, 0, 0);
    cases.push_back ({ "FormatSize 0 stops the walk", multipleItem (3, zeroSize), -1, 0 });
    auto tooLong = private96;
    // Only 96 bytes follow the header, fewer than the 200 claimed.
    put32 (tooLong, 0, 200);
    cases.push_back ({ "FormatSize past the reply", multipleItem (1, tooLong), -1, 0 });
    auto huge = private96;
    // Added to the 8 header bytes in 32 bits, this size wraps round to 0, so a bounds check
    // written as such a sum would let it pass.
    put32 (huge, 0, 0xFFFFFFF8u);
    cases.push_back ({ "FormatSize near 4 GB", multipleItem (1, huge), -1, 0 });
    cases.push_back ({ "count past the buffer", multipleItem (5, standard96), -1, 1 });
    // The second range still claims 96 bytes but only 40 arrived, so just the first one counts.
    cases.push_back (
        { "second range cut short",
          multipleItem (2, concat (standard96, std::vector<unsigned char> (
                                                   private96.begin(), private96.begin() + 40))),
          -1, 1 });
    // All 64 bytes of the KSDATARANGE are there, yet FormatSize says 96 and 70 arrived, so the
    // range is not tested at all.
    cases.push_back (
        { "private range cut before its technology",
          multipleItem (1, std::vector<unsigned char> (private96.begin(), private96.begin() + 70)),
          -1, 0 });
    // The bound applies to FormatSize itself: 81 bytes are left and 81 are needed. Checking the
    // rounded 88 would lose this range.
    cases.push_back ({ "last range unpadded, ending exactly at the reply",
                       multipleItem (2, concat (standard96, musicRange (81, guids::privateMidi1))),
                       8 + 96, 2 });
    cases.push_back ({ "header only", multipleItem (3, {}), -1, 0 });
    return cases;
}
} // namespace

TEST (DataRangeWalk, FindsThePrivateRangeWithinTheBytesOfTheReplyOnly)
{
    for (const auto& c : walkCases())
    {
        SCOPED_TRACE (c.name);
        const ExactBytes reply (c.reply);

        directks::MultipleItemView view;
        // Succeeds for malformed ranges too, since only the header is judged here; "header only"
        // passes with exactly 8 bytes.
        ASSERT_TRUE (directks::readMultipleItem (reply.data(), reply.size(), view));

        const unsigned char* found = directks::findDataRange (view.items, view.itemBytes,
                                                              view.reportedCount, isPrivateRange);
        // The walk returns a pointer into the reply itself, so the difference is the range's
        // offset.
        EXPECT_EQ (found == nullptr ? -1L : long (found - reply.data()), c.expectedOffset);
        EXPECT_EQ (directks::countDataRanges (view.items, view.itemBytes, view.reportedCount),
                   c.expectedWellFormed);
    }
}

TEST (DataRangeWalk, HandsEveryTestedRangeOverWhole)
{
    // Each range that reaches the test has FormatSize >= 64 and lies inside the reply, so a test
    // may read all of it.
    for (const auto& c : walkCases())
    {
        SCOPED_TRACE (c.name);
        const ExactBytes reply (c.reply);
        directks::MultipleItemView view;
        ASSERT_TRUE (directks::readMultipleItem (reply.data(), reply.size(), view));

        const unsigned char* end = reply.data() + reply.size();
        // The test refuses every range, so the walk goes on to the last well-formed one; its
        // result is of no interest.
        directks::findDataRange (view.items, view.itemBytes, view.reportedCount,
                                 [end] (const unsigned char* range)
                                 {
                                     const auto size = directks::readLittleEndian32 (range);
                                     EXPECT_GE (size, 64u);
                                     EXPECT_LE (range + size, end);
                                     return false;
                                 });
    }
}

TEST (DataRangeWalk, StandardAndPrivateTestsAcceptOnlyTheirOwnSubFormats)
{
    const auto standard = musicRange (96, guids::midi);
    const auto private1 = musicRange (96, guids::privateMidi1);
    const auto private2 = musicRange (96, guids::privateMidi2);

    // The temporary ExactBytes lives until the end of the full expression, so the pointer stays
    // valid during the call.
    EXPECT_TRUE (isStandardRange (ExactBytes (standard).data()));
    EXPECT_FALSE (isStandardRange (ExactBytes (private1).data()));
    EXPECT_FALSE (isStandardRange (ExactBytes (private2).data()));
    EXPECT_FALSE (isPrivateRange (ExactBytes (standard).data()));
    EXPECT_TRUE (isPrivateRange (ExactBytes (private1).data()));
    EXPECT_TRUE (isPrivateRange (ExactBytes (private2).data()));
}

TEST (DataRangeWalk, RejectsRepliesShorterThanTheirHeader)
{
    // Sizes 0 to 7, each too short for the two 32-bit header fields.
    for (std::size_t size = 0; size < 8; ++size)
    {
        SCOPED_TRACE (size);
        const ExactBytes reply (std::vector<unsigned char> (size, 0x01));
        directks::MultipleItemView view;
        EXPECT_FALSE (directks::readMultipleItem (reply.data(), reply.size(), view));
        EXPECT_EQ (view.items, nullptr);
        // A view from a failed read must offer no items, even to a caller that ignores the result.
        EXPECT_EQ (view.boundedCount (24), 0u);
    }
}

// The expected count is the smaller of the reported count and the whole 24-byte items received: 5
// reported in 47 bytes gives 47 / 24 = 1.
TEST (DataRangeWalk, BoundsFixedSizeItemsByTheBytesReceived)
{
    struct Case
    {
        std::uint32_t reportedCount;
        std::size_t itemBytes;
        std::uint32_t expected;
    };
    const Case cases[] = { { 2, 48, 2 }, { 5, 48, 2 },           { 5, 47, 1 },
                           { 0, 48, 0 }, { 0xFFFFFFFFu, 24, 1 }, { 1, 0, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.reportedCount << " items in " << c.itemBytes);
        const ExactBytes reply (
            multipleItem (c.reportedCount, std::vector<unsigned char> (c.itemBytes, 0)));
        directks::MultipleItemView view;
        ASSERT_TRUE (directks::readMultipleItem (reply.data(), reply.size(), view));
        EXPECT_EQ (view.boundedCount (24), c.expected);
    }
}
