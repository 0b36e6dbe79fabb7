/*
 * Builds the byte image of a pin creation request in the caller's buffer. It clears the whole
 * request, then writes the connection's identifiers and pin id at offsets common to both builds,
 * and the priority and data format at offsets taken from the layout.
 */
#include "hidi/directks/PinConnectImage.h"

#include "hidi/directks/DataRanges.h"

#include <cstring>

namespace directks
{
namespace
{
void writeLittleEndian32 (unsigned char* at, std::uint32_t value)
{
    // Byte i takes bits 8i to 8i + 7, so 0x40000000 is stored as 00 00 00 40 whatever the host's
    // byte order.
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char> (value >> (8 * i));
}
} // namespace

void writeMidiPinConnect (unsigned char* request, const PinConnectLayout& layout,
                          std::uint32_t pinId, const void* firstRange, const void* interfaceSet,
                          const void* mediumSet)
{
    // Clearing first is what leaves the pin handle at layout.pinToHandle, and every other field
    // not written below, at zero.
    std::memset (request, 0, layout.requestSize);

    // Interface and medium ids and flags stay 0: standard streaming, any instance.
    std::memcpy (request + pinConnect::interfaceSet, interfaceSet, guidSize);
    std::memcpy (request + pinConnect::mediumSet, mediumSet, guidSize);
    writeLittleEndian32 (request + pinConnect::pinId, pinId);
    writeLittleEndian32 (request + layout.priority, pinConnect::priorityNormal);
    writeLittleEndian32 (request + layout.priority + 4, pinConnect::prioritySubClass);

    unsigned char* format = request + layout.dataFormat;
    const auto* range = static_cast<const unsigned char*> (firstRange);
    writeLittleEndian32 (format + dataRange::formatSize, pinConnect::dataFormatSize);
    std::memcpy (format + dataRange::majorFormat, range + dataRange::majorFormat, guidSize);
    std::memcpy (format + dataRange::subFormat, range + dataRange::subFormat, guidSize);
    std::memcpy (format + dataRange::specifier, range + dataRange::specifier, guidSize);
}
} // namespace directks
