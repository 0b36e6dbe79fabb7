#pragma once

#include <cstddef>
#include <cstdint>

// The creation request of a MIDI pin (a KSPIN_CONNECT followed by a KSDATAFORMAT) as the bytes
// the driver receives. The two builds lay it out differently because KSPIN_CONNECT holds a handle;
// each layout is pinned against the real structures where the platform headers are compiled.
namespace directks
{
struct PinConnectLayout
{
    std::size_t pinToHandle;
    std::size_t priority;
    /** Where the KSDATAFORMAT starts, which is also the size of the KSPIN_CONNECT. */
    std::size_t dataFormat;
    /** The whole request: the connection and a 64-byte data format. */
    std::size_t requestSize;
};

constexpr PinConnectLayout pinConnectLayout64{ 56, 64, 72, 136 };
constexpr PinConnectLayout pinConnectLayout32{ 52, 56, 64, 128 };

constexpr const PinConnectLayout& nativePinConnectLayout()
{
    return sizeof (void*) == 8 ? pinConnectLayout64 : pinConnectLayout32;
}

namespace pinConnect
{
constexpr std::size_t interfaceSet = 0;
constexpr std::size_t interfaceId = 16;
constexpr std::size_t interfaceFlags = 20;
constexpr std::size_t mediumSet = 24;
constexpr std::size_t mediumId = 40;
constexpr std::size_t mediumFlags = 44;
constexpr std::size_t pinId = 48;
constexpr std::uint32_t priorityNormal = 0x40000000;
constexpr std::uint32_t prioritySubClass = 1;
constexpr std::uint32_t dataFormatSize = 64;
} // namespace pinConnect

/** Fills `request` (layout.requestSize bytes) with the creation request of a MIDI pin: the
    standard streaming interface (not looped), the any-instance medium of `mediumSet`, `pinId`,
    no pin to connect to, normal priority, and a data format that takes the major format,
    sub-format and specifier of `firstRange`, which must hold at least a whole KSDATARANGE.
    `interfaceSet` and `mediumSet` point at 16-byte identifiers laid out as in memory. */
void writeMidiPinConnect (unsigned char* request, const PinConnectLayout& layout,
                          std::uint32_t pinId, const void* firstRange, const void* interfaceSet,
                          const void* mediumSet);
} // namespace directks
