/*
 * Turns system error numbers and pin creation results into status codes.
 */
#include "hidi/directks/KsStatus.h"

namespace directks
{
IoctlOutcome finishedIoctlOutcome (std::uint32_t error, bool isSizeQuery)
{
    if (error == 0)
        return { status::ok, true };

    // These errors count as success only for a size query; otherwise they fail.
    if ((error == systemError::insufficientBuffer || error == systemError::moreData) && isSizeQuery)
        return { status::ok, true };

    return { status::fail, false };
}

std::int32_t pinCreationStatus (std::uint32_t result)
{
    const auto asSigned = std::int32_t (result);
    if (asSigned == 0)
        return status::ok;
    // A positive code becomes a failure HRESULT: 5 gives 0x80070005. Negative values pass through
    // unchanged.
    if (asSigned > 0)
        return std::int32_t (0x80070000u | (result & 0xFFFFu));
    return asSigned;
}
} // namespace directks
