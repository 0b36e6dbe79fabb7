#pragma once

#include <cstdint>

namespace hidi
{
/** The USB product ids that the library tells apart by the device's interface path. */
namespace productId
{
constexpr std::int32_t synthesizer = 0x1E;
constexpr std::int32_t sibling = 0x79;
/** Any other device, including one whose path spells the product part in capitals. */
constexpr std::int32_t other = 17;
} // namespace productId

/** 30 when the path contains "pid_001e", else 121 when it contains "pid_0079", else 17. The
    search is case-sensitive and ignores the vendor part; a null path gives 17. */
std::int32_t productIdFromInterfacePath (const char* interfacePath);
} // namespace hidi
