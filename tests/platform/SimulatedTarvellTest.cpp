/*
 * Tests the simulated synthesizer from the host's side, through the same filter, pins and
 * overlapped reads that a real client would use. A message written to the render pin reaches the
 * synthesizer, and its answer comes back as events on the capture pin, while the tests also read
 * its program memory directly to compare. One fixture plugs the synthesizer in by code, the other
 * describes it in the registry store and lets the machine build it. The table tests at the middle
 * use the synthesizer alone, without a machine. Both fixtures close their pins before the filter
 * and the filter before the machine is reset.
 */
#include "MachineTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace tarvell;
using namespace tarvell::test;
using sim::SimulatedMachine;
using sim::SimulatedTarvell;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
// Builds the 14-byte request whose command sits at index 7. The tests use 0x40, answered by a
// patch dump, and 0x60, answered by a 15-byte channel reply.
Bytes request (std::uint8_t command)
{
    return {
        0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, command, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF7
    };
}

/** A synthesizer behind a filter, with the host's pins open. */
class Synth : public MachineTest
{
protected:
    // The filter must be plugged in before KsFilter can open its path. Pin 2 carries the
    // synthesizer's output to the host and pin 0 the host's messages to it; both are set running
    // before a test sends anything.
    void SetUp() override
    {
        MachineTest::SetUp();
        synth = std::make_shared<SimulatedTarvell>();
        plugInSynth (synth);
        filter = std::make_unique<KsFilter> (synthPath);
        filter->createPin (2, filter->firstRange (2), capture);
        filter->createPin (0, filter->firstRange (0), render);
        run (capture);
        run (render);
    }

    void TearDown() override
    {
        CloseHandle (capture);
        CloseHandle (render);
        filter.reset();
        MachineTest::TearDown();
    }

    // A failed write marks the test as failed but leaves just this helper, as an ASSERT does, so
    // the calling test carries on.
    void send (const Bytes& bytes) { ASSERT_EQ (write (render, bytes), ERROR_SUCCESS); }

    /** The synthesizer's output, event by event, until `count` bytes came. */
    Bytes receive (std::size_t count, std::vector<std::size_t>* sizes = nullptr)
    {
        Bytes bytes;
        // One read is issued again and again, so one event is taken at a time and in order. A wait
        // that doesn't succeed ends the loop, and the caller gets fewer bytes than it asked for.
        Read read (capture);
        while (bytes.size() < count && read.issue() == ERROR_IO_PENDING
               && read.wait() == ERROR_SUCCESS)
        {
            // Events are appended whole, so the result can be longer than count when the last
            // event carries more than was missing.
            const auto event = read.event();
            if (sizes != nullptr)
                sizes->push_back (event.size());
            bytes.insert (bytes.end(), event.begin(), event.end());
        }
        return bytes;
    }

    /** Sends a request and returns everything the synthesizer sends before a marker reply. */
    Bytes exchange (const Bytes& message)
    {
        send (message);
        send (request (0x60)); // the channel reply marks the end of the answer
        Bytes bytes;
        // The marker is recognized by its first 8 bytes at 15 from the end; the remaining 7 hold
        // the channel and are not compared. An answer of unknown length, even an empty one, can
        // thus be collected without waiting for a time-out.
        while (bytes.size() < 15
               || !std::equal (bytes.end() - 15, bytes.end() - 7,
                               Bytes ({ 0xF0, 0, 0x20, 0x29, 3, 1, 0x7F, 0x20 }).begin()))
        {
            const auto more = receive (1);
            // Nothing more came, so the marker won't either; without this the loop would never
            // end.
            if (more.empty())
                break;
            bytes.insert (bytes.end(), more.begin(), more.end());
        }
        // Takes the marker off again: a patch step yields 2 + 526 + 15 = 543 bytes, of which 528
        // are returned.
        bytes.resize (bytes.size() >= 15 ? bytes.size() - 15 : 0);
        return bytes;
    }

    // Shared with the machine, so a test can change settings and read program memory while the
    // filter is in use.
    std::shared_ptr<SimulatedTarvell> synth;
    std::unique_ptr<KsFilter> filter;
    HANDLE capture = INVALID_HANDLE_VALUE;
    HANDLE render = INVALID_HANDLE_VALUE;
};
} // namespace

TEST_F (Synth, SendsTheCurrentPatchAsA526ByteDumpLaidOutByProgramOffset)
{
    std::vector<std::size_t> sizes;
    send (request (0x40));
    const auto dump = receive (526, &sizes);
    ASSERT_EQ (dump.size(), 526u);
    for (auto size : sizes)
        EXPECT_LE (size, 12u);

    EXPECT_THAT (Bytes (dump.begin(), dump.begin() + 6),
                 ElementsAre (0xF0, 0x00, 0x20, 0x29, 0x03, 0x01));
    EXPECT_LE (dump[7] & 0x7F, 1);
    EXPECT_EQ (dump[8] & 0x22, 0) << "a dump, to be applied";
    // The name takes 13 bytes from index 15, exactly filled by "Simulated 001".
    EXPECT_EQ (std::string (dump.begin() + 15, dump.begin() + 28), "Simulated 001");
    EXPECT_EQ (dump[28], 0) << "a zero ends a shorter name";
    EXPECT_EQ (dump[525], 0xF7);
    // Program offset 21 lies at index 34 of the dump, so offset 23 is found at 34 + 23 - 21 = 36.
    for (int offset = SimulatedTarvell::firstProgramOffset;
         offset <= SimulatedTarvell::lastProgramOffset; ++offset)
        ASSERT_EQ (dump[static_cast<std::size_t> (34 + offset - 21)], synth->programByte (offset))
            << offset;

    // Values sit inside their parameter's window: "Pre-Glide" (offset 23) is sent from 52.
    EXPECT_GE (synth->programByte (23), 52);
    EXPECT_LE (synth->programByte (23), 76);
}

TEST_F (Synth, AppliesEveryControlChangeAndNrpnByTheParameterTable)
{
    // The rows share one synthesizer and run in order, and some build on earlier ones. Insert 2
    // leaves 0x40 at offset 426, and the next row sets Mode 3 beside it, so the mask 0x63 must
    // show 0x43. In the messages, controllers 99 and 98 choose the parameter and 38 carries the
    // value, after 6 where the value has 14 bits. Switches use neighboring values for on and off,
    // such as 15 and 14 for KeySync.
    const struct
    {
        const char* what;
        Bytes messages;
        int offset;
        int mask;
        int expected;
    } cases[] = {
        { "Portamento Rate, CC 5", { 0xB0, 5, 77 }, 22, 0x7F, 77 },
        { "Pre-Glide keeps its MIDI value", { 0xB0, 9, 60 }, 23, 0x7F, 60 },
        { "Lfo1 OneShot on: NRPN 122, 13",
          { 0xB0, 99, 0, 0xB0, 98, 122, 0xB0, 38, 13 },
          194,
          0x01,
          0x01 },
        { "Lfo1 KeySync on: NRPN 122, 15",
          { 0xB0, 99, 0, 0xB0, 98, 122, 0xB0, 38, 15 },
          194,
          0x02,
          0x02 },
        { "Lfo1 KeySync off: NRPN 122, 14",
          { 0xB0, 99, 0, 0xB0, 98, 122, 0xB0, 38, 14 },
          194,
          0x02,
          0x00 },
        { "Arpeggiator Tempo 120, 14-bit",
          { 0xB0, 99, 2, 0xB0, 98, 63, 0xB0, 6, 0, 0xB0, 38, 120 },
          434,
          0x7F,
          120 },
        { "Arpeggiator Length 6 is stored as 5",
          { 0xB0, 99, 60, 0xB0, 98, 40, 0xB0, 38, 6 },
          312,
          0x0E,
          5 << 1 },
        { "VocalTune Insert 2 in bits 5 and 6",
          { 0xB0, 99, 0, 0xB0, 98, 123, 0xB0, 38, 22 },
          426,
          0x60,
          2 << 5 },
        { "VocalTune Mode 3 in bits 0 and 1",
          { 0xB0, 99, 0, 0xB0, 98, 123, 0xB0, 38, 19 },
          426,
          0x63,
          (2 << 5) | 3 },
        { "running status", { 0xB0, 5, 10, 5, 11 }, 22, 0x7F, 11 },
        { "a value outside every window changes nothing",
          { 0xB0, 5, 33, 0xB0, 99, 0, 0xB0, 98, 122, 0xB0, 38, 120 },
          22,
          0x7F,
          33 },
        { "another channel changes nothing", { 0xB0, 5, 34, 0xB3, 5, 99 }, 22, 0x7F, 34 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Emptied for each row, so the size awaited below counts this row's bytes alone.
        synth->clearReceived();
        send (c.messages);
        // Waits until the whole message has arrived before program memory is read; otherwise the
        // old value might still be there.
        ASSERT_TRUE (synth->waitForReceived ([&] (const Bytes& b)
                                             { return b.size() == c.messages.size(); },
                                             std::chrono::milliseconds (ioTimeoutMs)));
        // The mask leaves out neighbors that share the byte: Length 6, stored as 5 in bits 1 to 3,
        // reads as 10 under 0x0E.
        EXPECT_EQ (synth->programByte (c.offset) & c.mask, c.expected);
    }
    EXPECT_EQ (synth->received(), (Bytes{ 0xB0, 5, 34, 0xB3, 5, 99 }))
        << "every byte received is recorded";
}

TEST_F (Synth, AnswersTheChannelRequestAndPatchStepsWithAProgramChangeAndTheNewDump)
{
    // Channels count from zero here, so 4 appears as the low digit of the status bytes 0xB4 and
    // 0xC4 below.
    synth->setChannel (4);
    send (request (0x60));
    const auto reply = receive (15);
    ASSERT_EQ (reply.size(), 15u);
    EXPECT_EQ (reply[7], 0x20);
    // The channel is the last data byte before the end of the message.
    EXPECT_EQ (reply[13], 4);
    EXPECT_EQ (reply[14], 0xF7);

    // Up: NRPN 63:0 with data entry 2, as one write on the synthesizer's channel.
    const auto up = exchange ({ 0xB4, 0x63, 0x3F, 0xB4, 0x62, 0x00, 0xB4, 0x06, 0x02 });
    // A two-byte program change comes first, which shifts indexes in the dump by 2.
    ASSERT_EQ (up.size(), 2u + 526u);
    EXPECT_THAT (Bytes (up.begin(), up.begin() + 2), ElementsAre (0xC4, 1));
    EXPECT_EQ (std::string (up.begin() + 2 + 15, up.begin() + 2 + 28), "Simulated 002");
    EXPECT_EQ (synth->program(), 1);

    const auto down = exchange ({ 0xB4, 0x63, 0x3F, 0xB4, 0x62, 0x00, 0xB4, 0x06, 0x00 });
    ASSERT_EQ (down.size(), 2u + 526u);
    EXPECT_THAT (Bytes (down.begin(), down.begin() + 2), ElementsAre (0xC4, 0));
    // After the step down, the dump sent must match what the synthesizer now holds, byte for byte.
    EXPECT_EQ (Bytes (down.begin() + 2, down.end()), synth->patchDump());

    EXPECT_THAT (exchange ({ 0xB0, 0x63, 0x3F, 0xB0, 0x62, 0x00, 0xB0, 0x06, 0x02 }),
                 ::testing::IsEmpty())
        << "a step on another channel is not for this synthesizer";
}

TEST_F (Synth, ReportsPanelMovesAsControllerMessagesAsTheSynthesizerSendsThem)
{
    // Collects event sizes over the four moves that follow: 1 + 3 + 4 + 4 = 12 events, each
    // expected to hold 3 bytes.
    std::vector<std::size_t> sizes;
    ASSERT_TRUE (synth->movePanelControl ("Portamento Rate", 64));
    EXPECT_THAT (receive (3, &sizes), ElementsAre (0xB0, 5, 64));
    // The switch position 1 goes out as the value 13, the same one that sets this bit when the
    // host sends it.
    ASSERT_TRUE (synth->movePanelControl ("Lfo1 OneShot", 1));
    EXPECT_THAT (receive (9, &sizes), ElementsAre (0xB0, 99, 0, 0xB0, 98, 122, 0xB0, 38, 13))
        << "a 7-bit value on controller 38 alone";
    // A move on the panel changes the stored program too, not just the output.
    EXPECT_EQ (synth->programByte (194) & 1, 1);
    ASSERT_TRUE (synth->movePanelControl ("Tweak Select3", 20));
    EXPECT_THAT (receive (12, &sizes),
                 ElementsAre (0xB0, 99, 4, 0xB0, 98, 2, 0xB0, 6, 0, 0xB0, 38, 20))
        << "a tweak selector as 6 and then 38";
    EXPECT_EQ (synth->programByte (501), 20);
    ASSERT_TRUE (synth->movePanelControl ("Arpeggiator Tempo", 120));
    EXPECT_THAT (receive (12, &sizes),
                 ElementsAre (0xB0, 99, 2, 0xB0, 98, 63, 0xB0, 6, 0, 0xB0, 38, 120));
    EXPECT_FALSE (synth->movePanelControl ("No Such Parameter", 1));
    EXPECT_THAT (sizes, ::testing::Each (3u)) << "one short message per event";
}

TEST_F (Synth, CutsOrPacksItsEventsInTheFaultModes)
{
    const std::vector<std::pair<std::string, int>> moves = { { "Portamento Rate", 10 },
                                                             { "FiltEnv Attack", 33 },
                                                             { "Osc1 Density", 77 } };
    // Three moves make five messages of three bytes, 15 bytes in all: one controller message,
    // three for the NRPN and one more controller message. The framing changes where events end,
    // never the bytes or their order.
    const Bytes stream = { 0xB0, 5, 10, 0xB0, 99, 0, 0xB0, 98, 1, 0xB0, 38, 33, 0xB0, 24, 77 };
    const struct
    {
        const char* what;
        SimulatedTarvell::Framing framing;
        int eventBytes;
        // With two-byte cuts each message splits into 2 and 1, so no event spans two messages.
        // Packing ignores message ends: 15 bytes give 12 + 3, or 4 + 4 + 4 + 3.
        std::vector<std::size_t> sizes;
    } cases[] = {
        { "whole", SimulatedTarvell::Framing::wholeMessages, 1, { 3, 3, 3, 3, 3 } },
        { "cut after one byte", SimulatedTarvell::Framing::cutMessages, 1,
          std::vector<std::size_t> (15, 1) },
        { "cut after two bytes",
          SimulatedTarvell::Framing::cutMessages,
          2,
          { 2, 1, 2, 1, 2, 1, 2, 1, 2, 1 } },
        { "packed, twelve", SimulatedTarvell::Framing::packedMessages, 12, { 12, 3 } },
        { "packed, four", SimulatedTarvell::Framing::packedMessages, 4, { 4, 4, 4, 3 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        synth->setFraming (c.framing);
        synth->setMaxEventBytes (c.eventBytes);
        // The moves are made in one call so that packing has the whole stream to combine.
        ASSERT_EQ (synth->movePanelControls (moves), 3);
        std::vector<std::size_t> sizes;
        EXPECT_EQ (receive (stream.size(), &sizes), stream);
        EXPECT_EQ (sizes, c.sizes);
    }
    EXPECT_EQ (synth->programByte (117), 33);
    // An unknown name is left out of the count, and the moves beside it still take place.
    EXPECT_EQ (synth->movePanelControls ({ { "Nothing", 1 }, { "Portamento Rate", 11 } }), 1);
    EXPECT_THAT (receive (3), ElementsAre (0xB0, 5, 11));

    // Packed, an answer runs together too: the program change and the dump of a patch step.
    synth->setFraming (SimulatedTarvell::Framing::packedMessages);
    synth->setMaxEventBytes (12);
    std::vector<std::size_t> sizes;
    send ({ 0xB0, 0x63, 0x3F, 0xB0, 0x62, 0x00, 0xB0, 0x06, 0x02 });
    const auto answer = receive (528, &sizes);
    ASSERT_EQ (answer.size(), 528u);
    // The two bytes of the program change share their event with the start of the dump.
    EXPECT_THAT (Bytes (answer.begin(), answer.begin() + 3), ElementsAre (0xC0, 1, 0xF0));
    EXPECT_EQ (sizes.front(), 12u);
}

TEST_F (Synth, InjectsFaultsOnRequest)
{
    // One reply is dropped, the dump. The marker request that exchange sends next is answered as
    // usual, so the result is empty without a time-out.
    synth->dropReplies (1);
    EXPECT_THAT (exchange (request (0x40)), ::testing::IsEmpty())
        << "the dropped request gets nothing";

    // The length given doesn't include the closing 0xF7: 300 bytes of the dump and the end byte
    // make 301.
    synth->truncateNextDump (300);
    auto cut = exchange (request (0x40));
    ASSERT_EQ (cut.size(), 301u);
    EXPECT_EQ (cut.back(), 0xF7);

    // With false no end byte follows, so the marker reply starts right after byte 100 and exchange
    // still finds it.
    synth->truncateNextDump (100, false);
    cut = exchange (request (0x40));
    EXPECT_EQ (cut.size(), 100u);
    EXPECT_NE (cut.back(), 0xF7);

    synth->sendGarbage ({ 0x12, 0xF7, 0xF4 });
    EXPECT_THAT (receive (3), ElementsAre (0x12, 0xF7, 0xF4));

    synth->sendOversizeSysex (300000);
    const auto oversize = receive (300000);
    ASSERT_EQ (oversize.size(), 300000u);
    EXPECT_EQ (oversize.front(), 0xF0);
    EXPECT_EQ (oversize.back(), 0xF7);

    // The 15-byte channel reply is split into five events of three.
    synth->setMaxEventBytes (3);
    std::vector<std::size_t> sizes;
    send (request (0x60));
    EXPECT_EQ (receive (15, &sizes).size(), 15u);
    EXPECT_THAT (sizes, ElementsAre (3u, 3u, 3u, 3u, 3u)) << "small events on request";
}

TEST_F (Synth, PacedAtDinSpeedTheDumpStillArrivesWhole)
{
    // At MIDI's 31250 bits per second a byte takes 10 bits or 320 microseconds, so the 526 bytes
    // need about 168 ms.
    synth->setDinPacing (true);
    send (request (0x40));
    EXPECT_EQ (receive (526), synth->patchDump());
}

TEST_F (Synth, SpendsNoCableTimeOnWhatItSendsWhileUnplugged)
{
    synth->setDinPacing (true);
    send (request (0x60));
    ASSERT_EQ (receive (15).size(), 15u);
    // Taken after the whole reply has come, so its bytes are already in the baseline.
    const auto paced = synth->lastPacedByteAt();

    // About 22 s of cable time, were it sent.
    SimulatedMachine::unplug (SimulatedMachine::presentFilters().at (0));
    synth->sendOversizeSysex (70000);
    synth->sendMessage ({ 0xB0, 1, 64 });
    // The time stays put if neither message was charged to the cable. A sender that charged them
    // would hold back what it sends after the filter returns.
    EXPECT_EQ (synth->lastPacedByteAt(), paced);
}

TEST_F (Synth, SurvivesMalformedInputAndStillAnswers)
{
    const Bytes malformed[] = {
        { 0x05, 0x40, 0x7F },                                     // data bytes without status
        { 0xF7, 0xF7 },                                           // ends without starts
        { 0xF0, 0x00, 0x20, 0xB0, 0x01 },                         // a status byte inside SysEx
        { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, 0x40, 0xF7 }, // a short request
        { 0xB0 },                                                 // a status alone
        { 0xFE, 0xF8 },                                           // real-time bytes
    };
    // Sent back to back on purpose, so leftover parser state from one message, such as the lone
    // status byte, meets the next.
    for (const auto& bytes : malformed)
        send (bytes);
    Bytes huge (20000, 0x11);
    huge.front() = 0xF0;
    huge.back() = 0xF7;
    // The oversized message goes in 32 writes, 31 of 640 bytes and a last one of 160. The minimum
    // keeps that last slice inside the vector.
    for (std::size_t i = 0; i < huge.size(); i += 640)
        send (Bytes (huge.begin() + static_cast<long> (i),
                     huge.begin() + static_cast<long> (std::min (huge.size(), i + 640))));

    // None of it was answered; the next real request is.
    const auto answer = exchange (request (0x40));
    EXPECT_EQ (answer, synth->patchDump());
}

TEST (SimulatedTarvellTable, ReadsOnlyWellFormedRowsOfATableAndWorksWithoutOne)
{
    const auto path = std::filesystem::path (::testing::TempDir()) / "table.xml";
    std::ofstream (path)
        << "<parameters>\n"
           "<parameter name=\"Good\" type=\"int\" min=\"0\" max=\"127\" cc=\"5\" midiStart=\"0\" "
           "midiRange=\"127\" progOffset=\"22\" progStart=\"0\" progRange=\"127\" />\n"
           "<parameter name=\"No cc\" midiStart=\"0\" midiRange=\"1\" />\n"
           "<parameter name=\"Bad number\" cc=\"x\" midiStart=\"0\" midiRange=\"1\" />\n"
           "<parameter name=\"Huge\" cc=\"99999999999\" midiStart=\"0\" midiRange=\"1\" />\n"
           "<parameter name=\"Beyond the dump\" cc=\"6\" midiStart=\"0\" midiRange=\"1\" "
           "progOffset=\"666\" />\n"
           "<parameter name=\"Unquoted\" cc=7 midiStart=\"0\" midiRange=\"1\" />\n"
           "<parameter name=\"Cut";
    SimulatedTarvell synth (path.string());
    EXPECT_EQ (synth.parameterCount(), 2);
    // Bytes are handed in directly, without filter or pins. Controller 5 belongs to the
    // well-formed row, while controller 6 belongs to one whose offset 666 lies past the end of the
    // dump.
    synth.receive ({ 0xB0, 5, 99, 0xB0, 6, 1 });
    EXPECT_EQ (synth.programByte (22), 99);

    SimulatedTarvell withoutTable (
        (std::filesystem::path (::testing::TempDir()) / "missing.xml").string());
    EXPECT_EQ (withoutTable.parameterCount(), 0);
    // The dump keeps its full size even when no parameter is defined.
    EXPECT_EQ (withoutTable.patchDump().size(), 526u);
    // 20 and 512 lie just outside the program's range; -1 can't be mistaken for a stored byte.
    EXPECT_EQ (withoutTable.programByte (20), -1);
    EXPECT_EQ (withoutTable.programByte (512), -1);
}

TEST (SimulatedTarvellTable, RefusesWhatIsNoTableInOneLineAndStillAnswers)
{
    const auto folder = std::filesystem::path (::testing::TempDir()) / "refused-tables";
    // Removes what an earlier run left behind, since mkfifo fails when its path already exists.
    std::filesystem::remove_all (folder);
    std::filesystem::create_directories (folder);
    const auto write = [&] (const char* name, const std::string& bytes)
    {
        const auto path = (folder / name).string();
        std::ofstream (path, std::ios::binary) << bytes;
        return path;
    };
    std::string randomBytes (4096, 0);
    // The seed is fixed, so the random table is the same on each run.
    std::uint32_t seed = 777;
    for (auto& byte : randomBytes)
        byte = static_cast<char> ((seed = seed * 1103515245u + 12345u) >> 24);
    const auto huge = write ("huge.xml", "<parameters>\n");
    // One byte over the limit: 4 * 1048576 + 1 = 4194305. The file is extended without writing the
    // data from memory.
    std::filesystem::resize_file (huge, (4u << 20) + 1);
    const auto pipe = (folder / "pipe.xml").string();
    ASSERT_EQ (mkfifo (pipe.c_str(), 0600), 0);

    // The first two paths would trap a plain reader, as /dev/zero has no end and a pipe without a
    // writer blocks on opening. The kind of file has to be settled before its contents are read.
    const struct
    {
        std::string path;
        const char* reason;
    } cases[] = {
        { "/dev/zero", "not a regular file" },
        { pipe, "not a regular file" },
        { folder.string(), "not a regular file" },
        { huge, "larger than 4 MB" },
        { write ("empty.xml", ""), "defines no parameter" },
        { write ("random.xml", randomBytes), "defines no parameter" },
        { (folder / "missing.xml").string(), "no parameter table at" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        ::testing::internal::CaptureStderr();
        // The table is read in the constructor, so its message falls between starting and ending
        // the capture.
        SimulatedTarvell synth (c.path);
        const auto output = ::testing::internal::GetCapturedStderr();
        // One line break means one line of output, whatever the reason for refusing.
        EXPECT_EQ (std::count (output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_THAT (output, ::testing::HasSubstr (c.path));
        EXPECT_THAT (output, ::testing::HasSubstr (c.reason));
        EXPECT_EQ (synth.parameterCount(), 0);
        EXPECT_EQ (synth.patchDump().size(), 526u);
    }
}

namespace
{
/** A machine described in the registry store: one Tarvell filter with the synthesizer and the
    description's own extra values. */
class DescribedSynth : public MachineTest
{
protected:
    void describe (const std::string& extraValues)
    {
        // Opening the stream truncates the file, so a second call in one test replaces the earlier
        // description. The stream closes with this statement, before the registry is read again.
        std::ofstream (storeFile)
            << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvell Simulation\\Filters\\Tarvell]\n"
               "\"InterfacePath\"=sz:\"\\\\\\\\?\\\\usb#vid_1235&pid_001e&mi_00#7&2a3e9b1&0&0000#"
               "{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\\\global\"\n"
               "\"FriendlyName\"=sz:\"Tarvell\"\n"
               "\"Synthesizer\"=dword:00000001\n"
            << extraValues;
        // The order matters: the registry must hold the new text before the reset, or the machine
        // would be set up from the old description.
        platform::reloadRegistry();
        SimulatedMachine::reset();
        ASSERT_EQ (SimulatedMachine::presentFilters().size(), 1u);
    }

    // Not part of the set-up, because the filter exists only after describe has run.
    void openPins()
    {
        filter = std::make_unique<KsFilter> (synthPath);
        filter->createPin (2, filter->firstRange (2), capture);
        filter->createPin (0, filter->firstRange (0), render);
        run (capture);
        run (render);
    }

    /** The synthesizer's output event by event until `count` bytes came or it fell silent. */
    Bytes receive (std::size_t count, std::vector<std::size_t>& sizes)
    {
        Bytes bytes;
        Read read (capture);
        while (bytes.size() < count && read.issue() == ERROR_IO_PENDING
               && read.wait() == ERROR_SUCCESS)
        {
            const auto event = read.event();
            sizes.push_back (event.size());
            bytes.insert (bytes.end(), event.begin(), event.end());
        }
        return bytes;
    }

    void TearDown() override
    {
        // Without a call to openPins there is no filter and the handles are still invalid, so
        // there is nothing to close.
        if (filter != nullptr)
        {
            CloseHandle (capture);
            CloseHandle (render);
            filter.reset();
        }
        MachineTest::TearDown();
    }

    std::unique_ptr<KsFilter> filter;
    HANDLE capture = INVALID_HANDLE_VALUE;
    HANDLE render = INVALID_HANDLE_VALUE;
};
} // namespace

TEST_F (DescribedSynth, SwitchesOnTheFaultModesThatTheDescriptionNames)
{
    // The numbers are hexadecimal: 64 cuts the dump after 100 bytes. The zero for
    // TruncatedDumpTerminated leaves the end byte off.
    describe ("\"MaxEventBytes\"=dword:00000003\n"
              "\"DropReplies\"=dword:00000001\n"
              "\"TruncateDump\"=dword:00000064\n"
              "\"TruncatedDumpTerminated\"=dword:00000000\n"
              "\"Garbage\"=hex(3):f7,45,f8\n");
    openPins();

    // What the synthesizer sent before the host read comes first; the first request gets no
    // answer, the second a dump cut after 100 bytes and never ended, the third a whole dump.
    ASSERT_EQ (write (render, request (0x40)), ERROR_SUCCESS);
    ASSERT_EQ (write (render, request (0x40)), ERROR_SUCCESS);
    ASSERT_EQ (write (render, request (0x40)), ERROR_SUCCESS);
    std::vector<std::size_t> sizes;
    // The dropped reply adds nothing to the sum: 3 bytes of garbage, 100 of the cut dump and 526
    // of the whole one make 629.
    const auto bytes = receive (3 + 100 + 526, sizes);
    ASSERT_EQ (bytes.size(), 3u + 100u + 526u);
    EXPECT_THAT (Bytes (bytes.begin(), bytes.begin() + 3), ElementsAre (0xF7, 0x45, 0xF8));
    EXPECT_EQ (bytes[3], 0xF0);
    // Index 102 is the last byte of the cut dump, and the next dump begins at 103 with no end byte
    // between them.
    EXPECT_NE (bytes[3 + 99], 0xF7);
    EXPECT_EQ (bytes[3 + 100], 0xF0);
    EXPECT_EQ (bytes.back(), 0xF7);
    for (auto size : sizes)
        EXPECT_LE (size, 3u);
}

TEST_F (DescribedSynth, HoldsItsGarbageUntilTheHostFirstWritesAndThenSendsItFirst)
{
    describe ("\"Garbage\"=hex(3):f7,45,f8\n");
    openPins();
    // This read waits before the host has written anything, so it would catch garbage that was
    // sent too soon.
    Read early (capture);
    ASSERT_EQ (early.issue(), static_cast<DWORD> (ERROR_IO_PENDING));

    // Another synthesizer's answer goes through the machine's thread after everything that was
    // due before it: once the host has it, the early read has had every chance to complete.
    const auto other = std::make_shared<SimulatedTarvell>();
    // The path must differ from synthPath, as both filters are present at once.
    const char* otherPath = "\\\\?\\usb#vid_1235&pid_001e&mi_00#7&other&0&0000#"
                            "{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global";
    plugInSynth (other, otherPath);
    {
        // The inner block ends the second filter's life before the first one is tested further;
        // its pins are closed before that.
        KsFilter otherFilter (otherPath);
        HANDLE otherCapture = INVALID_HANDLE_VALUE, otherRender = INVALID_HANDLE_VALUE;
        otherFilter.createPin (2, otherFilter.firstRange (2), otherCapture);
        otherFilter.createPin (0, otherFilter.firstRange (0), otherRender);
        run (otherCapture);
        run (otherRender);
        ASSERT_EQ (write (otherRender, request (0x60)), ERROR_SUCCESS);
        Bytes answer;
        Read read (otherCapture);
        while (answer.size() < 15 && read.issue() == ERROR_IO_PENDING
               && read.wait() == ERROR_SUCCESS)
        {
            const auto event = read.event();
            answer.insert (answer.end(), event.begin(), event.end());
        }
        EXPECT_EQ (answer.size(), 15u);
        CloseHandle (otherCapture);
        CloseHandle (otherRender);
    }
    // A wait of zero just looks: the read must still be pending.
    EXPECT_EQ (early.wait (0), static_cast<DWORD> (WAIT_TIMEOUT))
        << "bytes reached the host before it had written anything";

    // The host's first write releases the garbage, which completes the read issued at the start,
    // before the answer to this request.
    ASSERT_EQ (write (render, request (0x60)), ERROR_SUCCESS);
    ASSERT_EQ (early.wait(), ERROR_SUCCESS);
    EXPECT_THAT (early.event(), ElementsAre (0xF7, 0x45, 0xF8));
    std::vector<std::size_t> sizes;
    const auto reply = receive (15, sizes);
    ASSERT_EQ (reply.size(), 15u);
    EXPECT_EQ (reply[7], 0x20) << "the channel reply follows the garbage";
}

TEST_F (DescribedSynth, AWriteModeOfTheDescriptionHoldsForTheFilterAndAnUnknownOneIsReported)
{
    ::testing::internal::CaptureStderr();
    // The complaint is written while the description is taken in, so the capture has to start
    // before describe.
    describe ("\"WriteMode\"=sz:\"sometimes\"\n");
    EXPECT_THAT (::testing::internal::GetCapturedStderr(),
                 ::testing::HasSubstr ("unknown WriteMode \"sometimes\""));

    describe ("\"WriteMode\"=sz:\"refuse\"\n");
    openPins();
    // The failure comes back to the host from the write itself, so no reply needs to be awaited.
    EXPECT_EQ (write (render, request (0x40)), ERROR_GEN_FAILURE);
}

TEST_F (DescribedSynth, IsUnpluggedAndPluggedInAgainThroughTheControlPipe)
{
    // The machine watches the pipe from its first use on, once per process. A writer waits in
    // its open until the machine has opened the pipe.
    const auto pipe = (folder / "control").string();
    // The pipe has to exist before its name is put into the environment for the machine.
    ASSERT_EQ (mkfifo (pipe.c_str(), 0600), 0);
    setenv ("TARVELL_SIMULATION_CONTROL", pipe.c_str(), 1);
    describe ("\"DropReplies\"=dword:00000000\n");
    unsetenv ("TARVELL_SIMULATION_CONTROL");
    // Kept to compare with the device found after each replugging: it must be the same object, not
    // an equal one.
    const auto synth = SimulatedMachine::device (SimulatedMachine::presentFilters().at (0));

    // An arrival and a removal for every change, none for a command that changes nothing.
    WindowThread listener (notifyClass, nullptr, HWND_MESSAGE);
    // Registered before the first command, so the first removal is heard too.
    HDEVNOTIFY notification = registerForAudio (listener.window);
    // Each command opens the pipe, writes a line and closes it again, so the machine must keep
    // listening after a writer has gone.
    const auto command = [&] (const char* line) { std::ofstream (pipe) << line << "\n"; };

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        command ("unplug tarvell"); // key names in any letter case
        ASSERT_TRUE (waitFor ([] { return SimulatedMachine::presentFilters().empty(); }));
        // The filter is already gone, so this repeats a command without effect and must not add a
        // second removal.
        command ("unplug Tarvell");
        command ("plug Tarvell");
        ASSERT_TRUE (waitFor ([] { return SimulatedMachine::presentFilters().size() == 1; }));
        // The same synthesizer, with its patches, behind the filter again.
        EXPECT_EQ (SimulatedMachine::device (SimulatedMachine::presentFilters()[0]), synth);
    }
    // Plugging in what is present, an unknown key and an unknown command all leave the machine as
    // it is. The unplug after them marks the end: commands are read in order, so once the filter
    // is gone these three have been dealt with.
    command ("plug Tarvell");
    command ("plug Nothing");
    command ("replug Tarvell");
    command ("unplug Tarvell");
    ASSERT_TRUE (waitFor ([] { return SimulatedMachine::presentFilters().empty(); }));
    // Every change was announced before this: the loop takes them before it ends.
    listener.stop();

    const auto heard = listener.deliveries();
    std::vector<WPARAM> events;
    // The window receives other messages as well, so just the device changes are kept.
    for (const auto& d : heard)
        if (d.message == WM_DEVICECHANGE)
            events.push_back (d.wParam);
    // Three rounds of removal and arrival and the final removal make seven events; an eighth would
    // mean that a command without effect was announced.
    EXPECT_EQ (events, (std::vector<WPARAM>{ DBT_DEVICEREMOVECOMPLETE, DBT_DEVICEARRIVAL,
                                             DBT_DEVICEREMOVECOMPLETE, DBT_DEVICEARRIVAL,
                                             DBT_DEVICEREMOVECOMPLETE, DBT_DEVICEARRIVAL,
                                             DBT_DEVICEREMOVECOMPLETE }));
    UnregisterDeviceNotification (notification);
}
