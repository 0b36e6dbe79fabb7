// A fake KS-MIDI port library for the synth link's tests: the three exports over the interface
// classes, with devices, product ids and port counts that a test chooses, one reader thread per
// open input, and a scripted synthesizer that answers requests on the inputs.
//
// Built in several copies; compile definitions make the broken ones:
//   FAKE_HIDI_VERSION=<n>         HIDIGetVersion returns n
//   FAKE_HIDI_WITHOUT_DESTROY     no HIDIDestroy export
//   FAKE_HIDI_NULL_CONNECTION     HIDICreate returns null

#include "FakeHidiControl.h"
#include "hidi/QuorlanHiddenMIDI.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifndef FAKE_HIDI_VERSION
    // The normal copies report version 1; a build that defines the macro replaces only this
    // number.
    #define FAKE_HIDI_VERSION 1
#endif

// C linkage keeps the names unmangled, so a test can look them up as plain strings, and default
// visibility exports them even when the build hides its symbols.
#define FAKE_HIDI_CONTROL extern "C" __attribute__ ((visibility ("default")))

namespace
{
using Bytes = std::vector<std::uint8_t>;
using namespace QuorlanHiddenMIDI;

// What the enumeration knows of one device. FakeDevice takes a copy, so removing a device from the
// list leaves the device objects already handed out intact.
struct DeviceSpec
{
    std::int32_t id = 0;
    std::string name;
    std::int32_t productId = 0;
    std::int32_t inputs = 0;
    std::int32_t outputs = 0;
};

constexpr size_t maxRecordedWrites = 4096;

// The request is compared with one whole write, so a request that the host splits over two send
// calls matches nothing.
struct ScriptedReply
{
    Bytes request;
    Bytes reply;
    std::int32_t deliverySize = 12;
};

class FakeInput;
class FakeConnection;

// All state of one copy of the library, behind one lock. Callbacks into the host are always made
// with the lock released, because the host sends (and so locks) from inside them.
struct State
{
    std::mutex mutex;
    // Shared by the readers and FakeHidi_waitForIdleInput, which wait for different conditions. It
    // is signalled with notify_all because notify_one could wake the wrong waiter and leave the
    // right one asleep.
    std::condition_variable changed;
    // The order is the enumeration order: a connection's device index is a position in this
    // vector, so it shifts when an earlier device is removed, while the id stays.
    std::vector<DeviceSpec> devices;
    // FakeHidi_reset leaves this counter alone. A port that stays open across a reset keeps its
    // old id, and a new device given the same id would be refused as already open.
    std::int32_t nextDeviceId = 1;
    std::map<std::int32_t, std::vector<Bytes>> sent;
    std::map<std::int32_t, std::int32_t> sendCounts;
    std::map<std::int32_t, std::vector<ScriptedReply>> replies;
    // The presence of an entry, not its contents, turns streaming on for a device.
    std::map<std::int32_t, Bytes> streams;
    // Neither this list nor the inputs list owns its objects. Their destructors take them out
    // under the lock, so a pointer found here stays usable only while the lock is held.
    std::vector<FakeConnection*> connections;
    std::vector<FakeInput*> inputs;
    std::vector<std::int32_t> outputDevices; // one entry per open output
    FakeHidiStats stats{};
};

// Built on the first call, which the language makes thread-safe, so whichever export is called
// first needs no set-up.
State& state()
{
    static State s;
    return s;
}

// The caller must already hold the state's lock. The mutex is not recursive, so taking it again in
// here would deadlock.
void enqueueLocked (std::int32_t deviceId, const Bytes& bytes, std::int32_t deliverySize);

//==================================================================================================
class FakeInput : public Input
{
public:
    FakeInput (std::int32_t deviceIdToUse, Device* openedBy)
        : deviceId (deviceIdToUse)
        , device (openedBy)
    {
        auto& s = state();
        {
            std::lock_guard<std::mutex> lock (s.mutex);
            s.inputs.push_back (this);
            ++s.stats.inputsOpened;
            ++s.stats.openInputs;
            // Counted here and not in run(), so that the count is right when the constructor
            // returns, even if the thread has not run yet.
            ++s.stats.runningReaders;
        }
        // Started in the body, after all members have their initial values, because run() reads
        // them at once.
        reader = std::thread ([this] { run(); });
    }

    // Must not run inside this input's own callback, because that is the reader thread and a
    // thread cannot join itself. Deliveries still queued are dropped.
    ~FakeInput() override
    {
        auto& s = state();
        {
            std::lock_guard<std::mutex> lock (s.mutex);
            // Set under the lock, so that the reader cannot test its wait condition just before
            // the change and fall asleep just after the notification.
            stopping = true;
        }
        s.changed.notify_all();
        // Joined with the lock released, since the reader needs the lock to see the flag and to
        // lower runningReaders.
        reader.join();

        std::lock_guard<std::mutex> lock (s.mutex);
        s.inputs.erase (std::remove (s.inputs.begin(), s.inputs.end(), this), s.inputs.end());
        --s.stats.openInputs;
        s.changed.notify_all();
    }

    Device* getDevice() override { return device; }

    void setCallback (InputCallback newCallback, void* newContext) override
    {
        auto& s = state();
        {
            std::lock_guard<std::mutex> lock (s.mutex);
            callback = newCallback;
            context = newContext;
        }
        // Wakes a reader whose device already has a stream, because streaming starts only once
        // there is a callback.
        s.changed.notify_all();
    }

    bool isAvailable() override { return true; }

    void deliverInput (const std::uint8_t* bytes, std::int32_t count) override
    {
        InputCallback target = nullptr;
        void* targetContext = nullptr;
        {
            // Callback and context are copied together under the lock, so a concurrent setCallback
            // cannot pair one with the other's old value. The call itself comes after the lock is
            // released.
            std::lock_guard<std::mutex> lock (state().mutex);
            target = callback;
            targetContext = context;
        }
        if (target != nullptr)
            target (bytes, count, targetContext);
    }

    // Guarded by the state's lock.
    const std::int32_t deviceId;
    std::deque<Bytes> queue;
    // True while a delivery taken from the queue or the stream is being handed to the host.
    bool busy = false;

private:
    bool streamingLocked() const
    {
        const auto& streams = state().streams;
        // Without a callback a stream would keep the reader spinning with nobody to deliver to.
        // Queued bytes do not have this condition: they are taken off and lost if no callback is
        // set.
        return callback != nullptr && streams.find (deviceId) != streams.end();
    }

    void run()
    {
        auto& s = state();
        std::unique_lock<std::mutex> lock (s.mutex);
        for (;;)
        {
            // The wait releases the lock only when its condition is false, so a reader with more
            // to deliver goes straight on to the next delivery.
            s.changed.wait (lock,
                            [this] { return stopping || !queue.empty() || streamingLocked(); });
            // Tested before the queue, so closing a port does not wait for the remaining
            // deliveries.
            if (stopping)
                break;

            Bytes delivery;
            if (!queue.empty())
            {
                // Queued bytes go before the stream, so fed bytes and scripted replies still get
                // through on a device that streams.
                delivery = std::move (queue.front());
                queue.pop_front();
            }
            else
            {
                // Reached only when streamingLocked() was true under this same lock, so the entry
                // exists. The bytes are copied because the stream may be replaced during the
                // callback.
                delivery = s.streams[deviceId];
            }

            // Set before the lock is released. The delivery has already left the queue, so without
            // this flag FakeHidi_waitForIdleInput would report idle while the callback still runs.
            busy = true;
            lock.unlock();
            deliverInput (delivery.data(), static_cast<std::int32_t> (delivery.size()));
            lock.lock();
            busy = false;
            s.changed.notify_all();
        }

        // Lowered by the thread itself as it leaves, so a count of zero shows that the reader
        // loops have ended.
        --s.stats.runningReaders;
        s.changed.notify_all();
    }

    Device* const device;
    InputCallback callback = nullptr;
    void* context = nullptr;
    bool stopping = false;
    std::thread reader;
};

void enqueueLocked (std::int32_t deviceId, const Bytes& bytes, std::int32_t deliverySize)
{
    // At least 1, because a step of zero would never end the loop below. With a size of 12, 30
    // bytes become deliveries of 12, 12 and 6; an empty array queues nothing.
    const auto size = static_cast<size_t> (std::max (1, deliverySize));
    // Only inputs open at this moment get the bytes; nothing is kept for one opened later.
    for (auto* input : state().inputs)
    {
        if (input->deviceId != deviceId)
            continue;

        for (size_t start = 0; start < bytes.size(); start += size)
            input->queue.emplace_back (
                bytes.begin() + static_cast<std::ptrdiff_t> (start),
                bytes.begin()
                    + static_cast<std::ptrdiff_t> (std::min (bytes.size(), start + size)));
    }
    state().changed.notify_all();
}

//==================================================================================================
class FakeOutput : public Output
{
public:
    FakeOutput (std::int32_t deviceIdToUse, Device* openedBy)
        : deviceId (deviceIdToUse)
        , device (openedBy)
    {
        std::lock_guard<std::mutex> lock (state().mutex);
        state().outputDevices.push_back (deviceId);
        ++state().stats.outputsOpened;
        ++state().stats.openOutputs;
    }

    ~FakeOutput() override
    {
        std::lock_guard<std::mutex> lock (state().mutex);
        auto& open = state().outputDevices;
        // Removes a single entry, the one that the constructor added. Entries are plain ids, so it
        // does not matter which of several equal ones goes.
        open.erase (std::find (open.begin(), open.end(), deviceId));
        --state().stats.openOutputs;
    }

    Device* getDevice() override { return device; }

    bool send (const std::uint8_t* bytes, std::int32_t count) override
    {
        auto& s = state();
        std::lock_guard<std::mutex> lock (s.mutex);
        ++s.stats.sendCalls;

        Bytes write;
        // A null pointer or a count of zero or less becomes an empty write, which is still counted
        // and recorded.
        if (bytes != nullptr && count > 0)
            write.assign (bytes, bytes + count);

        // Every matching reply is queued, in the order the test added them. They are only queued
        // here: the reader thread delivers them later, so the host is not called back from inside
        // its own send.
        for (const auto& r : s.replies[deviceId])
            if (r.request == write)
                enqueueLocked (deviceId, r.reply, r.deliverySize);

        // A synthesizer that streams makes the host send without end: the count goes on, the
        // recording stops at a size that no test needs to see past.
        ++s.sendCounts[deviceId];
        // The write is moved away here, so this has to stay after the comparison with the scripted
        // requests.
        if (s.sent[deviceId].size() < maxRecordedWrites)
            s.sent[deviceId].push_back (std::move (write));
        return true;
    }

    std::int32_t getOutputCode() override { return 0; }
    bool isAvailable() override { return true; }

private:
    const std::int32_t deviceId;
    Device* const device;
};

//==================================================================================================
class FakeDevice : public Device
{
public:
    // Does not raise liveDevices, although the destructor lowers it: FakeConnection::getDevice
    // does that under the lock it already holds.
    explicit FakeDevice (DeviceSpec specToUse)
        : spec (std::move (specToUse))
    {
    }

    ~FakeDevice() override
    {
        std::lock_guard<std::mutex> lock (state().mutex);
        --state().stats.liveDevices;
    }

    // The pointer leads into this object's own copy of the name, so it is valid only as long as
    // the device object.
    const char* getName() override { return spec.name.c_str(); }
    std::int32_t getDeviceCode() override { return 67; }
    std::int32_t getProductId() override { return spec.productId; }
    std::int32_t getNumInputs() override { return spec.inputs; }
    std::int32_t getNumOutputs() override { return spec.outputs; }

    // Like a strict driver, a pin is opened only once at a time: a second input or output of the
    // same device is refused while the first is open.
    Input* openInput (std::int32_t port) override
    {
        if (port < 0 || port >= spec.inputs || isOpen (state().inputs))
            return nullptr;
        // isOpen() has released the lock by now, which it must, because the port's constructor
        // takes it again.
        return new FakeInput (spec.id, this);
    }

    Output* openOutput (std::int32_t port) override
    {
        if (port < 0 || port >= spec.outputs || isOpen (state().outputDevices))
            return nullptr;
        return new FakeOutput (spec.id, this);
    }

private:
    // Serves both lists through the idOf overloads, since inputs are kept as objects and outputs
    // as bare ids. It compares device ids, so a port opened through another FakeDevice object of
    // the same device counts too.
    template <typename Ports>
    bool isOpen (const Ports& ports) const
    {
        std::lock_guard<std::mutex> lock (state().mutex);
        return std::any_of (ports.begin(), ports.end(),
                            [this] (const auto& port) { return idOf (port) == spec.id; });
    }

    static std::int32_t idOf (const FakeInput* input) { return input->deviceId; }
    static std::int32_t idOf (std::int32_t deviceId) { return deviceId; }

    const DeviceSpec spec;
};

class FakeConnection : public Connection
{
public:
    FakeConnection (DeviceChangeCallback callbackToUse, void* contextToUse)
        : callback (callbackToUse)
        , context (contextToUse)
    {
    }

    std::int32_t getNumDevices() override
    {
        std::lock_guard<std::mutex> lock (state().mutex);
        return static_cast<std::int32_t> (state().devices.size());
    }

    Device* getDevice (std::int32_t index) override
    {
        std::lock_guard<std::mutex> lock (state().mutex);
        auto& devices = state().devices;
        if (index < 0 || index >= static_cast<std::int32_t> (devices.size()))
            return nullptr;

        ++state().stats.liveDevices;
        // Each call makes a new object, even for the same index. Nothing in the library deletes
        // it, so liveDevices shows the ones that the host still holds.
        return new FakeDevice (devices[static_cast<size_t> (index)]);
    }

    ~FakeConnection() override
    {
        auto& s = state();
        std::lock_guard<std::mutex> lock (s.mutex);
        s.connections.erase (std::remove (s.connections.begin(), s.connections.end(), this),
                             s.connections.end());
        ++s.stats.connectionsDestroyed;
        --s.stats.liveConnections;
    }

    const DeviceChangeCallback callback;
    void* const context;
};
} // namespace

//==================================================================================================
extern "C"
{
    QUORLAN_HIDI_EXPORT std::int32_t HIDIGetVersion()
    {
        return FAKE_HIDI_VERSION;
    }

    QUORLAN_HIDI_EXPORT Connection* HIDICreate (DeviceChangeCallback callback, void* context)
    {
        auto& s = state();
        std::lock_guard<std::mutex> lock (s.mutex);
        // Counts the attempt, so the copy that returns null raises this too but leaves
        // liveConnections at zero.
        ++s.stats.connectionsCreated;
#if defined(FAKE_HIDI_NULL_CONNECTION)
        (void) callback;
        (void) context;
        return nullptr;
#else
        auto* connection = new FakeConnection (callback, context);
        s.connections.push_back (connection);
        ++s.stats.liveConnections;
        return connection;
#endif
    }

#if !defined(FAKE_HIDI_WITHOUT_DESTROY)
    QUORLAN_HIDI_EXPORT void HIDIDestroy (Connection* connection)
    {
        // The destructor takes the lock and removes the connection from the list, so the lock must
        // not be held here. Null does nothing.
        delete connection;
    }
#endif
}

FAKE_HIDI_CONTROL void FakeHidi_reset()
{
    auto& s = state();
    std::lock_guard<std::mutex> lock (s.mutex);
    s.devices.clear();
    s.sent.clear();
    s.sendCounts.clear();
    s.replies.clear();
    s.streams.clear();
    // Drops what is queued for ports that stay open. A delivery already taken by a reader still
    // reaches its callback.
    for (auto* input : s.inputs)
        input->queue.clear();

    // Totals start again at zero, but counts of things that still exist are carried over. With two
    // inputs opened and one closed, inputsOpened goes from 2 to 0 while openInputs stays 1, so
    // closing the last one gives 0 and not -1.
    const auto open = s.stats;
    s.stats = {};
    s.stats.liveConnections = open.liveConnections;
    s.stats.openInputs = open.openInputs;
    s.stats.openOutputs = open.openOutputs;
    s.stats.runningReaders = open.runningReaders;
    s.stats.liveDevices = open.liveDevices;
}

FAKE_HIDI_CONTROL std::int32_t FakeHidi_addDevice (const char* name, std::int32_t productId,
                                                   std::int32_t inputs, std::int32_t outputs)
{
    auto& s = state();
    std::lock_guard<std::mutex> lock (s.mutex);
    DeviceSpec spec;
    spec.id = s.nextDeviceId++;
    spec.name = name != nullptr ? name : "";
    spec.productId = productId;
    spec.inputs = inputs;
    spec.outputs = outputs;
    s.devices.push_back (spec);
    return spec.id;
}

// Takes the device out of the enumeration only. Its open ports, replies, stream and recorded
// writes stay, no callback is made, and an unknown id changes nothing.
FAKE_HIDI_CONTROL void FakeHidi_removeDevice (std::int32_t deviceId)
{
    auto& s = state();
    std::lock_guard<std::mutex> lock (s.mutex);
    s.devices.erase (std::remove_if (s.devices.begin(), s.devices.end(),
                                     [deviceId] (const DeviceSpec& d) { return d.id == deviceId; }),
                     s.devices.end());
}

FAKE_HIDI_CONTROL void FakeHidi_notifyDeviceChange()
{
    auto& s = state();
    std::vector<FakeConnection*> snapshot;
    {
        std::lock_guard<std::mutex> lock (s.mutex);
        // The copy lets callbacks create or destroy connections without disturbing the loop.
        snapshot = s.connections;
    }

    // A callback may destroy its own connection or others, so each is looked up again first.
    for (auto* connection : snapshot)
    {
        DeviceChangeCallback callback = nullptr;
        void* context = nullptr;
        {
            std::lock_guard<std::mutex> lock (s.mutex);
            if (std::find (s.connections.begin(), s.connections.end(), connection)
                == s.connections.end())
                continue;
            // Copied while the connection is known to exist; once the lock is released, it may be
            // destroyed before the call.
            callback = connection->callback;
            context = connection->context;
        }
        if (callback != nullptr)
            callback (context);
    }
}

FAKE_HIDI_CONTROL void FakeHidi_feedInput (std::int32_t deviceId, const std::uint8_t* bytes,
                                           std::int32_t count, std::int32_t deliverySize)
{
    std::lock_guard<std::mutex> lock (state().mutex);
    enqueueLocked (deviceId, Bytes (bytes, bytes + std::max (0, count)), deliverySize);
}

FAKE_HIDI_CONTROL void FakeHidi_streamInput (std::int32_t deviceId, const std::uint8_t* bytes,
                                             std::int32_t count)
{
    auto& s = state();
    {
        std::lock_guard<std::mutex> lock (s.mutex);
        // Replaces an earlier stream of the same device. Open readers pick it up at their next
        // delivery.
        s.streams[deviceId] = Bytes (bytes, bytes + std::max (0, count));
    }
    s.changed.notify_all();
}

FAKE_HIDI_CONTROL void FakeHidi_addReply (std::int32_t deviceId, const std::uint8_t* request,
                                          std::int32_t requestLength, const std::uint8_t* reply,
                                          std::int32_t replyLength, std::int32_t deliverySize)
{
    std::lock_guard<std::mutex> lock (state().mutex);
    state().replies[deviceId].push_back ({ Bytes (request, request + std::max (0, requestLength)),
                                           Bytes (reply, reply + std::max (0, replyLength)),
                                           deliverySize });
}

FAKE_HIDI_CONTROL std::int32_t FakeHidi_waitForIdleInput (std::int32_t timeoutMs)
{
    auto& s = state();
    std::unique_lock<std::mutex> lock (s.mutex);
    // True at once when no input is open. A reader that is streaming does not let go of the lock
    // between deliveries with busy false, so waiting on it normally ends in the timeout.
    return s.changed.wait_for (lock, std::chrono::milliseconds (timeoutMs),
                               [&s]
                               {
                                   return std::all_of (s.inputs.begin(), s.inputs.end(),
                                                       [] (const FakeInput* input) {
                                                           return input->queue.empty()
                                                                  && !input->busy;
                                                       });
                               })
               ? 1
               : 0;
}

FAKE_HIDI_CONTROL std::int32_t FakeHidi_getSentBytes (std::int32_t deviceId, std::uint8_t* buffer,
                                                      std::int32_t capacity)
{
    std::lock_guard<std::mutex> lock (state().mutex);
    std::int32_t total = 0;
    for (const auto& write : state().sent[deviceId])
        for (const auto byte : write)
        {
            // Bytes past the capacity are counted but not copied: writes of 14 and 3 bytes with a
            // capacity of 16 fill 16 and return 17. A null buffer just asks for the size.
            if (buffer != nullptr && total < capacity)
                buffer[total] = byte;
            ++total;
        }
    return total;
}

FAKE_HIDI_CONTROL std::int32_t FakeHidi_getSendCount (std::int32_t deviceId)
{
    std::lock_guard<std::mutex> lock (state().mutex);
    // An id without any sends gives 0. The count goes on after the recording has stopped.
    return state().sendCounts[deviceId];
}

FAKE_HIDI_CONTROL void FakeHidi_getStats (FakeHidiStats* stats)
{
    std::lock_guard<std::mutex> lock (state().mutex);
    // Copied whole under the lock, so the counts belong to one moment.
    if (stats != nullptr)
        *stats = state().stats;
}
