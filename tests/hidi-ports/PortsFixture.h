#pragma once

// A fixture for the port layer against the simulated driver: an empty machine and registry per
// test, a connection made through HIDICreate on the test's thread (which takes its window
// messages with dispatchPendingMessages), devices that record what the host writes, and a
// recorder for what the input port delivers. Every test ends with the stand-in's leak checks.

#include "tests/platform/MachineTest.h"

#include "hidi/QuorlanHiddenMIDI.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace tarvell::test
{
constexpr const char* otherSynthPath = "\\\\?\\usb#vid_1235&pid_001e&mi_00#8&11aa22bb&0&0000#"
                                       "{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global";
constexpr auto waitLimit = std::chrono::milliseconds (ioTimeoutMs);

/** The synthesizer's request for its current patch (command 0x40). */
constexpr std::uint8_t patchRequest[] = { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F,
                                          0x40, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF7 };

/** Checks `condition` again and again, yielding in between, until it holds; false after the
    time limit. For conditions on the machine's call log, which the machine's own wait does not
    see change. */
inline bool eventually (const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + waitLimit;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

/** A device behind a filter that records every write of the host, one entry per write. */
class RecordingDevice : public sim::MidiDevice
{
public:
    void receive (const std::vector<std::uint8_t>& bytes) override
    {
        std::lock_guard held (mutex);
        received.push_back (bytes);
        changed.notify_all();
    }

    std::vector<Bytes> writes() const
    {
        std::lock_guard held (mutex);
        return received;
    }

    Bytes bytes() const
    {
        Bytes all;
        for (const auto& write : writes())
            all.insert (all.end(), write.begin(), write.end());
        return all;
    }

    /** Waits until at least `count` writes have arrived; false after the time limit. */
    bool waitForWrites (std::size_t count) const
    {
        std::unique_lock held (mutex);
        return changed.wait_for (held, waitLimit, [&] { return received.size() >= count; });
    }

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Bytes> received;
};

/** Collects the events that an input port delivers, on its reader thread. */
class InputRecorder
{
public:
    static void QUORLAN_HIDI_CALLBACK deliver (const std::uint8_t* bytes, std::int32_t count,
                                               void* context)
    {
        auto* self = static_cast<InputRecorder*> (context);
        std::lock_guard held (self->mutex);
        self->received.emplace_back (bytes, bytes + count);
        self->changed.notify_all();
    }

    void attach (QuorlanHiddenMIDI::Input& input) { input.setCallback (&deliver, this); }

    std::vector<Bytes> events() const
    {
        std::lock_guard held (mutex);
        return received;
    }

    bool waitForEvents (std::size_t count) const
    {
        std::unique_lock held (mutex);
        return changed.wait_for (held, waitLimit, [&] { return received.size() >= count; });
    }

    /** Every event's bytes, one after the other. */
    Bytes bytes() const
    {
        std::lock_guard held (mutex);
        return joined();
    }

    bool waitForBytes (std::size_t count) const
    {
        std::unique_lock held (mutex);
        return changed.wait_for (held, waitLimit, [&] { return joined().size() >= count; });
    }

private:
    Bytes joined() const
    {
        Bytes all;
        for (const auto& event : received)
            all.insert (all.end(), event.begin(), event.end());
        return all;
    }

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Bytes> received;
};

struct ConnectionDeleter
{
    void operator() (QuorlanHiddenMIDI::Connection* connection) const { HIDIDestroy (connection); }
};
using ConnectionPointer = std::unique_ptr<QuorlanHiddenMIDI::Connection, ConnectionDeleter>;

class PortsTest : public MachineTest
{
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        connection.reset (HIDICreate (&countChange, this));
        ASSERT_NE (connection, nullptr);
    }

    void TearDown() override
    {
        input.reset();
        output.reset();
        device.reset();
        connection.reset();
        MachineTest::TearDown();
    }

    static void QUORLAN_HIDI_CALLBACK countChange (void* context)
    {
        ++static_cast<PortsTest*> (context)->changes;
    }

    /** A Tarvell filter with a recording device behind it. */
    sim::FilterId plugInRecorder (const std::shared_ptr<RecordingDevice>& recorder,
                                  const char* path = synthPath)
    {
        const auto id = sim::SimulatedMachine::plugIn (sim::FilterSpec::midi (path, "Tarvell"));
        sim::SimulatedMachine::attach (id, recorder);
        return id;
    }

    /** The device at `index` and both of its ports; each must exist. */
    void openPorts (std::int32_t index = 0)
    {
        device.reset (connection->getDevice (index));
        ASSERT_NE (device, nullptr);
        input.reset (device->openInput (0));
        output.reset (device->openOutput (0));
        ASSERT_NE (input, nullptr);
        ASSERT_NE (output, nullptr);
    }

    /** Whether the filter's pin has no open instance left. */
    static bool pinClosed (sim::FilterId filter, ULONG pinId)
    {
        return sim::SimulatedMachine::pinInstances (filter, pinId).empty();
    }

    static constexpr ULONG renderPin = 0;
    static constexpr ULONG capturePin = 2;

    ConnectionPointer connection;
    std::unique_ptr<QuorlanHiddenMIDI::Device> device;
    std::unique_ptr<QuorlanHiddenMIDI::Input> input;
    std::unique_ptr<QuorlanHiddenMIDI::Output> output;
    int changes = 0;
};
} // namespace tarvell::test
