// The synthesizer's message formats and the link's outgoing messages.

#include "support/SynthMessages.h"
#include "support/BaseDeviceTestAccess.h"
#include "support/RecordingOutput.h"

#include <gtest/gtest.h>

using quorlan::BaseDevice;
using quorlan::BaseDeviceTestAccess;

namespace tarvell::test
{
namespace
{
// The type picks bytes 7 and 8, the arguments go to bytes 11 and 12. Types 0 and 6 ignore both
// arguments, types 2, 4 and 5 use the first one alone. The arguments 5 and 6 differ so that a swap
// would show. An unknown type gives an empty message.
TEST (SysexRequest, BuildsEveryRequestTypeFromTheTemplate)
{
    struct Case
    {
        int type, a, b;
        Bytes expected;
    };
    const Case cases[] = {
        { 0,
          5,
          6,
          { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, 0x40, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF7 } },
        { 1,
          5,
          6,
          { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, 0x41, 0x01, 0x00, 0x00, 0x05, 0x06, 0xF7 } },
        { 2,
          5,
          6,
          { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, 0x4A, 0x01, 0x00, 0x00, 0x05, 0x00, 0xF7 } },
        { 3,
          5,
          6,
          { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, 0x41, 0x03, 0x00, 0x00, 0x05, 0x06, 0xF7 } },
        { 4,
          5,
          6,
          { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, 0x4A, 0x03, 0x00, 0x00, 0x05, 0x00, 0xF7 } },
        { 5,
          5,
          6,
          { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, 0x4A, 0x07, 0x00, 0x00, 0x05, 0x00, 0xF7 } },
        { 6,
          5,
          6,
          { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, 0x60, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF7 } },
        // Arguments are data bytes: the top bit never reaches the wire.
        { 1,
          0xFF,
          0x80,
          { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, 0x41, 0x01, 0x00, 0x00, 0x7F, 0x00, 0xF7 } },
        { 7, 1, 1, {} },
        { -1, 1, 1, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + std::to_string (c.type));
        EXPECT_EQ (BaseDevice::makeSysexRequest (c.type, c.a, c.b), c.expected);
    }
}

// The word is put together from four bytes that are not adjacent, highest first: type 3 with 0x12
// and 0x34 gives 0x41, 0x03, 0x12, 0x34.
TEST (SysexCommandWord, ReadsAndWritesBytesSevenEightElevenAndTwelve)
{
    auto request = BaseDevice::makeSysexRequest (3, 0x12, 0x34);
    EXPECT_EQ (BaseDevice::readCommandWord (request.data(), 14), 0x41031234u);

    // Each byte loses its top bit when written, so 0xFF, 0xFE, 0xFD, 0xFC are read back as 0x7F,
    // 0x7E, 0x7D, 0x7C. The bytes around them stay as they were.
    BaseDevice::writeCommandWord (request.data(), 14, 0xFFFEFDFCu);
    EXPECT_EQ (BaseDevice::readCommandWord (request.data(), 14), 0x7F7E7D7Cu);
    EXPECT_EQ (request[9], 0x00);
    EXPECT_EQ (request[13], 0xF7);

    // Twelve bytes end at index 11, one short of the last byte of the word. Reading then gives no
    // value and writing changes nothing.
    Bytes tooShort (12, 0x55);
    EXPECT_FALSE (BaseDevice::readCommandWord (tooShort.data(), 12).has_value());
    BaseDevice::writeCommandWord (tooShort.data(), 12, 0);
    EXPECT_EQ (tooShort, Bytes (12, 0x55));
}

// All or nothing: a single bad dump or a missing byte makes the count 0, not the number of good
// dumps before it.
TEST (PatchDumpFormat, CountsBackToBackDumpsOnlyWhenTheBufferIsExactlySuch)
{
    const auto one = makePatchDump ("A");
    const auto three = concat ({ one, makePatchDump ("B", 0x20), makePatchDump ("C") });
    auto brokenMiddle = three;
    // The second dump starts at 526, so this damages the fourth byte of its header, 0x29, and
    // leaves its length and the other two dumps intact.
    brokenMiddle[526 + 3] = 0x28;

    EXPECT_EQ (BaseDevice::countPatchDumps (one.data(), 526), 1);
    EXPECT_EQ (BaseDevice::countPatchDumps (three.data(), 3 * 526), 3);
    EXPECT_EQ (BaseDevice::countPatchDumps (three.data(), 3 * 526 - 1), 0);
    EXPECT_EQ (BaseDevice::countPatchDumps (brokenMiddle.data(), 3 * 526), 0);
    EXPECT_EQ (BaseDevice::countPatchDumps (three.data(), 0), 0);
    EXPECT_EQ (BaseDevice::countPatchDumps (nullptr, 526), 0);
}

// The name keeps its zero padding, so callers get 16 characters even for "Lead". The expected
// string needs its explicit length, as a plain literal would end at the first zero. A buffer too
// short to be a dump gives an empty name.
TEST (PatchDumpFormat, ReadsTheNameAsAllSixteenBytes)
{
    const auto dump = makePatchDump ("Lead");
    EXPECT_EQ (BaseDevice::readPatchName (dump.data(), 526),
               std::string ("Lead\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ (BaseDevice::readPatchName (dump.data(), 30), "");
    EXPECT_TRUE (BaseDevice::isPatchDump (dump.data(), 526));
    EXPECT_FALSE (BaseDevice::isPatchDump (dump.data(), 525));
    EXPECT_FALSE (BaseDevice::isPatchDump (nullptr, 526));
}

// Byte 9 is split into two fields and byte 10 supplies the low 7 bits.
TEST (ChannelReply, DecodesItsFlagsNumberAndChannel)
{
    auto reply = makeChannelReply (4);
    reply[8] = 0x00;
    reply[9] = 0x1A;  // bits 3..6 = 3, bits 0..2 = 2
    reply[10] = 0x85; // only the low 7 bits count
    reply[11] = 0x03;
    reply[12] = 0x02;

    auto parsed = BaseDevice::parseStatusReply (reply.data(), 15);
    ASSERT_TRUE (parsed.has_value());
    EXPECT_TRUE (parsed->flag1);
    EXPECT_FALSE (parsed->flag2);
    // With the fields 3, 2 and 5 this is 197125, plus bit 24, which is set here while byte 8 is 0.
    EXPECT_EQ (parsed->number, (((3u << 8) + 2u) << 8) + 5u + (1u << 24));
    EXPECT_EQ (parsed->channel, 4);

    // Small numbers and a set byte 8 leave bit 24 clear.
    reply[9] = 0x00;
    // Two ways to keep bit 24 clear: the number 40 with byte 8 at 0, and the number 41 with byte 8
    // at 1.
    reply[10] = 40;
    EXPECT_EQ (BaseDevice::parseStatusReply (reply.data(), 15)->number, 40u);
    reply[10] = 41;
    reply[8] = 0x01;
    EXPECT_EQ (BaseDevice::parseStatusReply (reply.data(), 15)->number, 41u);

    // The reply also exists in a form of 14 bytes, which is accepted as well and reads as channel
    // 0 here.
    const auto shortForm = makeChannelReply (0, false);
    EXPECT_EQ (BaseDevice::parseStatusReply (shortForm.data(), 14)->channel, 0);
    EXPECT_FALSE (BaseDevice::parseStatusReply (reply.data(), 13).has_value());
    EXPECT_FALSE (BaseDevice::parseStatusReply (reply.data(), 14).has_value()); // byte 13 is no F7
}

// The number is built from bytes 13 to 17, seven bits each with the highest first; the arguments
// are the low 7 bits of bytes 11 and 12, so 0x85 reads as 5.
TEST (NumberMessage, ReadsItsNumberArgumentsAndCommand)
{
    Bytes message = { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, 0x01, 0x02, 0x00,
                      0x00, 0x85, 0x06, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0xF7 };

    auto parsed = BaseDevice::parseNumberMessage (message.data(), 19);
    ASSERT_TRUE (parsed.has_value());
    EXPECT_EQ (parsed->number, 0xFFFFFFFFu); // 35 bits kept in 32
    EXPECT_EQ (parsed->argument1, 5);
    EXPECT_EQ (parsed->argument2, 6);
    EXPECT_FALSE (parsed->isCommand10);

    // Command 10 is accepted with byte 8 at 0, whereas command 1 is not.
    message[7] = 0x0A;
    message[8] = 0x00;
    message[13] = 0x00;
    message[14] = 0x00;
    message[15] = 0x01;
    message[16] = 0x02;
    message[17] = 0x03;
    parsed = BaseDevice::parseNumberMessage (message.data(), 19);
    ASSERT_TRUE (parsed.has_value());
    // Bytes 15 to 17 hold 1, 2 and 3, which makes 16384 + 256 + 3 = 16643.
    EXPECT_EQ (parsed->number, (1u << 14) + (2u << 7) + 3u);
    EXPECT_TRUE (parsed->isCommand10);

    message[7] = 0x01; // command 1 needs flag bit 1
    EXPECT_FALSE (BaseDevice::parseNumberMessage (message.data(), 19).has_value());
    EXPECT_FALSE (BaseDevice::parseNumberMessage (message.data(), 18).has_value());
}

// The length argument decides how much is listed, not the size of the buffer, and no comma follows
// the last byte.
TEST (MidiTrace, ListsEveryByteOfTheDeliveryInDecimal)
{
    const Bytes bytes = { 176, 1, 64 };
    EXPECT_EQ (BaseDevice::formatMidiTrace (bytes.data(), 3),
               juce::String ("Midi bytes = 176,1,64"));
    EXPECT_EQ (BaseDevice::formatMidiTrace (bytes.data(), 1), juce::String ("Midi bytes = 176"));
}

TEST (SynthOutput, SendsOnlyFramedSysexAndDropsEverythingWithoutAnOutput)
{
    // This device has not started a link, so it has no output; both calls must return without
    // effect.
    BaseDevice unlinked;
    unlinked.sendPatchStep (true);
    unlinked.requestCurrentPatch();
    EXPECT_FALSE (unlinked.hasBothPorts());

    BaseDevice device;
    auto* output = new RecordingOutput();
    BaseDeviceTestAccess::useOutput (device, output);

    const Bytes framed = { 0xF0, 0x01, 0xF7 };
    const Bytes unframed = { 0xF0, 0x01, 0x02 };
    const Bytes lone = { 0xF0 };
    // Of these four, the first alone starts with F0 and ends with F7. A lone F0 and a null pointer
    // are dropped like the unframed message.
    device.sendSysex (framed.data(), 3);
    device.sendSysex (unframed.data(), 3);
    device.sendSysex (lone.data(), 1);
    device.sendSysex (nullptr, 3);
    device.sendStartupRequest();
    device.requestCurrentPatch();

    // Three of the six calls reach the output: the framed message and the two requests. An ASSERT,
    // because the entries are indexed next.
    ASSERT_EQ (output->writes.size(), 3u);
    EXPECT_EQ (output->writes[0], framed);
    EXPECT_EQ (output->writes[1], channelRequest());
    EXPECT_EQ (output->writes[2], currentPatchRequest());
    EXPECT_FALSE (device.hasBothPorts()); // an output alone is no connection
}
} // namespace
} // namespace tarvell::test
