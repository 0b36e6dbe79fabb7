#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvell::test
{
using Bytes = std::vector<std::uint8_t>;

/** The value that a test dump carries at program offset `offset` (21 to 511): distinct for
    neighbouring offsets and always a data byte. */
inline std::uint8_t dumpValueAt (int offset)
{
    return static_cast<std::uint8_t> ((offset * 37 + 11) & 0x7F);
}

/** A 526-byte patch dump as the synthesizer sends it. */
inline Bytes makePatchDump (const std::string& name, std::uint8_t flags = 0x00,
                            std::uint8_t command = 0x00)
{
    Bytes dump (526, 0x00);
    const std::uint8_t header[] = { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F };
    std::copy (std::begin (header), std::end (header), dump.begin());
    dump[7] = command;
    dump[8] = flags;
    for (size_t i = 0; i < 16 && i < name.size(); ++i)
        dump[15 + i] = static_cast<std::uint8_t> (name[i]);
    for (int j = 0; j < 491; ++j)
        dump[static_cast<size_t> (34 + j)] = dumpValueAt (21 + j);
    dump[525] = 0xF7;
    return dump;
}

/** The reply to the 0x60 request: 15 bytes with the channel at byte 13, or the 14-byte form. */
inline Bytes makeChannelReply (int channel, bool longForm = true)
{
    Bytes reply = { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, 0x20, 0x01, 0x00, 0x00, 0x00, 0x00 };
    if (longForm)
        reply.push_back (static_cast<std::uint8_t> (channel));
    reply.push_back (0xF7);
    return reply;
}

/** The bytes cut into deliveries of `size` bytes (the last may be shorter). */
inline std::vector<Bytes> chunked (const Bytes& bytes, size_t size)
{
    std::vector<Bytes> deliveries;
    for (size_t start = 0; start < bytes.size(); start += size)
        deliveries.emplace_back (
            bytes.begin() + static_cast<std::ptrdiff_t> (start),
            bytes.begin() + static_cast<std::ptrdiff_t> (std::min (bytes.size(), start + size)));
    return deliveries;
}

inline Bytes concat (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

inline const Bytes& currentPatchRequest()
{
    static const Bytes request = { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F,
                                   0x40, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF7 };
    return request;
}

inline const Bytes& channelRequest()
{
    static const Bytes request = { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F,
                                   0x60, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF7 };
    return request;
}
} // namespace tarvell::test
