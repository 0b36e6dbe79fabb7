/*
 * Reads driver replies within the bytes received: readMultipleItem splits off the header,
 * countDataRanges walks the ranges, and dataRangeHasFormat tests one of them. That test trusts the
 * range's own FormatSize, so it needs a range that findDataRange has already bounded.
 */
#include "hidi/directks/DataRanges.h"

namespace directks
{
bool readMultipleItem (const void* reply, std::size_t replyBytes, MultipleItemView& view)
{
    // Cleared first, so a reply that is too short leaves an empty view instead of old values.
    view = {};
    if (reply == nullptr || replyBytes < multipleItemHeaderSize)
        return false;

    const auto* bytes = static_cast<const unsigned char*> (reply);
    view.items = bytes + multipleItemHeaderSize;
    view.itemBytes = replyBytes - multipleItemHeaderSize;
    // The size in bytes 0 to 3 is not used; itemBytes comes from the received length.
    view.reportedCount = readLittleEndian32 (bytes + 4);
    return true;
}

std::uint32_t countDataRanges (const void* first, std::size_t bytes, std::uint32_t count)
{
    std::uint32_t wellFormed = 0;
    findDataRange (first, bytes, count,
                   [&wellFormed] (const unsigned char*)
                   {
                       ++wellFormed;
                       // False keeps the walk going, so it ends at the count or at the first
                       // malformed range.
                       return false;
                   });
    return wellFormed;
}

bool dataRangeHasFormat (const void* range, const void* majorFormat, const void* const* subFormats,
                         std::size_t subFormatCount, const void* technology)
{
    const auto* bytes = static_cast<const unsigned char*> (range);
    const std::size_t size = readLittleEndian32 (bytes + dataRange::formatSize);
    if (size < dataRange::baseSize)
        return false;

    if (std::memcmp (bytes + dataRange::majorFormat, majorFormat, guidSize) != 0)
        return false;

    bool subFormatMatches = false;
    for (std::size_t i = 0; i < subFormatCount && !subFormatMatches; ++i)
        subFormatMatches = std::memcmp (bytes + dataRange::subFormat, subFormats[i], guidSize) == 0;

    // A range of 64 to 79 bytes ends here, because the 16 bytes at offset 64 would not fit.
    if (!subFormatMatches || size < dataRange::sizeWithTechnology)
        return false;

    return std::memcmp (bytes + dataRange::technology, technology, guidSize) == 0;
}
} // namespace directks
