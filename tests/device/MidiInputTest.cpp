// The input path of the synth link, driven delivery by delivery on the test thread.

#include "support/BaseDeviceTestAccess.h"
#include "support/RecordingOutput.h"
#include "support/SynthMessages.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <sstream>

using quorlan::BaseDevice;
using quorlan::BaseDeviceTestAccess;
using tarvell::test::Bytes;
using Message = BaseDevice::ParameterChangeMessage;

namespace tarvell::test
{
namespace
{
// The four numbers come in the order in which the case tables write them: channel counted from 1,
// controller or 1000 plus parameter number, value, and largest value. A failed comparison can
// therefore be matched with its row directly.
std::string describe (const Message& m)
{
    return "{" + std::to_string (m.channel) + ", " + std::to_string (m.controller) + ", "
           + std::to_string (m.value) + ", " + std::to_string (m.maxValue) + "}";
}

// Records what the device reports and what it writes, so that a test can feed bytes and then
// compare. The callbacks run inside handleMidiInput on the test thread, so results can be read as
// soon as a deliver call returns. They capture this and write into the vectors below.
class SynthInput : public ::testing::Test
{
protected:
    SynthInput()
    {
        output = new RecordingOutput();
        // The device takes the recorder over here; the raw pointer stays behind only for reading
        // the writes, must never be deleted by a test, and is good for as long as the device keeps
        // that output.
        BaseDeviceTestAccess::useOutput (device, output);
        device.onParameterChange = [this] (Message m) { messages.push_back (m); };
        device.onProgramByte = [this] (int offset, int value)
        { programBytes.emplace_back (offset, value); };
        device.onPatchName = [this] (juce::String name) { names.push_back (name); };
    }

    void deliver (const Bytes& bytes)
    {
        device.handleMidiInput (bytes.data(), static_cast<int> (bytes.size()));
    }

    // Parser state carries over from one delivery to the next, so the order of the list matters:
    // half a message at the end of one entry is continued by the next.
    void deliverAll (const std::vector<Bytes>& deliveries)
    {
        for (const auto& d : deliveries)
            deliver (d);
    }

    void deliverChunked (const Bytes& bytes, size_t size) { deliverAll (chunked (bytes, size)); }

    // Counts writes that equal the request as a whole. Other traffic is not counted, so a test
    // that expects silence checks that the list of writes is empty instead.
    int requestsSent() const
    {
        return static_cast<int> (
            std::count (output->writes.begin(), output->writes.end(), currentPatchRequest()));
    }

    // Checks for exactly one name and one full run of program bytes: 491 values at the offsets 21
    // to 511, in rising order. The results must have been cleared since any earlier dump. An
    // ASSERT that fails here leaves this helper only, and the calling test goes on.
    void expectOneCompleteDump (const std::string& expectedName)
    {
        ASSERT_EQ (names.size(), 1u);
        EXPECT_EQ (names[0], juce::String (expectedName));
        ASSERT_EQ (programBytes.size(), 491u);
        for (int j = 0; j < 491; ++j)
        {
            ASSERT_EQ (programBytes[static_cast<size_t> (j)].first, 21 + j);
            ASSERT_EQ (programBytes[static_cast<size_t> (j)].second, dumpValueAt (21 + j));
        }
    }

    // Forgets what was recorded but leaves the device as it is: its channel, a half-read message
    // and a request still awaited survive. Loops that reuse the device rely on that to show that
    // one case does not spoil the next.
    void clearResults()
    {
        messages.clear();
        programBytes.clear();
        names.clear();
        output->writes.clear();
    }

    BaseDevice device;
    RecordingOutput* output = nullptr; // owned by the device's port record
    std::vector<Message> messages;
    std::vector<std::pair<int, int>> programBytes;
    std::vector<juce::String> names;
};

//==================================================================================================
struct ShortMessageCase
{
    const char* what;
    // Each inner list is one call of handleMidiInput, so where the lists are split is part of the
    // case.
    std::vector<Bytes> deliveries;
    std::vector<Message> expected;
};

// Controllers 99 and 98 give a number, reported as 1000 + 128 * first + second: 2 and 63 make
// 1319. Some numbers, such as 1319 and 1512, hold a data entry 6 until its 38 arrives and then
// report both halves: 1 and 5 make 128 + 5 = 133 of 16383. If something else comes first, the held
// 6 goes out alone as a 7-bit value, ahead of the newcomer. Others, such as 1122, are complete at
// the first data entry. Notes use controllers 6 and 7, and channel pressure uses 2.
const ShortMessageCase shortMessageCases[] = {
    { "14-bit NRPN sent as data entry 6 then 38 is reported whole",
      { { 176, 99, 2 }, { 176, 98, 63 }, { 176, 6, 0 }, { 176, 38, 120 } },
      { { 1, 1319, 120, 16383 } } },
    { "the same on channel 3 for a tweak target",
      { { 0xB2, 99, 4 }, { 0xB2, 98, 7 }, { 0xB2, 6, 1 }, { 0xB2, 38, 5 } },
      { { 3, 1519, 133, 16383 } } },
    { "7-bit NRPN",
      { { 176, 99, 0 }, { 176, 98, 122 }, { 176, 6, 13 } },
      { { 1, 1122, 13, 127 } } },
    { "7-bit NRPN on controller 38 alone, as the synthesizer sends it",
      { { 176, 99, 0 }, { 176, 98, 122 }, { 176, 38, 13 } },
      { { 1, 1122, 13, 127 } } },
    { "a 38 right after the number is the value; a 6 after it is a controller of its own",
      { { 176, 99, 1 }, { 176, 98, 5 }, { 176, 38, 16 }, { 176, 6, 2 } },
      { { 1, 1133, 16, 127 }, { 1, 6, 2, 127 } } },
    { "a 38 after a completed 7-bit value is a controller of its own",
      { { 176, 99, 0 }, { 176, 98, 122 }, { 176, 6, 13 }, { 176, 38, 5 } },
      { { 1, 1122, 13, 127 }, { 1, 38, 5, 127 } } },
    { "a held data entry whose 38 does not come is its own 7-bit value",
      { { 176, 99, 4 },
        { 176, 98, 2 },
        { 176, 6, 20 },
        { 176, 99, 0 },
        { 176, 98, 1 },
        { 176, 38, 33 } },
      { { 1, 1514, 20, 127 }, { 1, 1001, 33, 127 } } },
    { "so is one followed by a note",
      { { 176, 99, 4 }, { 176, 98, 0 }, { 176, 6, 9 }, { 144, 60, 1 } },
      { { 1, 1512, 9, 127 }, { 1, 6, 60, 127 }, { 1, 7, 1, 127 } } },
    { "a tweak selector as the synthesizer sends it, then a plain controller",
      { { 176, 99, 4 }, { 176, 98, 0 }, { 176, 6, 0 }, { 176, 38, 10 }, { 176, 24, 77 } },
      { { 1, 1512, 10, 16383 }, { 1, 24, 77, 127 } } },
    { "a tweak selector sent on 38 alone is not held",
      { { 176, 99, 4 }, { 176, 98, 1 }, { 176, 38, 10 }, { 176, 24, 77 } },
      { { 1, 1513, 10, 127 }, { 1, 24, 77, 127 } } },
    { "a data entry on another channel is not the held one's half",
      { { 176, 99, 4 }, { 176, 98, 0 }, { 177, 6, 3 }, { 176, 38, 10 } },
      { { 2, 6, 3, 127 }, { 1, 1512, 10, 127 } } },
    { "RPN numbers are reported like NRPN numbers; their selects are plain controllers",
      { { 176, 101, 0 }, { 176, 100, 0 }, { 176, 6, 2 } },
      { { 1, 101, 0, 127 }, { 1, 100, 0, 127 }, { 1, 1000, 2, 127 } } },
    { "the detector forgets the number after a completed parameter",
      { { 176, 99, 0 }, { 176, 98, 122 }, { 176, 6, 13 }, { 176, 6, 14 } },
      { { 1, 1122, 13, 127 }, { 1, 6, 14, 127 } } },
    { "NRPN selects alone report nothing", { { 176, 99, 0 }, { 176, 98, 1 } }, {} },
    { "lone data entry MSB is a plain controller", { { 176, 6, 5 } }, { { 1, 6, 5, 127 } } },
    { "lone data entry LSB is a plain controller", { { 0xB4, 38, 9 } }, { { 5, 38, 9, 127 } } },
    { "plain controllers",
      { { 176, 1, 64 }, { 0xBF, 11, 127 } },
      { { 1, 1, 64, 127 }, { 16, 11, 127, 127 } } },
    { "note-on gives the note and the velocity",
      { { 144, 60, 100 } },
      { { 1, 6, 60, 127 }, { 1, 7, 100, 127 } } },
    { "note-on with velocity 0", { { 0x93, 60, 0 } }, { { 4, 6, 60, 127 }, { 4, 7, 0, 127 } } },
    { "channel pressure in a three-byte delivery", { { 0xD0, 64, 0 } }, { { 1, 2, 64, 127 } } },
    { "channel pressure in a two-byte delivery", { { 0xD5, 64 } }, { { 6, 2, 64, 127 } } },
    { "every message of a longer delivery is parsed",
      { { 176, 1, 64, 176, 2, 65, 0xD1, 3, 144, 60, 100 } },
      { { 1, 1, 64, 127 },
        { 1, 2, 65, 127 },
        { 2, 2, 3, 127 },
        { 1, 6, 60, 127 },
        { 1, 7, 100, 127 } } },
    { "a message cut across deliveries is completed from the next",
      { { 176 }, { 1 }, { 64, 176, 99 }, { 0, 176, 98, 122, 176 }, { 38, 13 } },
      { { 1, 1, 64, 127 }, { 1, 1122, 13, 127 } } },
    { "real-time bytes inside a message belong to none",
      { { 176, 0xF8, 1 }, { 0xFE, 64 } },
      { { 1, 1, 64, 127 } } },
    { "short deliveries of other kinds report nothing", { { 176, 1 }, { 144 }, { 0xD0 } }, {} },
    { "note-off, polyphonic pressure, program change and pitch bend report nothing",
      { { 0x80, 60, 64 }, { 0xA0, 60, 16 }, { 0xC0, 5, 0 }, { 0xE0, 0, 64 } },
      {} },
    { "data bytes with the top bit set report nothing",
      { { 176, 0x81, 64 },
        { 144, 60, 0x90 },
        { 0xD0, 0xF8 },
        { 176, 99, 0 },
        { 176, 98, 122 },
        { 176, 6, 0xFF } },
      {} },
};

TEST_F (SynthInput, TurnsControllerNoteAndPressureDeliveriesIntoParameterChanges)
{
    for (const auto& c : shortMessageCases)
    {
        SCOPED_TRACE (c.what);
        // A new device for each row keeps a selected number or a held data entry from leaking into
        // the next row, where it would change how a lone 6 or 38 is read.
        BaseDevice fresh;
        std::vector<Message> got;
        fresh.onParameterChange = [&got] (Message m) { got.push_back (m); };
        for (const auto& d : c.deliveries)
            fresh.handleMidiInput (d.data(), static_cast<int> (d.size()));

        // The sizes must agree before the loop indexes the expected list. A mismatch ends the
        // whole test, so the rows after it are not run.
        ASSERT_EQ (got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ (got[i], c.expected[i])
                << describe (got[i]) << " != " << describe (c.expected[i]);
    }
}

TEST_F (SynthInput, DropsWhatArrivesWithoutCallbacksAndReportsOnlyLaterDeliveries)
{
    // A patch dump, a note and malformed deliveries while nothing listens: none is kept for a
    // listener that comes later, and the parser is ready for the next message.
    BaseDevice bare;
    const auto dump = makePatchDump ("Quiet");
    const Bytes noteOn = { 144, 60, 100 };
    bare.handleMidiInput (noteOn.data(), 3);
    bare.handleMidiInput (dump.data(), static_cast<int> (dump.size()));
    // A null pointer with a length, then a good pointer with length 0. The first must not be read;
    // the second must not bring the note again.
    bare.handleMidiInput (nullptr, 5);
    bare.handleMidiInput (noteOn.data(), 0);

    std::vector<Message> got;
    std::vector<std::pair<int, int>> bytes;
    std::vector<juce::String> patchNames;
    bare.onParameterChange = [&got] (Message m) { got.push_back (m); };
    bare.onProgramByte = [&bytes] (int offset, int value) { bytes.emplace_back (offset, value); };
    bare.onPatchName = [&patchNames] (juce::String name) { patchNames.push_back (name); };

    const Bytes controller = { 176, 1, 64 };
    bare.handleMidiInput (controller.data(), 3);
    // Exactly one message: had the earlier note been kept, its two entries for controllers 6 and 7
    // would stand in front of this one.
    EXPECT_EQ (got, (std::vector<Message>{ { 1, 1, 64, 127 } }));
    EXPECT_TRUE (bytes.empty());
    EXPECT_TRUE (patchNames.empty());

    // The next dump is reported whole, as on a device that had listeners from the start.
    bare.handleMidiInput (dump.data(), static_cast<int> (dump.size()));
    EXPECT_EQ (patchNames, std::vector<juce::String>{ "Quiet" });
    // Only the number of bytes is compared here; their offsets and values are checked by
    // expectOneCompleteDump in other tests.
    EXPECT_EQ (static_cast<int> (bytes.size()), BaseDevice::patchDataCount);
}

//==================================================================================================
struct PatchChangeCase
{
    const char* what;
    std::vector<Bytes> deliveries;
    int expectedRequests;
};

// Two things count as a patch change: a complete program change on any channel, and controller 98
// with value 1 followed by controller 38. The 38 uses the arming up, so a second one brings
// nothing. A status byte drops the message it interrupts and starts its own: in 176, 98, 0xC0, 5
// the controller is lost but the program change counts, while in 0xC0, 0xB0, 1, 64 the program
// change is lost and only a plain controller remains.
const PatchChangeCase patchChangeCases[] = {
    { "program change", { { 0xC0, 5 } }, 1 },
    { "program change on another channel", { { 0xC9, 127 } }, 1 },
    { "program change split over two deliveries", { { 0xC0 }, { 5 } }, 1 },
    { "controller 98 = 1 then controller 38", { { 176, 98, 1 }, { 176, 38, 0 } }, 1 },
    { "both in one delivery", { { 176, 98, 1, 176, 38, 0 } }, 1 },
    { "controller 38 only once per arming", { { 176, 98, 1 }, { 176, 38, 0 }, { 176, 38, 0 } }, 1 },
    { "controller 98 = 1 alone", { { 176, 98, 1 } }, 0 },
    { "controller 38 alone", { { 176, 38, 0 } }, 0 },
    { "controller 98 with another value", { { 176, 98, 2 }, { 176, 38, 0 } }, 0 },
    { "a status byte cuts a program change short", { { 0xC0, 0xB0, 1, 64 } }, 0 },
    { "a status byte cuts a controller short", { { 176, 98, 0xC0, 5 } }, 1 },
    { "a data byte without status is ignored", { { 5 }, { 98, 1 } }, 0 },
    { "a program change after the end of a SysEx message in one delivery",
      { { 0xF0, 0x01, 0xF7, 0xC0, 5 } },
      1 },
    { "a status byte ends an unfinished SysEx message: a program change after a lost F7",
      { { 0xF0, 0x00, 0x20, 0x29 }, { 0xC0, 5, 0xF7 } },
      1 },
    { "the same in one delivery", { { 0xF0, 0xC0, 5, 0xF7 } }, 1 },
    { "a real-time byte does not end a SysEx message", { { 0xF0, 0xF8, 0xC0 - 0x80, 0xF7 } }, 0 },
};

TEST_F (SynthInput, RequestsTheCurrentPatchWhenTheSynthesizerChangesPatch)
{
    for (const auto& c : patchChangeCases)
    {
        SCOPED_TRACE (c.what);
        // The device must be new for each row: one that still waits for the dump asked for by an
        // earlier row would send no further request, and the count would be 0.
        BaseDevice fresh;
        auto* recorder = new RecordingOutput();
        BaseDeviceTestAccess::useOutput (fresh, recorder);
        for (const auto& d : c.deliveries)
            fresh.handleMidiInput (d.data(), static_cast<int> (d.size()));

        // All writes are counted, not just requests, so anything else the input path sent would
        // fail the row as well.
        EXPECT_EQ (static_cast<int> (recorder->writes.size()), c.expectedRequests);
        for (const auto& write : recorder->writes)
            EXPECT_EQ (write, currentPatchRequest());
    }
}

// The single delivery holds 3000 controllers, a program change and a lone status byte, 9003 bytes
// in all. Bytes must be consumed while the delivery is still being taken in; if the program change
// near the end were lost to overflow, the request would be missing.
TEST_F (SynthInput, KeepsTheRingBoundedWhenOneDeliveryCarriesThousandsOfBytes)
{
    Bytes flood;
    for (int i = 0; i < 3000; ++i)
        flood.insert (flood.end(), { 176, 1, 64 });
    flood.insert (flood.end(), { 0xC0, 5, 0xB0 });
    deliver (flood);

    EXPECT_EQ (requestsSent(), 1);
    // The one byte left is the closing 0xB0, which waits for its two data bytes.
    EXPECT_EQ (BaseDeviceTestAccess::unreadRingBytes (device), 1);
}

//==================================================================================================
class SynthDumpInChunks : public SynthInput, public ::testing::WithParamInterface<int>
{
};

// Runs once per delivery size. The name fills all 16 characters, so no zero byte ends it and the
// reader has to stop at the field's length. No parameter change and no write may appear, which
// shows that the bytes of a dump do not leak into the short message path.
TEST_P (SynthDumpInChunks, YieldsThePatchNameAndEveryProgramByteInOrder)
{
    deliverChunked (makePatchDump ("Warm Pad 16chars"), static_cast<size_t> (GetParam()));

    expectOneCompleteDump ("Warm Pad 16chars");
    EXPECT_EQ (BaseDeviceTestAccess::patchName (device), "Warm Pad 16chars");
    EXPECT_TRUE (messages.empty());
    EXPECT_TRUE (output->writes.empty());
}

// Range leaves out its end, so the sizes are 1 to 12. With 12 the 526 bytes of a dump arrive as 43
// full deliveries and one of 10; with 1 every byte comes alone.
INSTANTIATE_TEST_SUITE_P (DeliverySizes, SynthDumpInChunks, ::testing::Range (1, 13));

TEST_F (SynthInput, EndsThePatchNameAtItsFirstZeroByte)
{
    deliverChunked (makePatchDump ("Bass"), 12);
    expectOneCompleteDump ("Bass");
    // The stored name keeps the full 16 characters even though the reported one is cut at the
    // first zero, so the two cannot be compared directly for a short name.
    EXPECT_EQ (BaseDeviceTestAccess::patchName (device).size(), 16u);
}

// With the flag 0x20 the dump is still decoded as far as its name, which the device stores, but
// neither callback runs. Only the first six characters are compared because the stored name is not
// cut to its length.
TEST_F (SynthInput, ReportsNothingForADumpMarkedNotToBeApplied)
{
    deliverChunked (makePatchDump ("Hidden", 0x20), 12);

    EXPECT_TRUE (names.empty());
    EXPECT_TRUE (programBytes.empty());
    EXPECT_EQ (BaseDeviceTestAccess::patchName (device).substr (0, 6), "Hidden");
}

TEST_F (SynthInput, AcceptsBothDumpCommands)
{
    deliverChunked (makePatchDump ("One", 0x00, 0x01), 12);
    expectOneCompleteDump ("One");
}

struct RejectedMessageCase
{
    const char* what;
    Bytes message;
};

// Works on a copy, so the same good message can serve many rows. The index is not checked and must
// lie inside the message.
Bytes withByte (Bytes message, size_t index, std::uint8_t value)
{
    message[index] = value;
    return message;
}

// The byte goes in before the last one, so the closing F7 stays at the end and only the length is
// wrong. The message must not be empty.
Bytes withExtraByte (Bytes message)
{
    message.insert (message.end() - 1, 0x00);
    return message;
}

// Each row differs from a valid dump in one respect, so a row that fails names the check that is
// missing. The two rows with a status byte also end the SysEx message at that point, and what
// follows is read as ordinary messages; callers should therefore judge these rows by names and
// program bytes rather than by an absence of parameter changes or writes.
std::vector<RejectedMessageCase> rejectedDumps()
{
    const auto good = makePatchDump ("Good");
    auto shorter = good;
    // Takes out a data byte and leaves header and F7 alone, so the message is well formed but ends
    // after 525 bytes instead of 526.
    shorter.erase (shorter.begin() + 100);
    return {
        { "another maker's id", withByte (good, 2, 0x21) },
        { "another device", withByte (good, 4, 0x04) },
        { "another model", withByte (good, 5, 0x02) },
        { "first header byte", withByte (good, 1, 0x01) },
        { "third header byte", withByte (good, 3, 0x28) },
        { "command 2", withByte (good, 7, 0x02) },
        { "flag bit 1 set", withByte (good, 8, 0x02) },
        { "a status byte in the data", withByte (good, 300, 0x90) },
        { "a status byte in the name", withByte (good, 16, 0xC1) },
        { "one byte short", shorter },
        { "one byte long", withExtraByte (good) },
    };
}

TEST_F (SynthInput, IgnoresDumpsThatAreNotThisSynthesizersAndStillParsesTheNextGoodOne)
{
    for (const auto& c : rejectedDumps())
    {
        SCOPED_TRACE (c.what);
        clearResults();
        deliverChunked (c.message, 12);
        EXPECT_TRUE (names.empty());
        EXPECT_TRUE (programBytes.empty());

        // The same device must accept a good dump straight after the bad one. Since exactly one
        // name and 491 bytes are expected, nothing of the rejected message may turn up late.
        deliverChunked (makePatchDump ("Next Good"), 12);
        expectOneCompleteDump ("Next Good");
    }
}

TEST_F (SynthInput, RecoversFromMalformedStreamsAtTheNextGoodDump)
{
    const auto dump = makePatchDump ("After Damage");
    // The first 300 bytes have no F7, so the device is still collecting when the next dump starts.
    // The F0 of that dump has to discard them; otherwise the two would run together into one
    // message of the wrong length.
    const Bytes truncated (dump.begin(), dump.begin() + 300);
    const Bytes halfHeader (dump.begin(), dump.begin() + 4);

    struct Case
    {
        const char* what;
        std::vector<Bytes> before;
    };
    const Case cases[] = {
        { "a truncated dump", chunked (truncated, 12) },
        { "a truncated dump and the next F0 in one delivery", { truncated } },
        { "half a header", { halfHeader } },
        { "a stray F7", { { 0xF7 } } },
        { "stray F7s between controllers", { { 0xF7, 0xF7 }, { 176, 1, 2 }, { 0xF7 } } },
        { "an empty SysEx message", { { 0xF0, 0xF7 } } },
        { "a lone F0", { { 0xF0 } } },
        { "held data entry pending", { { 176, 99, 2 }, { 176, 98, 63 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The device is shared by all cases, so each one also starts from whatever state the
        // previous case and its good dump left behind.
        clearResults();
        deliverAll (c.before);
        deliverChunked (dump, 12);
        expectOneCompleteDump ("After Damage");
    }
}

TEST_F (SynthInput, IgnoresRealTimeBytesInsideADump)
{
    const auto dump = makePatchDump ("Clocked");
    Bytes clocked;
    for (size_t i = 0; i < dump.size(); ++i)
    {
        clocked.push_back (dump[i]);
        // Puts a byte in after the indices 3, 10, 17 and so on, 0xFE and 0xF8 in turn. The first
        // falls inside the header and the rest into name and data, 75 in all. If one of them were
        // stored, the length would be wrong and the dump would be rejected.
        if (i % 7 == 3)
            clocked.push_back (i % 2 == 0 ? 0xF8 : 0xFE);
    }

    deliverChunked (clocked, 12);
    expectOneCompleteDump ("Clocked");
}

TEST_F (SynthInput, StartsTheNextMessageRightAfterAnF7InTheSameDelivery)
{
    const auto twoDumps = concat ({ makePatchDump ("First"), makePatchDump ("Second") });
    // The 53rd delivery carries the last 6 bytes of the first dump and the first 4 of the second.
    // Dropping the rest of a delivery after F7 would lose the second F0 and with it the whole
    // second dump.
    deliverChunked (twoDumps, 10); // 526 is no multiple of 10: one delivery holds F7 F0

    ASSERT_EQ (names.size(), 2u);
    EXPECT_EQ (names[0], juce::String ("First"));
    EXPECT_EQ (names[1], juce::String ("Second"));
    EXPECT_EQ (programBytes.size(), 982u);
}

TEST_F (SynthInput, SkipsAnOverlongSysexWithoutGrowingPastTheLimit)
{
    Bytes huge (300000, 0x11);
    huge.front() = 0xF0;
    huge.back() = 0xF7;

    size_t largest = 0;
    // Size and capacity are watched after every delivery because they answer different questions:
    // the size must reach 262144 and stop there, while the capacity shows that the buffer did not
    // reserve more than that on the way.
    for (const auto& d : chunked (huge, 12))
    {
        deliver (d);
        largest = std::max (largest, BaseDeviceTestAccess::sysexBufferSize (device));
        ASSERT_LE (BaseDeviceTestAccess::sysexBufferCapacity (device), 262144u);
    }
    EXPECT_EQ (largest, 262144u);

    // The end of the skipped message gives the rest of its delivery back to the other paths.
    deliver ({ 0x11, 0xF7, 0xC0, 5 });
    EXPECT_EQ (requestsSent(), 1);

    deliverChunked (makePatchDump ("Survivor"), 12);
    expectOneCompleteDump ("Survivor");
}

TEST_F (SynthInput, StopsSkippingAtAnF0)
{
    // 263000 bytes are 856 more than the buffer limit of 262144, so the device is already skipping
    // when the input stops without an F7. Only the F0 of the next dump can then bring it back.
    Bytes huge (263000, 0x22);
    huge.front() = 0xF0;
    deliverChunked (huge, 12); // never ends

    deliverChunked (makePatchDump ("Fresh Start"), 12);
    expectOneCompleteDump ("Fresh Start");
}

//==================================================================================================
TEST_F (SynthInput, SendsPatchStepsOnTheChannelFromTheChannelReply)
{
    // No channel reply has come yet, so the step goes out on channel 0. It is an NRPN in three
    // controllers: 99 = 0x3F, 98 = 0 and data entry 6, whose value is 2 for true and 0 for false.
    device.sendPatchStep (true);
    EXPECT_EQ (output->allBytes(), (Bytes{ 0xB0, 0x63, 0x3F, 0xB0, 0x62, 0x00, 0xB0, 0x06, 0x02 }));

    output->writes.clear();
    deliverChunked (makeChannelReply (4), 12);
    device.sendPatchStep (true);
    device.sendPatchStep (false);
    // Each step is one write of nine bytes, not three writes of three.
    ASSERT_EQ (output->writes.size(), 2u);
    EXPECT_EQ (output->writes[0], (Bytes{ 0xB4, 0x63, 0x3F, 0xB4, 0x62, 0x00, 0xB4, 0x06, 0x02 }));
    EXPECT_EQ (output->writes[1], (Bytes{ 0xB4, 0x63, 0x3F, 0xB4, 0x62, 0x00, 0xB4, 0x06, 0x00 }));

    output->writes.clear();
    device.sendBankProgram (2, 17);
    // The bank goes out as controller 0 with 0 and controller 32 with 2, before program 17 (0x11).
    // The order matters, since in MIDI a bank select takes effect with the program change that
    // follows it.
    EXPECT_EQ (output->allBytes(), (Bytes{ 0xB4, 0x00, 0x00, 0xB4, 0x20, 0x02, 0xC4, 0x11 }));
}

TEST_F (SynthInput, KeepsTheChannelWithinTheSixteenMidiChannels)
{
    struct Case
    {
        const char* what;
        Bytes reply;
        int expectedChannel;
    };
    // The order of the rows matters, because the device is shared. Channel 15 comes first so that
    // the short form has something to reset to 0, and 9 is set before the rejected replies so that
    // keeping the old channel can be told from falling back to 0. Channels count from 0 here,
    // unlike in the parameter messages.
    const Case cases[] = {
        { "channel 15", makeChannelReply (15), 15 },
        { "the short form means channel 0", makeChannelReply (0, false), 0 },
        { "channel 9", makeChannelReply (9), 9 },
        { "channel 16 is no channel", makeChannelReply (16), 9 },
        { "channel 127 is no channel", makeChannelReply (127), 9 },
        { "a reply of another maker", withByte (makeChannelReply (3), 2, 0x21), 9 },
        { "a reply of another model", withByte (makeChannelReply (3), 5, 0x00), 9 },
        { "another command", withByte (makeChannelReply (3), 7, 0x21), 9 },
        { "a 16-byte message", withExtraByte (makeChannelReply (3)), 9 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        deliverChunked (c.reply, 12);
        EXPECT_EQ (BaseDeviceTestAccess::midiChannel (device), c.expectedChannel);

        output->writes.clear();
        device.sendPatchStep (true);
        ASSERT_EQ (output->writes.size(), 1u);
        // Checks the channel where it is used: 9 gives 0xB9. An unchecked 16 would go unnoticed in
        // this byte, as 0xB0 | 16 is again 0xB0 and would address channel 0; 127 would turn it
        // into 0xFF.
        EXPECT_EQ (output->writes[0][0], 0xB0 | c.expectedChannel);
    }
}

// The header is that of a valid message and only command and length differ from a dump or a
// channel reply. It must leave no trace: no report, no write, and the channel still at its
// starting value.
TEST_F (SynthInput, IgnoresNineteenByteNumberMessages)
{
    Bytes numberMessage = { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, 0x0A, 0x00, 0x00,
                            0x00, 0x01, 0x02, 0x01, 0x02, 0x03, 0x04, 0x05, 0xF7 };
    deliverChunked (numberMessage, 12);
    EXPECT_TRUE (messages.empty());
    EXPECT_TRUE (names.empty());
    EXPECT_TRUE (output->writes.empty());
    EXPECT_EQ (BaseDeviceTestAccess::midiChannel (device), 0);
}

TEST_F (SynthInput, SurvivesRandomBytesAndParsesTheNextGoodDump)
{
    // A fixed seed makes a failure repeatable with the same standard library. Another library may
    // draw different bytes, because the standard fixes the output of mt19937 but not that of
    // uniform_int_distribution.
    std::mt19937 random (20260418);
    std::uniform_int_distribution<int> size (1, 12);
    std::uniform_int_distribution<int> byte (0, 255);
    // Bias towards the bytes that steer the parser so that every path is taken often.
    const std::uint8_t steering[] = { 0xF0, 0xF7, 0xB0, 0xC0, 0x90, 0xD0, 0xF8, 98, 99, 6, 38, 1 };

    for (int round = 0; round < 20000; ++round)
    {
        Bytes d (static_cast<size_t> (size (random)));
        for (auto& b : d)
        {
            const int r = byte (random);
            // A quarter of the draws, 0 to 63, pick from the steering bytes; the rest stand for
            // themselves. Values below 64 therefore appear only as 1, 6 and 38, and plain data
            // bytes are 64 to 127.
            b = r < 64 ? steering[r % std::size (steering)] : static_cast<std::uint8_t> (r);
        }
        deliver (d);
        ASSERT_LE (BaseDeviceTestAccess::sysexBufferCapacity (device), 262144u);
        ASSERT_GE (BaseDeviceTestAccess::midiChannel (device), 0);
        ASSERT_LE (BaseDeviceTestAccess::midiChannel (device), 15);
    }

    for (const auto& m : messages)
    {
        ASSERT_GE (m.channel, 1);
        ASSERT_LE (m.channel, 16);
        ASSERT_GE (m.value, 0);
        ASSERT_LE (m.value, m.maxValue);
    }
    // Random bytes may well look like patch changes, so requests are allowed here; any other write
    // is a failure.
    for (const auto& write : output->writes)
        ASSERT_EQ (write, currentPatchRequest());

    clearResults();
    // The noise may have left a half-read message or an open SysEx behind. The F0 of this dump has
    // to end either one.
    deliverChunked (makePatchDump ("Still Here"), 12);
    expectOneCompleteDump ("Still Here");
}
//==================================================================================================
// What the synthesizer sends for its panel, as one stream: a controller, a 7-bit NRPN on 38 alone,
// a tweak selector and the tempo as 6 then 38, a note, channel pressure and a flag of NRPN 122.
const Bytes panelStream = { 176, 74, 33,                              // "Filter1 Frequency"
                            176, 99, 0,   176,  98, 2,   176, 38, 45, // "FiltEnv Decay"
                            176, 99, 4,   176,  98, 2,   176, 6,  0,
                            176, 38, 20, // "Tweak Select3"
                            176, 99, 2,   176,  98, 63,  176, 6,  1,
                            176, 38, 72,                              // tempo 200
                            144, 60, 100, 0xD0, 90,                   // note, pressure
                            176, 99, 0,   176,  98, 122, 176, 38, 15, // "Lfo1 KeySync"
                            176, 24, 77 };                            // "Osc1 Density"

// One entry per report, in stream order. The selector 4, 2 gives 1000 + 514 = 1514 with value 0 *
// 128 + 20, and the tempo 1 * 128 + 72 = 200 at number 1319. The note makes two entries, the
// pressure one.
const std::vector<Message> panelMessages = {
    { 1, 74, 33, 127 },      { 1, 1002, 45, 127 }, { 1, 1514, 20, 16383 },
    { 1, 1319, 200, 16383 }, { 1, 6, 60, 127 },    { 1, 7, 100, 127 },
    { 1, 2, 90, 127 },       { 1, 1122, 15, 127 }, { 1, 24, 77, 127 },
};

class SynthInputInDeliveries : public SynthInput, public ::testing::WithParamInterface<int>
{
};

// The 53 bytes are cut at every size from 1 to 12, so cuts fall inside messages, between the
// selects and their data entry, and between a 6 and its 38. The result must be the same each time.
TEST_P (SynthInputInDeliveries, LosesAndMisattributesNothingAtADeliveryBoundary)
{
    deliverChunked (panelStream, static_cast<size_t> (GetParam()));

    ASSERT_EQ (messages.size(), panelMessages.size());
    for (size_t i = 0; i < messages.size(); ++i)
        EXPECT_EQ (messages[i], panelMessages[i])
            << describe (messages[i]) << " != " << describe (panelMessages[i]);
    // None of the 98s in the stream has the value 1, so the 38s that follow must not be taken for
    // a patch change.
    EXPECT_TRUE (output->writes.empty());
    EXPECT_EQ (BaseDeviceTestAccess::unreadRingBytes (device), 0);
}

INSTANTIATE_TEST_SUITE_P (DeliverySizes, SynthInputInDeliveries, ::testing::Range (1, 13));

//==================================================================================================
/** The synth link with its clock held still, answering nothing unless the test delivers a dump. */
class PatchRequests : public SynthInput
{
protected:
    void deliverDump (const std::string& name) { deliverChunked (makePatchDump (name), 12); }

    // Makes the device look at its waiting request at the current test time. Tests move the clock
    // first and call this afterwards, since an advance alone is not expected to send anything.
    void tick() { BaseDeviceTestAccess::checkPatchRequest (device); }

    TestClock clock;
};

TEST_F (PatchRequests, KeepsAtMostOneRequestWaitingAndAsksOnceMoreAfterItsDump)
{
    deliver ({ 0xC0, 5 });
    EXPECT_EQ (requestsSent(), 1);
    EXPECT_TRUE (BaseDeviceTestAccess::isWaitingForPatch (device));

    // A sweep of "FiltEnv Attack" (NRPN 1) looks like the answer to a patch step at every move.
    for (int v = 0; v < 128; ++v)
        deliverAll ({ { 176, 99, 0 }, { 176, 98, 1 }, { 176, 38, static_cast<std::uint8_t> (v) } });
    deliver ({ 0xC0, 6 });
    EXPECT_EQ (requestsSent(), 1) << "nothing more while the dump is awaited";
    EXPECT_EQ (messages.size(), 128u) << "every move still reported";

    // A patch change inside the dump that answers cuts it short; the request still waits, and
    // its repeat brings the dump.
    const auto dump = makePatchDump ("Answer");
    // Only the first 12 bytes arrive before the program change breaks off the SysEx, so this is no
    // answer and the device must go on waiting.
    deliver (Bytes (dump.begin(), dump.begin() + 12));
    deliver ({ 0xC0, 9 });
    EXPECT_EQ (requestsSent(), 1);
    EXPECT_TRUE (names.empty());

    output->writes.clear();
    deliverDump ("Answer");
    EXPECT_EQ (names.size(), 1u);
    // The 128 moves and the program changes 6 and 9 are merged into a single follow-up request. It
    // is needed because the dump just received may have been sent before the last of those
    // changes.
    EXPECT_EQ (requestsSent(), 1) << "the changes seen meanwhile bring one more request";

    output->writes.clear();
    deliverDump ("Fresh");
    EXPECT_EQ (requestsSent(), 0);
    EXPECT_FALSE (BaseDeviceTestAccess::isWaitingForPatch (device));

    // Once nothing waits, a real patch change brings exactly one request again.
    deliver ({ 0xC0, 7 });
    deliver ({ 0xC0, 8 });
    // The change to 7 is asked for at once and the one to 8 is only remembered. The first dump
    // below brings the second request; the next one finds nothing remembered, so the count stays
    // at 2.
    EXPECT_EQ (requestsSent(), 1);
    deliverDump ("Eighth");
    EXPECT_EQ (requestsSent(), 2);
    deliverDump ("Eighth");
    EXPECT_EQ (requestsSent(), 2);
}

TEST_F (PatchRequests, ADumpNotToBeAppliedDoesNotAnswerARequest)
{
    deliver ({ 0xC0, 5 });
    // The second change is there to tell the cases apart: if the hidden dump counted as an answer,
    // this change would bring a second request at once.
    deliver ({ 0xC0, 6 });
    deliverChunked (makePatchDump ("Hidden", 0x20), 12);
    EXPECT_TRUE (BaseDeviceTestAccess::isWaitingForPatch (device));
    EXPECT_EQ (requestsSent(), 1);
}

TEST_F (PatchRequests, RepeatsAnUnansweredRequestTwiceThenSaysTheSynthesizerDidNotAnswer)
{
    std::ostringstream captured;
    // From here until the buffer is put back, std::cerr writes into a local stream. The checks in
    // between are EXPECTs, which do not return early, so the restoring line is always reached
    // before that stream is destroyed.
    auto* previous = std::cerr.rdbuf (captured.rdbuf());

    device.requestCurrentPatch();
    EXPECT_EQ (requestsSent(), 1);

    // Each wait is 2000 ms from the last sending, and the pairs 1999 and 1 pin that edge. In total
    // time the request goes out at 0, 2000 and 4000; at 5999 the device still waits, at 6000 it
    // gives up, and 10000 ms more change nothing.
    const struct
    {
        int advanceMs;
        int expectedRequests;
        bool waiting;
    } steps[] = {
        { 1999, 1, true }, { 1, 2, true },  { 1000, 2, true },   { 1000, 3, true },
        { 1999, 3, true }, { 1, 3, false }, { 10000, 3, false },
    };
    for (const auto& step : steps)
    {
        clock.advance (step.advanceMs);
        tick();
        EXPECT_EQ (requestsSent(), step.expectedRequests);
        EXPECT_EQ (BaseDeviceTestAccess::isWaitingForPatch (device), step.waiting);
    }

    std::cerr.rdbuf (previous);
    EXPECT_EQ (juce::String (captured.str()).trim(),
               "The synthesizer did not answer the request for the current patch (sent 3 times)");

    // A dump that comes late is still applied, and asks for nothing.
    output->writes.clear();
    deliverDump ("Late");
    expectOneCompleteDump ("Late");
    EXPECT_TRUE (output->writes.empty());
}

TEST_F (PatchRequests, StopsRepeatingOnceTheDumpArrives)
{
    deliver ({ 0xC0, 5 });
    clock.advance (2000);
    tick();
    EXPECT_EQ (requestsSent(), 2) << "the reply was lost";

    deliverDump ("Second Try");
    expectOneCompleteDump ("Second Try");
    // Five more periods would be enough for the third sending and the message on giving up if the
    // request were still open.
    for (int i = 0; i < 5; ++i)
    {
        clock.advance (2000);
        tick();
    }
    EXPECT_EQ (requestsSent(), 2);
    EXPECT_FALSE (BaseDeviceTestAccess::isWaitingForPatch (device));
}

// Without an output nothing can be sent, so no dump can answer. A device that marked itself as
// waiting here would hold back later requests for nothing.
TEST_F (PatchRequests, WaitsForNothingWithoutAnOutput)
{
    BaseDevice unlinked;
    unlinked.requestCurrentPatch();
    EXPECT_FALSE (BaseDeviceTestAccess::isWaitingForPatch (unlinked));
}

//==================================================================================================
TEST_F (SynthInput, EndsAnUnfinishedSysexAtAnyStatusByteButARealTimeOne)
{
    const auto dump = makePatchDump ("Cut Short");
    const Bytes started (dump.begin(), dump.begin() + 200);

    struct Case
    {
        const char* what;
        Bytes after;
        std::vector<Message> expected;
        int expectedRequests;
    };
    // In each row the first status byte must both end the dump and be read itself. The two data
    // bytes of 0xF2 belong to it and are dropped, so only the controller after them is reported.
    // In the last row the first F7 closes the cut dump, which is too short to be applied, and the
    // second has nothing to close.
    const Case cases[] = {
        { "a program change", { 0xC2, 5 }, {}, 1 },
        { "a controller", { 0xB0, 1, 64 }, { { 1, 1, 64, 127 } }, 0 },
        { "a note", { 0x90, 60, 1 }, { { 1, 6, 60, 127 }, { 1, 7, 1, 127 } }, 0 },
        { "a system common message", { 0xF2, 1, 2, 0xB0, 1, 3 }, { { 1, 1, 3, 127 } }, 0 },
        { "an F7 that follows nothing is ignored",
          { 0xF7, 0xF7, 0xB0, 1, 4 },
          { { 1, 1, 4, 127 } },
          0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BaseDevice fresh;
        auto* recorder = new RecordingOutput();
        BaseDeviceTestAccess::useOutput (fresh, recorder);
        std::vector<Message> got;
        int dumps = 0;
        fresh.onParameterChange = [&got] (Message m) { got.push_back (m); };
        fresh.onPatchName = [&dumps] (juce::String) { ++dumps; };

        // The 200 bytes of the cut dump end 8 bytes into a delivery, so the status byte that ends
        // it shares that delivery with dump bytes.
        for (const auto& d : chunked (concat ({ started, c.after }), 12))
            fresh.handleMidiInput (d.data(), static_cast<int> (d.size()));
        EXPECT_EQ (got, c.expected);
        EXPECT_EQ (static_cast<int> (recorder->writes.size()), c.expectedRequests);

        // What follows is read as it comes: the next dump is applied once.
        for (const auto& d : chunked (dump, 12))
            fresh.handleMidiInput (d.data(), static_cast<int> (d.size()));
        // A count of 1 covers both halves: the cut dump was never applied, and the complete one
        // was not lost or applied twice.
        EXPECT_EQ (dumps, 1);
        EXPECT_EQ (BaseDeviceTestAccess::sysexBufferCapacity (fresh) <= 262144u, true);
    }
}

TEST_F (SynthInput, StopsSkippingAnOverlongSysexAtAProgramChange)
{
    Bytes huge (263000, 0x22);
    huge.front() = 0xF0;
    deliverChunked (huge, 12);
    // The device is skipping by now, being past 262144 bytes. The status byte must end the
    // skipping without being swallowed, or the program change would be lost and no request sent.
    deliver ({ 0xC0, 9 });
    EXPECT_EQ (requestsSent(), 1);
}
} // namespace
} // namespace tarvell::test
