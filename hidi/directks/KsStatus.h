#pragma once

#include <cstdint>

// How the kernel-streaming layer turns system results into its statuses. Kept free of the
// platform headers so that the rules can be checked on their own; the numbers are pinned against
// the platform's names where those headers are compiled.
namespace directks
{
namespace status
{
constexpr std::int32_t ok = 0;
/** A pin whose descriptor could not be read completely. */
constexpr std::int32_t incomplete = 1;
constexpr std::int32_t fail = std::int32_t (0x80004005u);
constexpr std::int32_t outOfMemory = std::int32_t (0x8007000Eu);
constexpr std::int32_t invalidArgument = std::int32_t (0x80070057u);
/** "ksuser.dll" or its export could not be found. */
constexpr std::int32_t fileNotFound = std::int32_t (0x80070002u);
} // namespace status

namespace systemError
{
constexpr std::uint32_t insufficientBuffer = 122;
constexpr std::uint32_t moreData = 234;
constexpr std::uint32_t ioPending = 997;
} // namespace systemError

struct IoctlOutcome
{
    std::int32_t status;
    /** Whether the byte count of the request stands (else the caller reports 0). */
    bool keepsByteCount;
};

/** The outcome of a request that has finished, at once or after it was pending, with system
    error `error` (0 for success). A size query (a property request without an output buffer) that
    is answered "insufficient buffer" or "more data" succeeds: its byte count is the size needed. */
IoctlOutcome finishedIoctlOutcome (std::uint32_t error, bool isSizeQuery);

/** The status of a pin creation from the result of KsCreatePin: 0 is success, a positive result
    is a system error code, a negative one is a status already. */
std::int32_t pinCreationStatus (std::uint32_t result);
} // namespace directks
