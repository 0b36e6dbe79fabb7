#pragma once

#include "hidi/directks/PinConnectImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Byte images for the kernel-streaming tests, built from the published text of identifiers and
// from literal offsets, independently of the library's own layout constants.
namespace tarvell::test
{
using GuidBytes = std::array<unsigned char, 16>;

/** "{E725D360-62CC-11CF-A5D6-28DB04C10000}" as it lies in memory: the first three groups
    little-endian, the last two byte by byte. */
GuidBytes guidBytes (const std::string& text);

namespace guids
{
extern const GuidBytes music;
extern const GuidBytes midi;
extern const GuidBytes portTechnology;
extern const GuidBytes privateMidi1;
extern const GuidBytes privateMidi2;
extern const GuidBytes standardInterfaceSet;
extern const GuidBytes standardMediumSet;
extern const GuidBytes other;
} // namespace guids

void put32 (std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value);
void putGuid (std::vector<unsigned char>& bytes, std::size_t offset, const GuidBytes& guid);

/** One music data range of `formatSize` bytes (the fields that fit are filled): major, sub-format,
    a specifier and, from 80 bytes on, the technology. Unfilled bytes are 0xEE. */
std::vector<unsigned char> musicRange (std::uint32_t formatSize, const GuidBytes& subFormat,
                                       const GuidBytes& technology = guids::portTechnology,
                                       const GuidBytes& majorFormat = guids::music);

/** Ranges laid end to end, each padded with zero bytes to a multiple of 8. */
std::vector<unsigned char> rangeList (const std::vector<std::vector<unsigned char>>& ranges);

/** A KSMULTIPLE_ITEM header (Size = 8 + items, `count`) followed by the items. */
std::vector<unsigned char> multipleItem (std::uint32_t count,
                                         const std::vector<unsigned char>& items);

/** Where the creation request of a pin keeps its fields in one build, as published. */
struct LiteralLayout
{
    const char* name;
    const directks::PinConnectLayout& layout;
    std::size_t size;
    std::size_t priorityClass, prioritySubClass;
    std::size_t formatSize, majorFormat, subFormat, specifier;
};

extern const LiteralLayout literalLayout64;
extern const LiteralLayout literalLayout32;

/** The creation request of a MIDI pin as the driver must see it, from the published offsets;
    every byte not named here is 0 (interface flags, medium id and flags, the pin to connect to,
    the format's flags, sample size and reserved field). */
std::vector<unsigned char> expectedPinConnect (const LiteralLayout& l, std::uint32_t pinId,
                                               const GuidBytes& subFormat,
                                               const GuidBytes& specifier = guids::other,
                                               std::uint32_t interfaceId = 0);
} // namespace tarvell::test

namespace tarvell::test
{
/** A copy of some bytes in a heap block of exactly their size, so that the address sanitizer
    reports any read past the end. */
class ExactBytes
{
public:
    explicit ExactBytes (const std::vector<unsigned char>& bytes);

    const unsigned char* data() const { return block.get(); }
    std::size_t size() const { return length; }

private:
    std::unique_ptr<unsigned char[]> block;
    std::size_t length;
};
} // namespace tarvell::test
