/*
 * Checks the two functions that turn system error codes into statuses, one table of cases for
 * each. The first takes the error of a finished request and whether the caller asked only for the
 * size; the second takes the result of creating a pin. Both are called directly with plain
 * numbers.
 */
#include "hidi/directks/KsStatus.h"

#include <gtest/gtest.h>

TEST (KsStatus, FinishedRequestsMapToTheirStatusAndByteCount)
{
    struct Case
    {
        const char* name;
        std::uint32_t error;
        bool sizeQuery;
        std::int32_t status;
        bool keepsByteCount;
    };
    // Errors 234 and 122 count as success only for a size query, where the byte count is the
    // answer wanted. With an output buffer the same codes are failures and the count is dropped,
    // as it is in every failing case.
    const Case cases[] = {
        { "success", 0, false, 0, true },
        { "size query answered with success", 0, true, 0, true },
        { "size query answered more data", 234, true, 0, true },
        { "size query answered insufficient buffer", 122, true, 0, true },
        { "more data with an output buffer", 234, false, std::int32_t (0x80004005u), false },
        { "insufficient buffer with an output buffer", 122, false, std::int32_t (0x80004005u),
          false },
        { "not found", 1168, false, std::int32_t (0x80004005u), false },
        { "not found on a size query", 1168, true, std::int32_t (0x80004005u), false },
        { "invalid handle", 6, false, std::int32_t (0x80004005u), false },
        // Still pending after its completion was signalled: never success with no data.
        { "still pending", 997, false, std::int32_t (0x80004005u), false },
        { "incomplete", 996, true, std::int32_t (0x80004005u), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto outcome = directks::finishedIoctlOutcome (c.error, c.sizeQuery);
        EXPECT_EQ (outcome.status, c.status);
        EXPECT_EQ (outcome.keepsByteCount, c.keepsByteCount);
    }
}

TEST (KsStatus, PinCreationResultsBecomeStatuses)
{
    struct Case
    {
        std::uint32_t result;
        std::uint32_t status;
    };
    // For 0x00012345 the low 16 bits are 0x2345, and with 0x80070000 they give 0x80072345. Values
    // with the top bit set pass through unchanged, and 0 stays success.
    const Case cases[] = {
        { 0, 0 },
        { 2, 0x80070002u },
        { 5, 0x80070005u },
        { 0x00012345u, 0x80072345u }, // only the low 16 bits of a system error are kept
        { 0x7FFFFFFFu, 0x8007FFFFu },
        { 0x80004005u, 0x80004005u }, // already a status
        { 0xC0000001u, 0xC0000001u },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << std::hex << c.result);
        EXPECT_EQ (std::uint32_t (directks::pinCreationStatus (c.result)), c.status);
    }
}
