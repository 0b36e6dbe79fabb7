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
bool isRealTime (std::uint8_t byte)
{
    return byte >= 0xF8;
}

/** The length of the message that a status byte (not F0, not real-time) starts. */
int shortMessageLength (std::uint8_t status)
{
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0) || status == 0xF2)
        return 3;
    if (status < 0xE0 || status == 0xF1 || status == 0xF3)
        return 2;
    return 1;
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

    if (printMidiSwitchIsOn())
        juce::Logger::outputDebugString (formatMidiTrace (bytes, count));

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
    dataEntry.fill ({});
    report ({ result.channel, 1000 + result.parameterNumber, result.value,
              result.is14BitValue ? 16383 : 127 });
}

int BaseDevice::unreadRingBytes() const
{
    return (ringWrite - ringRead + ringSize) % ringSize;
}

int BaseDevice::copyToRing (const std::uint8_t* bytes, int start, int count)
{
    int position = start;
    while (position < count && bytes[position] != sysexStart)
    {
        const auto byte = bytes[position++];

        // Real-time bytes may come between the bytes of any message; they belong to none.
        if (isRealTime (byte))
            continue;

        // The reading leaves at most one incomplete message unread, so reading before the ring is
        // full keeps a long run of bytes from overwriting what has not been read.
        if (unreadRingBytes() == ringSize - 1)
            readShortMessages();

        ring[static_cast<size_t> (ringWrite)] = byte;
        ringWrite = (ringWrite + 1) % ringSize;
    }

    readShortMessages();
    return position;
}

void BaseDevice::readShortMessages()
{
    const auto at = [this] (int offset)
    { return ring[static_cast<size_t> ((ringRead + offset) % ringSize)]; };
    const auto consume = [this] (int n) { ringRead = (ringRead + n) % ringSize; };

    // The port delivers whole messages, but a message cut across deliveries waits here for the
    // rest, and a delivery of several messages gives each of them.
    while (unreadRingBytes() > 0)
    {
        const auto status = at (0);

        // Running status is not used by the synthesizer: a data byte without status is dropped.
        if (!isStatusByte (status))
        {
            consume (1);
            continue;
        }

        const int length = shortMessageLength (status);
        if (unreadRingBytes() < length)
            return;

        // A status byte among the data bytes cuts the message short; it starts the next one.
        int cut = 0;
        for (int i = 1; i < length && cut == 0; ++i)
            if (isStatusByte (at (i)))
                cut = i;

        if (cut > 0)
        {
            consume (cut);
            continue;
        }

        const std::uint8_t message[3] = { status, length > 1 ? at (1) : std::uint8_t (0),
                                          length > 2 ? at (2) : std::uint8_t (0) };
        consume (length);
        handleShortMessage (message, length);
    }
}

void BaseDevice::handleShortMessage (const std::uint8_t* message, int length)
{
    const auto status = message[0];
    if (isControlChange (status))
    {
        handleControlChange (status, message[1], message[2]);
        return;
    }

    // Whatever comes between a held data entry and its controller 38 means that no 38 follows.
    releaseHeldMessage();
    holdNext = false;
    lastMessage = { status, length > 1 ? message[1] : 0, length > 2 ? message[2] : 0 };

    const int channel = channelFromStatus (status);
    if (isNoteOn (status))
    {
        report ({ channel, 6, message[1], 127 });
        report ({ channel, 7, message[2], 127 });
    }
    else if (isChannelPressure (status))
    {
        report ({ channel, 2, message[1], 127 });
    }
    else if (isProgramChange (status))
    {
        requestCurrentPatch();
    }
}

void BaseDevice::handleControlChange (std::uint8_t status, int controller, int value)
{
    if (!heldMessage.empty())
    {
        if (controller == 38 && heldMessage[0] == status)
        {
            // The value's two halves came as 6 then 38: the detector gets them the other way
            // round, so that it reports the 14-bit value whole.
            const int channel = channelFromStatus (status);
            const int heldValue = heldMessage[2];
            heldMessage.clear();
            lastMessage = { status, controller, value };

            juce::MidiRPNMessage result{};
            rpnDetector.parseControllerMessage (channel, controller, value, result);
            if (rpnDetector.parseControllerMessage (channel, 6, heldValue, result))
                reportControllerResult (result);

            checkForPatchChange (controller, value);
            return;
        }

        releaseHeldMessage();
    }

    if (holdNext)
    {
        holdNext = false;
        if (controller == 6 && lastMessage[0] == status)
        {
            heldMessage = { status, controller, value };
            return;
        }
    }

    if (controller == 98 && lastMessage[0] == status && lastMessage[1] == 99
        && isReorderedDataEntryNrpn (lastMessage[2], value))
        holdNext = true;

    lastMessage = { status, controller, value };
    parseControllerMessage (status, controller, value);
    checkForPatchChange (controller, value);
}

void BaseDevice::parseControllerMessage (std::uint8_t status, int controller, int value)
{
    const int channel = channelFromStatus (status);
    auto& state = dataEntry[static_cast<size_t> (channel - 1)];
    juce::MidiRPNMessage result{};

    // The synthesizer sends a 7-bit value on controller 38 alone, right after the number. The
    // detector completes a parameter only at controller 6, so it gets the value as a 6.
    if (controller == 38 && state.numberMsb && state.numberLsb && !state.valueSeen)
    {
        if (rpnDetector.parseControllerMessage (channel, 6, value, result))
        {
            reportControllerResult (result);
            return;
        }
    }

    switch (controller)
    {
        case 99:
        case 101:
            state.numberMsb = true;
            state.valueSeen = false;
            break;
        case 98:
        case 100:
            state.numberLsb = true;
            state.valueSeen = false;
            break;
        case 6:
        case 38:
            state.valueSeen = true;
            break;
        default:
            break;
    }

    if (rpnDetector.parseControllerMessage (channel, controller, value, result))
    {
        reportControllerResult (result);
        return;
    }

    if (!isNrpnSelect (controller))
        report ({ channel, controller, value, 127 });
}

void BaseDevice::releaseHeldMessage()
{
    if (heldMessage.empty())
        return;

    // No 38 came: the held data entry is a 7-bit value of its own.
    const auto status = static_cast<std::uint8_t> (heldMessage[0]);
    const int value = heldMessage[2];
    heldMessage.clear();
    lastMessage = { status, 6, value };
    parseControllerMessage (status, 6, value);
}

void BaseDevice::checkForPatchChange (int controller, int value)
{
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

        // Any other status byte but a real-time one ends the message, as a new F0 does; it is
        // handled as the start of the next message.
        if (isStatusByte (bytes[position]) && !isRealTime (bytes[position]))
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

        // So does any other status byte (its F7 was lost): that byte starts a normal message,
        // so that a program change after a lost F7 still brings its patch request.
        if (isStatusByte (byte) && byte != sysexStart && byte != sysexEnd)
        {
            sysexLength = 0;
            return position;
        }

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
        {
            deliverPatchDump (message, patchDataCount);
            patchDumpApplied();
        }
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
