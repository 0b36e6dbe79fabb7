#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Reading the data ranges that a driver returns for a pin. The bytes come from outside the
// library, so every read here stays inside the bytes that the reply actually carried. Nothing in
// this file depends on the platform headers: the byte positions are those of the published
// KSDATARANGE, KSDATARANGE_MUSIC and KSMULTIPLE_ITEM layouts (pinned against the real structures
// where the platform headers are compiled).
namespace directks
{
namespace dataRange
{
constexpr std::size_t formatSize = 0;
constexpr std::size_t majorFormat = 16;
constexpr std::size_t subFormat = 32;
constexpr std::size_t specifier = 48;
/** A range shorter than this is not a data range at all. */
constexpr std::size_t baseSize = 64;
constexpr std::size_t technology = 64;
/** A music range carries its Technology only when it is at least this long. */
constexpr std::size_t sizeWithTechnology = 80;
/** Each range of a reply starts on a multiple of this. */
constexpr std::size_t alignment = 8;
} // namespace dataRange

constexpr std::size_t guidSize = 16;
/** KSMULTIPLE_ITEM: Size and Count, both 32-bit, then the items. */
constexpr std::size_t multipleItemHeaderSize = 8;

inline std::uint32_t readLittleEndian32 (const unsigned char* bytes)
{
    return std::uint32_t (bytes[0]) | (std::uint32_t (bytes[1]) << 8)
           | (std::uint32_t (bytes[2]) << 16) | (std::uint32_t (bytes[3]) << 24);
}

/** The items of a multiple-item property reply, bounded by the bytes received. */
struct MultipleItemView
{
    const unsigned char* items = nullptr;
    std::size_t itemBytes = 0;
    /** The count as the driver reported it; use it only together with itemBytes. */
    std::uint32_t reportedCount = 0;

    /** How many items of `itemSize` bytes the reply really holds (never more than reported). */
    std::uint32_t boundedCount (std::size_t itemSize) const
    {
        const auto fitting = itemBytes / itemSize;
        return fitting < reportedCount ? std::uint32_t (fitting) : reportedCount;
    }
};

/** Reads the header of a reply of `replyBytes` bytes; false when it is too short to hold one. */
bool readMultipleItem (const void* reply, std::size_t replyBytes, MultipleItemView& view);

/** Walks the first `count` data ranges that start at `first`, within `bytes` bytes, and returns
    the first one for which `test (range)` is true, or null. The walk stops at the first range
    whose FormatSize is below a KSDATARANGE or that reaches past the bytes, so every range handed
    to `test` has FormatSize >= 64 and all its FormatSize bytes readable. The next range starts
    FormatSize bytes further on, rounded up to a multiple of 8. */
template <typename Test>
const unsigned char* findDataRange (const void* first, std::size_t bytes, std::uint32_t count,
                                    Test&& test)
{
    const auto* base = static_cast<const unsigned char*> (first);
    if (base == nullptr)
        return nullptr;

    std::size_t offset = 0;
    for (std::uint32_t index = 0; index < count; ++index)
    {
        if (offset > bytes || bytes - offset < dataRange::baseSize)
            return nullptr;

        const std::size_t size = readLittleEndian32 (base + offset + dataRange::formatSize);
        if (size < dataRange::baseSize || size > bytes - offset)
            return nullptr;

        if (test (base + offset))
            return base + offset;

        offset += (size + dataRange::alignment - 1) & ~(dataRange::alignment - 1);
    }
    return nullptr;
}

/** How many of the first `count` ranges at `first` are well formed within `bytes` bytes, counted
    up to the first one that is not. */
std::uint32_t countDataRanges (const void* first, std::size_t bytes, std::uint32_t count);

/** Whether a range (as handed out by findDataRange) has the given major format, one of the given
    sub-formats and the given technology. The identifiers are compared whole and in this order;
    the Technology is read only when the first two match and the range is long enough to carry
    one. Each identifier points at 16 bytes laid out as in memory. */
bool dataRangeHasFormat (const void* range, const void* majorFormat, const void* const* subFormats,
                         std::size_t subFormatCount, const void* technology);
} // namespace directks
