// libFuzzer target over the reading of a pin's data-range reply: the header, the walk over the
// ranges, both format tests on every range handed out, and the creation request built from the
// first range. Every byte of the input stands for what a driver might return.
#include "hidi/directks/DataRanges.h"
#include "hidi/directks/PinConnectImage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
// Identifier bytes as they lie in memory.
const unsigned char music[16] = { 0x60, 0xD3, 0x25, 0xE7, 0xCC, 0x62, 0xCF, 0x11,
                                  0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 };
const unsigned char midi[16] = { 0x60, 0x27, 0x26, 0x1D, 0x57, 0xE9, 0xCF, 0x11,
                                 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 };
const unsigned char port[16] = { 0x60, 0x2E, 0xC9, 0x86, 0xE8, 0x62, 0xCF, 0x11,
                                 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 };
const unsigned char private1[16] = { 0x63, 0xF7, 0x80, 0x7B, 0xDB, 0x4F, 0x68, 0x41,
                                     0x9E, 0x5E, 0x24, 0xB8, 0xF6, 0x95, 0xAC, 0xBB };
const unsigned char private2[16] = { 0x88, 0x0B, 0xD3, 0x39, 0xFE, 0x6C, 0xCF, 0x11,
                                     0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 };

volatile unsigned sink;
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy, so that any read past the reply is caught.
    std::unique_ptr<unsigned char[]> reply (new unsigned char[size == 0 ? 1 : size]);
    if (size > 0)
        std::memcpy (reply.get(), data, size);

    directks::MultipleItemView view;
    if (!directks::readMultipleItem (reply.get(), size, view))
        return 0;

    const void* standardSub[] = { midi };
    const void* privateSubs[] = { private1, private2 };
    unsigned matches = 0;
    const unsigned char* first = nullptr;
    directks::findDataRange (
        view.items, view.itemBytes, view.reportedCount,
        [&] (const unsigned char* range)
        {
            if (first == nullptr)
                first = range;
            // Touch every byte the range claims to hold.
            const auto rangeSize = directks::readLittleEndian32 (range);
            for (std::uint32_t i = 0; i < rangeSize; ++i)
                sink = sink + range[i];
            matches += directks::dataRangeHasFormat (range, music, standardSub, 1, port);
            matches += directks::dataRangeHasFormat (range, music, privateSubs, 2, port);
            return false;
        });
    sink = sink + matches
           + directks::countDataRanges (view.items, view.itemBytes, view.reportedCount)
           + view.boundedCount (24);

    if (first != nullptr)
    {
        unsigned char request[136];
        directks::writeMidiPinConnect (request, directks::nativePinConnectLayout(), 0, first, port,
                                       midi);
        sink = sink + request[100];
    }
    return 0;
}
