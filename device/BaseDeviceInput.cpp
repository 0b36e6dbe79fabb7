// The input path of the synth link. Everything here runs on the KS-MIDI library's reader thread,
// which is the only thread that touches the receive state.

#include "device/BaseDevice.h"

namespace quorlan
{
namespace
{
constexpr std::uint8_t sysexStart = 0xF0;
constexpr std::uint8_t sysexEnd = 0xF7;

bool isStatusByte (std::uint8_t byte)
{
    return (byte & 0x80) != 0;
}
bool isDataByte (int value)
{
    return value >= 0 && value < 0x80;
}
bool isRealTime (std::uint8_t byte)
{
    return byte >= 0xF8;
}

// NRPNs whose values the synthesizer sends as controller 6 and then 38 ("Tweak Select1" to
// "Tweak Select8" and "Arpeggiator Tempo"): the controller 6 message is held back and given to
// the detector after controller 38, so that the detector sees the 14-bit value whole.
bool isReorderedDataEntryNrpn (int msb, int lsb)
{
    return (msb == 4 && lsb >= 0 && lsb <= 7) || (msb == 2 && lsb == 63);
}

bool printMidiSwitchIsOn()
{
    static const bool on =
        juce::SystemStats::getEnvironmentVariable ("TARVELL_PRINT_MIDI", {}) == "ON";
    return on;
}
} // namespace

void BaseDevice::handleMidiInput (const std::uint8_t* bytes, int count)
{
    if (bytes == nullptr || count <= 0)
        return;

    parseShortMessage (bytes, count);

    int position = 0;
    while (position < count)
    {
        if (skippingSysex)
            position = skipSysex (bytes, position, count);
        else if (sysexLength == 0 && bytes[position] != sysexStart)
            position = copyToRing (bytes, position, count);
        else
            position = appendSysex (bytes, position, count);
    }
}

//==================================================================================================
void BaseDevice::report (const ParameterChangeMessage& message)
{
    if (onParameterChange)
        onParameterChange (message);
}

void BaseDevice::reportControllerResult (const juce::MidiRPNMessage& result)
{
    rpnDetector.reset();
    report ({ result.channel, 1000 + result.parameterNumber, result.value,
              result.is14BitValue ? 16383 : 127 });
}

void BaseDevice::parseShortMessage (const std::uint8_t* bytes, int count)
{
    if (printMidiSwitchIsOn())
        juce::Logger::outputDebugString (formatMidiTrace (bytes, count));

    if (count < 3)
    {
        // Channel pressure is a two-byte message, and the port delivers one event at a time.
        if (count == 2 && isChannelPressure (bytes[0]) && isDataByte (bytes[1]))
            report ({ channelFromStatus (bytes[0]), 2, bytes[1], 127 });
        return;
    }

    const int b0 = bytes[0];
    const int b1 = bytes[1];
    const int b2 = bytes[2];

    if (holdNext)
    {
        heldMessage = { b0, b1, b2 };
        holdNext = false;
        return;
    }

    const auto status = static_cast<std::uint8_t> (b0);

    if (isControlChange (status) && b1 == 98
        && isControlChange (static_cast<std::uint8_t> (lastMessage[0])) && lastMessage[1] == 99
        && isReorderedDataEntryNrpn (lastMessage[2], b2))
        holdNext = true;

    lastMessage = { b0, b1, b2 };

    const int channel = channelFromStatus (status);

    // Data bytes with the top bit set belong to no valid message; such a message reports nothing.
    const bool validData = isDataByte (b1) && isDataByte (b2);
    juce::MidiRPNMessage result{};

    if (heldMessage.empty())
    {
        if (isControlChange (status) && validData)
        {
            if (rpnDetector.parseControllerMessage (channel, b1, b2, result))
            {
                reportControllerResult (result);
                return;
            }

            if (!isNrpnSelect (b1))
            {
                report ({ channel, b1, b2, 127 });
                return;
            }
        }
    }
    else
    {
        const auto held = heldMessage;
        heldMessage.clear();

        if (isControlChange (status) && validData)
            rpnDetector.parseControllerMessage (channel, b1, b2, result);

        if (isControlChange (static_cast<std::uint8_t> (held[0])) && isDataByte (held[1])
            && isDataByte (held[2])
            && rpnDetector.parseControllerMessage (channel, held[1], held[2], result))
        {
            reportControllerResult (result);
            return;
        }
    }

    if (!validData)
        return;

    if (isNoteOn (status))
    {
        report ({ channel, 6, b1, 127 });
        report ({ channel, 7, b2, 127 });
    }
    else if (isChannelPressure (status))
    {
        report ({ channel, 2, b1, 127 });
    }
}

//==================================================================================================
int BaseDevice::unreadRingBytes() const
{
    return (ringWrite - ringRead + ringSize) % ringSize;
}

int BaseDevice::copyToRing (const std::uint8_t* bytes, int start, int count)
{
    int position = start;
    while (position < count && bytes[position] != sysexStart)
    {
        // The scan leaves at most one incomplete message unread, so scanning before the ring is
        // full keeps a long run of bytes from overwriting what has not been read.
        if (unreadRingBytes() == ringSize - 1)
            checkForPatchChange();

        ring[static_cast<size_t> (ringWrite)] = bytes[position++];
        ringWrite = (ringWrite + 1) % ringSize;
    }

    if (position > start)
        checkForPatchChange();

    return position;
}

void BaseDevice::checkForPatchChange()
{
    const auto at = [this] (int offset)
    { return ring[static_cast<size_t> ((ringRead + offset) % ringSize)]; };
    const auto consume = [this] (int n) { ringRead = (ringRead + n) % ringSize; };

    while (unreadRingBytes() > 0)
    {
        const auto status = at (0);

        if (isControlChange (status))
        {
            if (unreadRingBytes() < 3)
                return;

            if (isStatusByte (at (1)))
            {
                consume (1);
                continue;
            }

            if (isStatusByte (at (2)))
            {
                consume (2);
                continue;
            }

            const int controller = at (1);
            const int value = at (2);
            consume (3);

            // The synthesizer answers a patch step with controller 98 = 1 and then controller 38.
            if (controller == 98 && value == 1)
            {
                nrpnReRequestArmed = true;
            }
            else if (controller == 38 && nrpnReRequestArmed)
            {
                nrpnReRequestArmed = false;
                requestCurrentPatch();
            }
        }
        else if (isProgramChange (status))
        {
            if (unreadRingBytes() < 2)
                return;

            if (isStatusByte (at (1)))
            {
                consume (1);
                continue;
            }

            consume (2);
            requestCurrentPatch();
        }
        else
        {
            // Running status is not used by the synthesizer.
            consume (1);
        }
    }
}

//==================================================================================================
int BaseDevice::skipSysex (const std::uint8_t* bytes, int start, int count)
{
    for (int position = start; position < count; ++position)
    {
        if (bytes[position] == sysexEnd)
        {
            skippingSysex = false;
            return position + 1;
        }

        // The overlong message was cut off; a new one starts here.
        if (bytes[position] == sysexStart)
        {
            skippingSysex = false;
            return position;
        }
    }

    return count;
}

int BaseDevice::appendSysex (const std::uint8_t* bytes, int start, int count)
{
    for (int position = start; position < count; ++position)
    {
        const auto byte = bytes[position];

        // Clock and other real-time bytes may be interleaved with a message; they are not part of
        // it.
        if (isRealTime (byte))
            continue;

        // An F0 always begins a new message; one left unfinished is dropped.
        if (byte == sysexStart)
            sysexLength = 0;

        if (sysexLength >= static_cast<int> (sysexBuffer.size()))
        {
            if (sysexBuffer.size() >= static_cast<size_t> (maxSysexSize))
            {
                skippingSysex = true;
                sysexLength = 0;
                return position;
            }

            sysexBuffer.resize (sysexBuffer.empty() ? static_cast<size_t> (initialSysexSize)
                                                    : sysexBuffer.size() * 2);
        }

        sysexBuffer[static_cast<size_t> (sysexLength++)] = byte;

        if (byte == sysexEnd)
        {
            const int length = sysexLength;
            sysexLength = 0;
            handleSysexMessage (sysexBuffer.data(), length);

            // What follows the end in the same delivery is not part of any SysEx message.
            return position + 1;
        }
    }

    return count;
}

void BaseDevice::handleSysexMessage (const std::uint8_t* message, int length)
{
    if (isPatchDump (message, length))
    {
        patchName = readPatchName (message, length);

        // Flag bit 5 marks a dump that is not to be applied.
        if ((message[8] & 0x20) == 0)
            deliverPatchDump (message, patchDataCount);
        return;
    }

    if (const auto reply = parseStatusReply (message, length))
    {
        // Outside 0 to 15 the reply is not a channel, and it would corrupt every status byte.
        if (reply->channel <= 15)
            midiChannel = reply->channel;
    }

    // 19-byte number messages and anything else are not used.
}

void BaseDevice::deliverPatchDump (const std::uint8_t* dump, int count)
{
    if (onPatchName)
    {
        const auto nameEnd = patchName.find ('\0');
        const auto nameLength = nameEnd == std::string::npos ? patchName.size() : nameEnd;
        onPatchName (juce::String::fromUTF8 (patchName.data(), static_cast<int> (nameLength)));
    }

    if (!onProgramByte)
        return;

    for (int j = 0; j < count; ++j)
        onProgramByte (firstProgramOffset + j, dump[patchDataOffset + j]);
}
} // namespace quorlan
