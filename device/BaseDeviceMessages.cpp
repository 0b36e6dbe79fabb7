// The synthesizer's SysEx formats: requests, patch dumps, the channel reply and the number message.
// Every reader takes the length it was given and looks at no byte beyond it.

#include "device/BaseDevice.h"

namespace quorlan
{
namespace
{
constexpr auto& synthHeader = BaseDevice::synthSysexHeader;
constexpr int commandByte = 7;
constexpr int flagsByte = 8;
// Byte 12 is the last one that a command word touches, so 13 bytes is the least that can hold it.
constexpr int minimumCommandLength = 13;

// The null and length tests come first, so both reads stay in bounds. At least two bytes are
// needed for F0 and F7 to be separate bytes.
bool isFramedSysex (const std::uint8_t* message, int length)
{
    return message != nullptr && length >= 2 && message[0] == 0xF0 && message[length - 1] == 0xF7;
}

bool hasSynthHeader (const std::uint8_t* message, int length)
{
    // The length test keeps the comparison below from running past a short message.
    if (!isFramedSysex (message, length) || length < 1 + static_cast<int> (synthHeader.size()))
        return false;

    for (size_t i = 0; i < synthHeader.size(); ++i)
        if (message[1 + i] != synthHeader[i])
            return false;

    return true;
}

// The first and last bytes are left out because F0 and F7 have the high bit set themselves.
bool carriesOnlyDataBytes (const std::uint8_t* message, int length)
{
    for (int i = 1; i < length - 1; ++i)
        if ((message[i] & 0x80) != 0)
            return false;

    return true;
}

// F0, the header, 7F, the command (filled in), 01, four argument bytes (filled in), F7.
constexpr std::array<std::uint8_t, BaseDevice::sysexRequestLength> makeRequestTemplate()
{
    std::array<std::uint8_t, BaseDevice::sysexRequestLength> request{};
    request[0] = 0xF0;
    for (size_t i = 0; i < synthHeader.size(); ++i)
        request[1 + i] = synthHeader[i];
    request[6] = 0x7F;
    request[flagsByte] = 0x01;
    request[BaseDevice::sysexRequestLength - 1] = 0xF7;
    return request;
}
} // namespace

const std::array<std::uint8_t, BaseDevice::sysexRequestLength> BaseDevice::sysexRequestTemplate =
    makeRequestTemplate();

// The type picks a row by its index, and one outside the table gives an empty vector. An argument
// that the row does not use is sent as 0. Type 1 with a = 5 and b = 3 gives the word 0x41010503,
// so bytes 7, 8, 11 and 12 become 41, 01, 05 and 03. Only the low seven bits of an argument reach
// the message: 200 goes out as 72.
std::vector<std::uint8_t> BaseDevice::makeSysexRequest (int type, int a, int b)
{
    struct RequestType
    {
        std::uint8_t command, flags;
        bool usesA, usesB;
    };

    static constexpr RequestType types[] = {
        { currentPatchCommand, 0x01, false, false }, // currentPatchRequest
        { 0x41, 0x01, true, true },                  // request41
        { 0x4A, 0x01, true, false },                 // request4A
        { 0x41, 0x03, true, true },                  // request41Flags3
        { 0x4A, 0x03, true, false },                 // request4AFlags3
        { 0x4A, 0x07, true, false },                 // request4AFlags7
        { startupCommand, 0x01, false, false },      // startupRequest
    };
    // The rows must stay in the order of the request constants; this catches a row added or
    // removed without its constant.
    static_assert (std::size (types) == startupRequest + 1);

    if (type < 0 || type >= static_cast<int> (std::size (types)))
        return {};

    const auto& t = types[type];
    std::vector<std::uint8_t> request (sysexRequestTemplate.begin(), sysexRequestTemplate.end());
    const auto word = (std::uint32_t (t.command) << 24) | (std::uint32_t (t.flags) << 16)
                      | (std::uint32_t (t.usesA ? a & 0xFF : 0) << 8)
                      | std::uint32_t (t.usesB ? b & 0xFF : 0);
    writeCommandWord (request.data(), static_cast<int> (request.size()), word);
    return request;
}

// Packs bytes 7, 8, 11 and 12, highest first, passing over 9 and 10. The bytes are taken unmasked,
// whereas writeCommandWord cuts each to seven bits, so a word survives a write and a read only if
// its four bytes are below 0x80.
std::optional<std::uint32_t> BaseDevice::readCommandWord (const std::uint8_t* message, int length)
{
    if (message == nullptr || length < minimumCommandLength)
        return std::nullopt;

    return (std::uint32_t (message[7]) << 24) | (std::uint32_t (message[8]) << 16)
           | (std::uint32_t (message[11]) << 8) | std::uint32_t (message[12]);
}

void BaseDevice::writeCommandWord (std::uint8_t* message, int length, std::uint32_t word)
{
    if (message == nullptr || length < minimumCommandLength)
        return;

    // A byte of 0x80 or more inside a SysEx message would be a status byte and end it early, hence
    // the masks.
    message[7] = static_cast<std::uint8_t> ((word >> 24) & 0x7F);
    message[8] = static_cast<std::uint8_t> ((word >> 16) & 0x7F);
    message[11] = static_cast<std::uint8_t> ((word >> 8) & 0x7F);
    message[12] = static_cast<std::uint8_t> (word & 0x7F);
}

// The exact length is tested first, which lets the later tests, and handleSysexMessage after them,
// read fixed offsets. Command 1 with flag bit 1 set is refused here; parseNumberMessage accepts
// that pair.
bool BaseDevice::isPatchDump (const std::uint8_t* bytes, int length)
{
    // A dump of another maker's device, or one with a status byte in its body, is not a patch.
    return length == patchDumpLength && hasSynthHeader (bytes, length)
           && carriesOnlyDataBytes (bytes, length) && (bytes[commandByte] & 0x7F) <= 1
           && (bytes[flagsByte] & 0x02) == 0;
}

// All or nothing: a length that is not a multiple of one dump, or a single block with a wrong
// frame or header, makes the count 0. Commands, flags and body bytes are not looked at.
int BaseDevice::countPatchDumps (const std::uint8_t* buffer, int length)
{
    if (buffer == nullptr || length <= 0 || length % patchDumpLength != 0)
        return 0;

    for (int start = 0; start < length; start += patchDumpLength)
        if (!hasSynthHeader (buffer + start, patchDumpLength))
            return 0;

    return length / patchDumpLength;
}

std::string BaseDevice::readPatchName (const std::uint8_t* dump, int length)
{
    if (dump == nullptr || length < patchNameOffset + patchNameLength)
        return {};

    // The name keeps its full fixed length, including any zero bytes; deliverPatchDump cuts it at
    // the first one.
    return std::string (reinterpret_cast<const char*> (dump + patchNameOffset),
                        static_cast<size_t> (patchNameLength));
}

std::optional<BaseDevice::StatusReply> BaseDevice::parseStatusReply (const std::uint8_t* message,
                                                                     int length)
{
    if ((length != 14 && length != 15) || !hasSynthHeader (message, length)
        || message[commandByte] != channelReplyCommand)
        return std::nullopt;

    StatusReply reply;
    reply.flag1 = (message[11] & 0x01) != 0;
    reply.flag2 = (message[12] & 0x01) != 0;

    // Bits 3 to 6 of byte 9 land in bits 16 to 19 of the number and bits 0 to 2 in bits 8 to 10.
    // With byte 9 = 0x0A and byte 10 = 0x05, high is 0x102 and the number 0x10205.
    const auto b9 = std::uint32_t (message[9]);
    const auto high = ((b9 & 0x78) << 5) + (b9 & 0x07);
    reply.number = (high << 8) + (message[10] & 0x7Fu);
    // Bit 24 lies above everything the two bytes can fill, so the mark never mixes with the
    // number: 41 with zero flags becomes 0x01000029, while 40 stays as it is.
    if (reply.number > 40 && message[flagsByte] == 0)
        reply.number |= 1u << 24;

    // Only the 15-byte form has a channel byte; in the 14-byte form byte 13 is already F7. The
    // result can be as high as 127, so the caller checks the range.
    reply.channel = length == 15 ? (message[13] & 0x7F) : 0;
    return reply;
}

std::optional<BaseDevice::NumberMessage>
BaseDevice::parseNumberMessage (const std::uint8_t* message, int length)
{
    if (length != 19 || !isFramedSysex (message, length))
        return std::nullopt;

    const int command = message[commandByte] & 0x7F;
    if (!((command == 1 && (message[flagsByte] & 0x02) != 0) || command == 10))
        return std::nullopt;

    NumberMessage result;
    // Seven bits per byte, highest first: 0, 0, 0, 1, 2 gives 1 * 128 + 2 = 130.
    for (int i = 13; i <= 17; ++i)
        result.number = (result.number << 7) | (message[i] & 0x7Fu);

    result.argument1 = message[11] & 0x7F;
    result.argument2 = message[12] & 0x7F;
    result.isCommand10 = command == 10;
    return result;
}

// Values are written in decimal, so F0 7F gives "Midi bytes = 240,127".
juce::String BaseDevice::formatMidiTrace (const std::uint8_t* bytes, int count)
{
    juce::String text ("Midi bytes = ");
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text << ",";
        text << static_cast<int> (bytes[i]);
    }
    return text;
}
} // namespace quorlan
