// The output port against the simulated driver: chunked writes, the header every write carries,
// writes that stall or are refused, and senders on several threads.

#include "PortsFixture.h"

#include "hidi/ClientOutput.h"

#include <numeric>
#include <thread>

using namespace tarvell;
using namespace tarvell::test;
using sim::SimulatedMachine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
// Sends bytes through the output port and compares them with what a RecordingDevice receives and
// with the write requests in the call log. A send can return true before its write has completed,
// or even if it never does, so the tests wait for the recorder instead of relying on the result.
// Setting the write mode makes the simulated driver complete, stall or refuse writes, and the
// tests change it between sends. Setup clears the log after opening the ports, so the counts start
// with the test's own sends.
Bytes countingBytes (std::size_t count)
{
    Bytes bytes (count);
    // The values wrap from 255 to 0. In a send of 641 bytes the second write starts at offset 640
    // with the value 128, so a part taken from the wrong offset would show.
    std::iota (bytes.begin(), bytes.end(), std::uint8_t (0));
    return bytes;
}

std::size_t writeRequests()
{
    std::size_t count = 0;
    for (const auto& call : SimulatedMachine::calls())
        if (call.call == "IOCTL_KS_WRITE_STREAM")
            ++count;
    return count;
}

class OutputPort : public PortsTest
{
protected:
    void SetUp() override
    {
        PortsTest::SetUp();
        filter = plugInRecorder (recorder);
        openPorts();
        SimulatedMachine::clearCalls();
    }

    // For an empty vector data() may be null, so the case of 0 bytes can also pass a null pointer.
    bool send (const Bytes& bytes)
    {
        return output->send (bytes.data(), static_cast<std::int32_t> (bytes.size()));
    }

    std::shared_ptr<RecordingDevice> recorder = std::make_shared<RecordingDevice>();
    sim::FilterId filter = 0;
};
} // namespace

TEST_F (OutputPort, SplitsEverySendIntoWritesOfAtMost640Bytes)
{
    const struct
    {
        std::size_t sent;
        std::vector<std::size_t> writes;
    } cases[] = {
        { 0, {} },
        { 14, { 14 } },
        { 640, { 640 } },
        { 641, { 640, 1 } },
        { 1300, { 640, 640, 20 } },
    };

    std::size_t expectedRequests = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sent);
        // One request for each expected write and one for the marker. The five cases add up to 7
        // writes and 5 markers, 12 requests in all.
        expectedRequests += c.writes.size() + 1;
        const auto before = recorder->writes().size();
        const auto bytes = countingBytes (c.sent);
        EXPECT_TRUE (send (bytes));

        // A marker write, so that the writes of the case are known to be complete.
        ASSERT_TRUE (send ({ 0xF8 }));
        ASSERT_TRUE (recorder->waitForWrites (before + c.writes.size() + 1));
        const auto writes = recorder->writes();
        std::vector<std::size_t> sizes;
        Bytes received;
        // Stops one short of the end to leave out the marker. For 641 bytes three writes have been
        // added, and the first two, of 640 and 1 bytes, are compared.
        for (auto i = before; i + 1 < writes.size(); ++i)
        {
            sizes.push_back (writes[i].size());
            received.insert (received.end(), writes[i].begin(), writes[i].end());
        }
        EXPECT_THAT (sizes, ElementsAreArray (c.writes));
        EXPECT_EQ (received, bytes);
        EXPECT_THAT (writes.back(), ElementsAre (0xF8));
    }
    EXPECT_EQ (writeRequests(), expectedRequests) << "one request per write, none for 0 bytes";

    // Every write carries the same header: the driver takes the length from ByteCount alone.
    const auto& header = dynamic_cast<ClientOutput&> (*output).streamHeader();
    EXPECT_EQ (header.Size, 56u);
    EXPECT_EQ (header.FrameExtent, 652u);
    EXPECT_EQ (header.DataUsed, 12u);
    EXPECT_EQ (header.PresentationTime.Numerator, 1u);
    EXPECT_EQ (header.PresentationTime.Denominator, 1u);
    EXPECT_EQ (header.PresentationTime.Time, 0);
    EXPECT_EQ (header.Duration, 0);
    EXPECT_EQ (header.TypeSpecificFlags, 0u);
    EXPECT_EQ (header.OptionsFlags, 0u);
}

TEST_F (OutputPort, GivesUpAWriteThatNeverCompletesAndSendsTheNextOnes)
{
    // The mode is set before the send and restored right after it, so only this first write
    // stalls. The send itself still returns true because it does not wait for its own write.
    SimulatedMachine::setWriteMode (filter, sim::WriteMode::neverComplete);
    ASSERT_TRUE (send ({ 0x90, 60, 100 }));
    SimulatedMachine::setWriteMode (filter, sim::WriteMode::complete);

    // Waits for the stalled write up to its time limit, takes it back and writes these bytes.
    ASSERT_TRUE (send ({ 0x90, 62, 100 }));
    // A further send shows that the port has fully recovered and does not stall again.
    ASSERT_TRUE (send ({ 0x90, 64, 100 }));
    ASSERT_TRUE (recorder->waitForWrites (2));
    EXPECT_THAT (recorder->writes(),
                 ElementsAre (ElementsAre (0x90, 62, 100), ElementsAre (0x90, 64, 100)));
}

TEST_F (OutputPort, AWriteRefusedAtOnceDoesNotHoldUpTheNextOne)
{
    // Unlike a stalled write, a refused one leaves nothing pending, so the next send has nothing
    // to wait for or take back. The refusal is not reported to the sender.
    SimulatedMachine::setWriteMode (filter, sim::WriteMode::refuse);
    ASSERT_TRUE (send ({ 0xB0, 7, 1 }));
    SimulatedMachine::setWriteMode (filter, sim::WriteMode::complete);

    ASSERT_TRUE (send ({ 0xB0, 7, 2 }));
    ASSERT_TRUE (recorder->waitForWrites (1));
    EXPECT_THAT (recorder->writes(), ElementsAre (ElementsAre (0xB0, 7, 2)));
}

TEST_F (OutputPort, ReleasingThePortTakesBackAPendingWriteAndClosesThePin)
{
    SimulatedMachine::setWriteMode (filter, sim::WriteMode::neverComplete);
    ASSERT_TRUE (send ({ 0xF0, 0x7E, 0xF7 }));

    // The pending write cannot finish by itself, so the release has to cancel it before the pin
    // can close.
    output.reset();
    EXPECT_TRUE (pinClosed (filter, renderPin));
    EXPECT_THAT (recorder->writes(), IsEmpty());
}

TEST_F (OutputPort, KeepsEveryMessageOfTwoSendingThreadsWholeAndInOrder)
{
    // Must stay at or below 16384, since the message number is carried in two data bytes of 7 bits
    // each.
    constexpr int messagesPerThread = 10000;
    const auto sender = [this] (std::uint8_t status)
    {
        for (int i = 0; i < messagesPerThread; ++i)
        {
            // Number 300 becomes 2 and 44, because 300 = 2 * 128 + 44. The check below rebuilds it
            // as (2 << 7) | 44.
            const std::uint8_t message[] = { status, std::uint8_t ((i >> 7) & 0x7F),
                                             std::uint8_t (i & 0x7F) };
            output->send (message, 3);
        }
    };
    std::thread first (sender, 0xB0);
    std::thread second (sender, 0xB1);
    first.join();
    second.join();

    ASSERT_TRUE (recorder->waitForWrites (2 * messagesPerThread));
    // Holds the next number expected from each thread, indexed by its status byte: 0xB0 uses entry
    // 0 and 0xB1 entry 1. The threads may interleave freely, but the numbers of each must rise
    // without a gap.
    int next[2] = { 0, 0 };
    for (const auto& write : recorder->writes())
    {
        ASSERT_EQ (write.size(), 3u) << "a message split or merged with another";
        ASSERT_TRUE (write[0] == 0xB0 || write[0] == 0xB1);
        auto& expected = next[write[0] - 0xB0];
        ASSERT_EQ ((write[1] << 7) | write[2], expected) << "a message lost or out of order";
        ++expected;
    }
    EXPECT_EQ (next[0], messagesPerThread);
    EXPECT_EQ (next[1], messagesPerThread);
}

TEST_F (OutputPort, WithoutARunningPinSendsNothingAndIsNotAvailable)
{
    struct Case
    {
        const char* name;
        // A function rather than a ready filter, so that each case plugs in its filter only when
        // its turn in the loop comes.
        std::function<sim::FilterId()> plugIn;
    };
    const Case cases[] = {
        { "no render-sink pin",
          []
          {
              auto spec = sim::FilterSpec::midi (otherSynthPath, "Tarvell");
              // Takes away the render sink pin, the first in the list.
              spec.pins.erase (spec.pins.begin());
              return SimulatedMachine::plugIn (spec);
          } },
        { "pin creation refused",
          []
          {
              const auto id =
                  SimulatedMachine::plugIn (sim::FilterSpec::midi (otherSynthPath, "Tarvell"));
              // Set before the port is opened, because opening is what creates the pin.
              SimulatedMachine::failPinCreation (id, renderPin, ERROR_ACCESS_DENIED);
              return id;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto other = c.plugIn();
        auto otherRecorder = std::make_shared<RecordingDevice>();
        SimulatedMachine::attach (other, otherRecorder);
        // Clears what plugging in may have logged, so that the request count below covers this
        // case alone.
        SimulatedMachine::clearCalls();

        // The fixture's filter holds index 0, so the one just plugged in is at 1.
        std::unique_ptr<QuorlanHiddenMIDI::Device> otherDevice (connection->getDevice (1));
        ASSERT_NE (otherDevice, nullptr);
        std::unique_ptr<QuorlanHiddenMIDI::Output> port (otherDevice->openOutput (0));
        ASSERT_NE (port, nullptr);
        EXPECT_FALSE (dynamic_cast<ClientOutput&> (*port).isStarted());
        EXPECT_FALSE (port->isAvailable());

        const std::uint8_t bytes[] = { 0xB0, 1, 2 };
        // The result does not tell whether anything was sent: it is true even without a pin, and
        // only the log and the recorder show that nothing went out.
        EXPECT_TRUE (port->send (bytes, 3));
        EXPECT_EQ (writeRequests(), 0u);
        port.reset();
        EXPECT_THAT (otherRecorder->writes(), IsEmpty());
        // Frees the path and index 1 for the next case, which plugs in a filter at the same path.
        SimulatedMachine::unplug (other);
    }
}

TEST_F (OutputPort, IsAvailableWhileItsInterfaceCanBeOpened)
{
    EXPECT_TRUE (output->isAvailable());
    SimulatedMachine::unplug (filter);
    EXPECT_FALSE (output->isAvailable());
    EXPECT_TRUE (send ({ 0xB0, 1, 2 })) << "a send to a device that is gone still reports true";
    EXPECT_EQ (output->getOutputCode(), 0);
}
