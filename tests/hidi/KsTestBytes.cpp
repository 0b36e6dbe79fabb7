/*
 * Assembles the driver replies that tests feed to the library and the creation requests they
 * compare its output with. musicRange() makes one range, rangeList() pads and joins several, and
 * multipleItem() puts the header in front, so a reply is built by nesting the calls in that order.
 * expectedPinConnect() writes a request at the offsets of a LiteralLayout. The identifiers they
 * all share come from guidBytes().
 */
#include "KsTestBytes.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tarvell::test
{
GuidBytes guidBytes (const std::string& text)
{
    std::string hex;
    // Braces and dashes are skipped, and so is any other character that is not a hex digit. A
    // mistyped letter shows up as a wrong length below.
    for (char c : text)
        if (std::isxdigit (static_cast<unsigned char> (c)))
            hex += c;
    if (hex.size() != 32)
        throw std::invalid_argument ("not an identifier: " + text);

    std::array<unsigned char, 16> bigEndian{};
    for (std::size_t i = 0; i < 16; ++i)
        bigEndian[i] = static_cast<unsigned char> (std::stoul (hex.substr (2 * i, 2), nullptr, 16));

    GuidBytes memory{};
    // Each entry names the text byte that goes to this place in memory: the group E725D360 becomes
    // 60 D3 25 E7 and 62CC becomes CC 62.
    const std::size_t order[16] = { 3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15 };
    for (std::size_t i = 0; i < 16; ++i)
        memory[i] = bigEndian[order[i]];
    return memory;
}

namespace guids
{
// These constants are computed when the program starts, in no fixed order relative to other source
// files. Objects at namespace scope elsewhere must not read their bytes during their own
// initialization.
const GuidBytes music = guidBytes ("{E725D360-62CC-11CF-A5D6-28DB04C10000}");
const GuidBytes midi = guidBytes ("{1D262760-E957-11CF-A5D6-28DB04C10000}");
const GuidBytes portTechnology = guidBytes ("{86C92E60-62E8-11CF-A5D6-28DB04C10000}");
const GuidBytes privateMidi1 = guidBytes ("{7B80F763-4FDB-4168-9E5E-24B8F695ACBB}");
const GuidBytes privateMidi2 = guidBytes ("{39D30B88-6CFE-11CF-A5D6-28DB04C10000}");
const GuidBytes standardInterfaceSet = guidBytes ("{1A8766A0-62CE-11CF-A5D6-28DB04C10000}");
const GuidBytes standardMediumSet = guidBytes ("{4747B320-62CE-11CF-A5D6-28DB04C10000}");
const GuidBytes other = guidBytes ("{01234567-89AB-CDEF-0123-456789ABCDEF}");
} // namespace guids

void put32 (std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value)
{
    // The lowest byte goes first, on any host. at() throws when the field does not fit in the
    // vector.
    for (std::size_t i = 0; i < 4; ++i)
        bytes.at (offset + i) = static_cast<unsigned char> (value >> (8 * i));
}

void putGuid (std::vector<unsigned char>& bytes, std::size_t offset, const GuidBytes& guid)
{
    for (std::size_t i = 0; i < guid.size(); ++i)
        bytes.at (offset + i) = guid[i];
}

std::vector<unsigned char> musicRange (std::uint32_t formatSize, const GuidBytes& subFormat,
                                       const GuidBytes& technology, const GuidBytes& majorFormat)
{
    // A field is written only if it fits completely: 50 bytes hold the major format and the
    // sub-format but no specifier. In a 96-byte range, bytes 4 to 15 and 80 to 95 keep the filler.
    std::vector<unsigned char> range (formatSize, 0xEE);
    if (formatSize >= 4)
        put32 (range, 0, formatSize);
    if (formatSize >= 32)
        putGuid (range, 16, majorFormat);
    if (formatSize >= 48)
        putGuid (range, 32, subFormat);
    if (formatSize >= 64)
        putGuid (range, 48, guids::other);
    if (formatSize >= 80)
        putGuid (range, 64, technology);
    return range;
}

std::vector<unsigned char> rangeList (const std::vector<std::vector<unsigned char>>& ranges)
{
    std::vector<unsigned char> bytes;
    for (const auto& range : ranges)
    {
        bytes.insert (bytes.end(), range.begin(), range.end());
        // Rounds up to the next multiple of 8: 50 bytes become 56, while 96 stay 96.
        bytes.resize ((bytes.size() + 7) / 8 * 8, 0);
    }
    return bytes;
}

std::vector<unsigned char> multipleItem (std::uint32_t count,
                                         const std::vector<unsigned char>& items)
{
    std::vector<unsigned char> bytes (8);
    // One range of 96 bytes gives a size of 104. The count is taken as passed and not checked
    // against the items.
    put32 (bytes, 0, std::uint32_t (8 + items.size()));
    put32 (bytes, 4, count);
    bytes.insert (bytes.end(), items.begin(), items.end());
    return bytes;
}

// The pin id ends at byte 52. An 8-byte handle must start at 56, which puts the priority at 64 and
// the 64-byte format at 72, ending at 136.
const LiteralLayout literalLayout64 = {
    "64-bit", directks::pinConnectLayout64, 136, 64, 68, 72, 88, 104, 120
};
// A 4-byte handle fits at 52, so everything behind it lies 8 bytes earlier.
const LiteralLayout literalLayout32 = {
    "32-bit", directks::pinConnectLayout32, 128, 56, 60, 64, 80, 96, 112
};

std::vector<unsigned char> expectedPinConnect (const LiteralLayout& l, std::uint32_t pinId,
                                               const GuidBytes& subFormat,
                                               const GuidBytes& specifier,
                                               std::uint32_t interfaceId)
{
    std::vector<unsigned char> image (l.size, 0);
    putGuid (image, 0, guids::standardInterfaceSet);
    put32 (image, 16, interfaceId);
    putGuid (image, 24, guids::standardMediumSet);
    put32 (image, 48, pinId);
    put32 (image, l.priorityClass, 0x40000000);
    put32 (image, l.prioritySubClass, 1);
    // The format's own size, 64, whatever the size of the range it was taken from.
    put32 (image, l.formatSize, 64);
    putGuid (image, l.majorFormat, guids::music);
    putGuid (image, l.subFormat, subFormat);
    putGuid (image, l.specifier, specifier);
    return image;
}
} // namespace tarvell::test

namespace tarvell::test
{
// Empty input still gets a block of one byte, while size() reports 0.
ExactBytes::ExactBytes (const std::vector<unsigned char>& bytes)
    : block (new unsigned char[bytes.empty() ? 1 : bytes.size()])
    , length (bytes.size())
{
    std::copy (bytes.begin(), bytes.end(), block.get());
}
} // namespace tarvell::test
