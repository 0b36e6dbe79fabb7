// The input port against the simulated driver: what its reader delivers, what it refuses to
// deliver, and how it stops.

#include "PortsFixture.h"

#include "hidi/ClientInput.h"

#include <algorithm>

using namespace tarvell;
using namespace tarvell::test;
using sim::SimulatedMachine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// Feeds events into the input port from the driver's side and checks what reaches its callback.
// The fixture plugs in a RecordingDevice, opens the ports and attaches the recorder events;
// sendEvent then completes a read, and the port's reader hands the bytes to the recorder. The
// reader works on its own, so the tests wait for events or poll with eventually before they
// compare. The rest is judged from the simulated machine's call log, where a read appears as
// ERROR_IO_PENDING when it is left waiting and as ERROR_SUCCESS when it completes.
bool isRead (const sim::CallRecord& call)
{
    return call.call == "IOCTL_KS_READ_STREAM";
}

// Counts reads that were left waiting at some time, including those completed since. The count
// does not fall as reads finish, so tests ask for at least a given number.
std::size_t pendingReadsIssued()
{
    const auto calls = SimulatedMachine::calls();
    return static_cast<std::size_t> (std::count_if (calls.begin(), calls.end(),
                                                    [] (const sim::CallRecord& call) {
                                                        return isRead (call)
                                                               && call.error == ERROR_IO_PENDING;
                                                    }));
}

class InputPort : public PortsTest
{
protected:
    // The order matters: the filter must be there before the ports are opened, and the input must
    // exist before the recorder can be attached to it.
    void SetUp() override
    {
        PortsTest::SetUp();
        filter = plugInRecorder (synth);
        openPorts();
        events.attach (*input);
    }

    std::shared_ptr<RecordingDevice> synth = std::make_shared<RecordingDevice>();
    // Kept so that tests can unplug the filter or ask whether its pins are closed.
    sim::FilterId filter = 0;
    InputRecorder events;
};
} // namespace

TEST_F (InputPort, DeliversEveryEventOfOneToTwelveBytesAsItCame)
{
    std::vector<Bytes> sent;
    for (std::uint8_t size = 1; size <= 12; ++size)
    {
        // Each byte names its event and its position: the event of size 3 is 0x30, 0x31, 0x32. The
        // largest value is 12 * 16 + 11 = 0xCB, so nothing overflows a byte.
        Bytes event (size);
        for (std::uint8_t i = 0; i < size; ++i)
            event[i] = std::uint8_t (size * 16 + i);
        sent.push_back (event);
        synth->sendEvent (event);
    }
    ASSERT_TRUE (events.waitForEvents (sent.size()));
    EXPECT_EQ (events.events(), sent);
}

TEST_F (InputPort, DeliversAnEventLongerThanTheFrameInFrameSizedParts)
{
    // A frame holds 12 bytes, so 30 bytes arrive as 12, 12 and 6. Every byte equals its offset,
    // which would expose a part that was repeated or skipped.
    Bytes event (30);
    for (std::size_t i = 0; i < event.size(); ++i)
        event[i] = std::uint8_t (i);
    synth->sendEvent (event);
    ASSERT_TRUE (events.waitForEvents (3));
    const auto received = events.events();
    ASSERT_EQ (received.size(), 3u);
    EXPECT_EQ (received[0], Bytes (event.begin(), event.begin() + 12));
    EXPECT_EQ (received[1], Bytes (event.begin() + 12, event.begin() + 24));
    EXPECT_EQ (received[2], Bytes (event.begin() + 24, event.end()));
}

TEST_F (InputPort, KeepsOneReadOutstandingAtATime)
{
    for (std::uint8_t i = 0; i < 20; ++i)
        synth->sendEvent ({ 0x90, i, 0x40 });
    ASSERT_TRUE (events.waitForEvents (20));

    // Replays the log: a pending read adds one and a completed read takes one away. Pending,
    // success, pending gives 1, 0, 1 and a maximum of 1, while a second read issued before the
    // first completes would give 2.
    int outstanding = 0;
    int most = 0;
    for (const auto& call : SimulatedMachine::calls())
    {
        if (!isRead (call))
            continue;
        if (call.error == ERROR_IO_PENDING)
            most = std::max (most, ++outstanding);
        else if (call.error == ERROR_SUCCESS)
            --outstanding;
    }
    EXPECT_EQ (most, 1);
}

TEST (InputPortByteCount, DeliversNoMoreThanTheReadFilledInAndTheFrameHolds)
{
    // The result is the smallest of the byte count, the 12 bytes of the frame and the filled size
    // less the 8 bytes of the event header. For 12 bytes with 12 used that is 12 - 8 = 4. A filled
    // size below 8 must give 0, as the unsigned subtraction would otherwise wrap to a huge length.
    const struct
    {
        ULONG byteCount, dataUsed;
        std::int32_t delivered;
    } cases[] = {
        { 3, 12, 3 },            // a short message, padded to four bytes
        { 12, 20, 12 },          // a full frame
        { 13, 20, 12 },          // a count beyond the frame
        { 0xFFFFFFFFu, 20, 12 }, // a count that would wrap a signed length
        { 12, 12, 4 },           // more bytes claimed than the read filled in
        { 5, 8, 0 },             // a read that filled in only the event header
        { 5, 0, 0 },             // a read that filled in nothing
        { 0, 20, 0 },            // an empty event
        { 7, 0xFFFFFFFFu, 7 },   // a driver's filled size beyond the frame bounds nothing more
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.byteCount << " bytes, " << c.dataUsed << " used");
        EXPECT_EQ (ClientInput::receivedByteCount (c.byteCount, c.dataUsed), c.delivered);
    }
}

TEST_F (InputPort, ANullCallbackStopsDelivery)
{
    const std::uint8_t bytes[] = { 0xB0, 1, 2 };
    // Called directly on the test's thread, so the result can be compared without waiting. The
    // synthesizer sends nothing meanwhile.
    input->deliverInput (bytes, 3);
    // The context still points at the recorder; the null function alone must stop delivery.
    input->setCallback (nullptr, &events);
    input->deliverInput (bytes, 3);
    EXPECT_THAT (events.events(), ElementsAre (ElementsAre (0xB0, 1, 2)));
}

TEST_F (InputPort, AReadThatFailsDeliversNothingAndIsNotRetriedInALoop)
{
    synth->sendEvent ({ 0xC0, 5 });
    ASSERT_TRUE (events.waitForEvents (1));
    // The event completed the first read, so a second pending one shows that the reader is waiting
    // again. Unplugging earlier could fall between two reads and miss the case of a read that is
    // interrupted.
    ASSERT_TRUE (eventually ([] { return pendingReadsIssued() >= 2; }));

    // The pending read ends with an error, and the next one is refused at once.
    SimulatedMachine::unplug (filter);
    ASSERT_TRUE (eventually (
        []
        {
            const auto calls = SimulatedMachine::calls();
            return std::any_of (calls.begin(), calls.end(),
                                [] (const sim::CallRecord& call) {
                                    return call.call == "DeviceIoControl"
                                           && call.detail == "pin of a removed filter";
                                });
        }));

    // The log is copied before the port is released, so that calls made while closing are not
    // counted as retries.
    const auto calls = SimulatedMachine::calls();
    input.reset();
    EXPECT_THAT (events.events(), ElementsAre (ElementsAre (0xC0, 5)));
    EXPECT_EQ (std::count_if (calls.begin(), calls.end(),
                              [] (const sim::CallRecord& call)
                              { return call.detail == "pin of a removed filter"; }),
               1)
        << "a refused read is not issued again";
}

TEST_F (InputPort, StopsWhileItsReaderWaitsInARead)
{
    // Releasing the port before the reader has issued its read would test a different and easier
    // stop.
    ASSERT_TRUE (eventually ([] { return pendingReadsIssued() >= 1; }));
    input.reset();

    EXPECT_TRUE (pinClosed (filter, capturePin));
    const auto calls = SimulatedMachine::calls();
    // Searches from the end for the latest read. Had the driver completed it, its record would
    // show success instead of pending.
    const auto last = std::find_if (calls.rbegin(), calls.rend(), isRead);
    ASSERT_NE (last, calls.rend());
    EXPECT_EQ (last->error, ERROR_IO_PENDING) << "the read was not completed by the driver";
    EXPECT_THAT (events.events(), IsEmpty());
}

TEST_F (InputPort, SurvivesAThousandCreationsAndDeletionsWithASilentSynthesizer)
{
    // The fixture's own port goes first, so that pinClosed judges only the ports made in the loop.
    input.reset();
    for (int cycle = 0; cycle < 1000; ++cycle)
    {
        std::unique_ptr<QuorlanHiddenMIDI::Input> port (device->openInput (0));
        ASSERT_NE (port, nullptr);
        // Without this check a port that failed to start its reader would pass every cycle without
        // testing the stop.
        ASSERT_TRUE (dynamic_cast<ClientInput&> (*port).hasReader());
        port.reset();
        ASSERT_TRUE (pinClosed (filter, capturePin)) << "cycle " << cycle;
    }
    // The fixture's end checks that no thread, event, file or pin handle is left.
}

TEST_F (InputPort, WithoutACaptureSinkPinHasNoReaderAndDeletesAtOnce)
{
    auto spec = sim::FilterSpec::midi (otherSynthPath, "Tarvell");
    // Takes away the capture sink pin, the third in the list, and leaves the interface itself
    // intact.
    spec.pins.erase (spec.pins.begin() + 2);
    SimulatedMachine::plugIn (spec);

    std::unique_ptr<QuorlanHiddenMIDI::Device> other (connection->getDevice (1));
    ASSERT_NE (other, nullptr);
    std::unique_ptr<QuorlanHiddenMIDI::Input> port (other->openInput (0));
    ASSERT_NE (port, nullptr);
    EXPECT_FALSE (dynamic_cast<ClientInput&> (*port).hasReader());
    // Availability depends on whether the interface can be opened, not on whether the port has a
    // reader.
    EXPECT_TRUE (port->isAvailable());
}

TEST_F (InputPort, ReportsThePortsDeviceAndWhetherItsInterfaceCanBeOpened)
{
    EXPECT_EQ (input->getDevice(), device.get());
    EXPECT_EQ (output->getDevice(), device.get());
    EXPECT_TRUE (input->isAvailable());
    SimulatedMachine::unplug (filter);
    // The same port object changes its answer, so the interface is tried at the time of the call
    // and not remembered from opening.
    EXPECT_FALSE (input->isAvailable());
}
