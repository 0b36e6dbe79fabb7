// The simulated USB-MIDI driver: filters plugged in and out, their property requests, pin
// creation, pin states and the read and write streams, with the machine's own thread for
// everything that completes later.

#include "platform/src/Machine.h"

#include "platform/SimulatedTarvell.h"
#include "platform/src/Loader.h"
#include "platform/src/Registry.h"
#include "platform/src/RegistryStore.h"
#include "platform/src/Windows.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tarvell::platform::detail;
using namespace tarvell::sim;
using Clock = std::chrono::steady_clock;

namespace
{
// Most bytes a filter may hold for the host before sendEvent drops the next event whole: 1 << 20
// is 1048576, and a total of exactly that still fits, because the test there is "greater than".
constexpr std::size_t deviceBufferLimit = 1 << 20;
constexpr std::size_t callLogLimit = 100000;

// The machine's thread --------------------------------------------------------------------------

using Deferred = std::vector<std::function<void()>>;

// What schedule and runWorker share, guarded by lock(). The condition variable waits on that same
// lock, so a task added while the worker is deciding to sleep cannot be missed.
struct Worker
{
    // Keyed by due time. A multimap keeps entries with equal keys in insertion order, so tasks due
    // at the same moment run in the order they were scheduled; PinFile::write relies on this to
    // keep writes in sequence.
    std::multimap<Clock::time_point, std::function<void (Deferred&)>> tasks;
    std::condition_variable wake;
    bool started = false;
};

Worker& worker()
{
    // Allocated and not destroyed, so the detached worker thread can still use it while static
    // objects are being torn down at process exit.
    static auto* instance = new Worker();
    return *instance;
}

// Holds the lock while it picks and runs a task and gives it up while it waits or runs deferred
// calls. After each wait it goes back to the top and looks at the earliest task afresh, since an
// earlier one may have been added meanwhile.
void runWorker()
{
    auto& w = worker();
    std::unique_lock held (lock());
    for (;;)
    {
        if (w.tasks.empty())
        {
            w.wake.wait (held);
            continue;
        }
        const auto due = w.tasks.begin()->first;
        if (due > Clock::now())
        {
            w.wake.wait_until (held, due);
            continue;
        }
        // Moved out and erased before it runs: the task may schedule others, and the deferred
        // calls run unlocked, so the map can change before control comes back here.
        auto task = std::move (w.tasks.begin()->second);
        w.tasks.erase (w.tasks.begin());
        Deferred deferred;
        task (deferred);
        if (!deferred.empty())
        {
            // Devices run without the lock: they send, which takes it.
            held.unlock();
            for (auto& call : deferred)
                call();
            held.lock();
        }
    }
}

/** Runs `task` on the machine's thread at `when` (under the lock; `Deferred` calls after). */
void schedule (Clock::time_point when, std::function<void (Deferred&)> task)
{
    // The caller holds the lock. The thread is started by the first call; it then blocks in
    // runWorker until that caller lets the lock go, so a task runs after the scheduling code has
    // finished, even one due now.
    auto& w = worker();
    w.tasks.emplace (when, std::move (task));
    if (!w.started)
    {
        w.started = true;
        std::thread (runWorker).detach();
    }
    // Needed even when the worker is already sleeping towards a later task: it wakes, finds the
    // new earliest due time and sleeps again if that has not come.
    w.wake.notify_one();
}

// The machine -------------------------------------------------------------------------------

/** A filter of the machine's description in the registry store, kept so that it can be plugged
    in again as it was described, with the very device that sat behind it. */
struct DescribedFilter
{
    std::string name; ///< the name of its key
    FilterSpec spec;
    int device = 0;
    std::shared_ptr<MidiDevice> attached;
    WriteMode writeMode = WriteMode::complete;
    std::chrono::microseconds writeDelay{ 0 };
    // Changes with each plugging in, because plugInLocked hands out a new number; code that
    // replugs the filter must store the returned id here or later commands look up the old one.
    FilterId id = 0; ///< where it is plugged in now, or was last
};

// The whole state of the simulation, guarded by lock(). Functions whose names end in Locked, and
// the helpers in this namespace that call machine(), expect the caller to hold it.
struct Machine
{
    // Unplugged filters stay in the list with `present` false, so their ids still resolve. An
    // entry goes when its path is plugged in again, or on reset.
    std::vector<std::shared_ptr<Filter>> filters;
    std::vector<DescribedFilter> described;
    // Starts at 1, which leaves 0 free to mean "bound to no filter" in a device.
    FilterId nextFilter = 1;
    int nextDevice = 1;
    std::deque<CallRecord> calls;
    bool booted = false;
};

Machine& machine()
{
    static auto* instance = new Machine();
    return *instance;
}

// Returns unplugged filters as well, so callers that need a live one must test `present` too. Null
// for an unknown id. It does not boot the machine, which lets bootLocked use it.
std::shared_ptr<Filter> findFilter (FilterId id)
{
    for (auto& f : machine().filters)
        if (f->id == id)
            return f;
    return nullptr;
}

const char* stateName (ULONG state)
{
    // The position is the numeric KSSTATE value, from 0 for STOP to 3 for RUN. A host can ask for
    // any number, so values from 4 up get a fixed text instead of an index.
    static const char* const names[] = { "STOP", "ACQUIRE", "PAUSE", "RUN" };
    return state < 4 ? names[state] : "unknown";
}

std::string propertyName (const GUID& set, ULONG id)
{
    // Indexed by property id, so the order must follow the KSPROPERTY_PIN numbering: id 3 gives
    // "Pin.DATARANGES". Ids from 15 up are written as numbers, so 20 gives "Pin.20".
    static const char* const pinNames[] = { "CINSTANCES",
                                            "CTYPES",
                                            "DATAFLOW",
                                            "DATARANGES",
                                            "DATAINTERSECTION",
                                            "INTERFACES",
                                            "MEDIUMS",
                                            "COMMUNICATION",
                                            "GLOBALCINSTANCES",
                                            "NECESSARYINSTANCES",
                                            "PHYSICALCONNECTION",
                                            "CATEGORY",
                                            "NAME",
                                            "CONSTRAINEDDATARANGES",
                                            "PROPOSEDATAFORMAT" };
    // The temporary string from to_string lives until the end of the full expression, so its
    // c_str() is still valid when it is appended.
    if (set == KSPROPSETID_Pin)
        return std::string ("Pin.") + (id < 15 ? pinNames[id] : std::to_string (id).c_str());
    if (set == KSPROPSETID_Topology)
        return "Topology."
               + std::string (id == KSPROPERTY_TOPOLOGY_NODES ? "NODES" : std::to_string (id));
    if (set == KSPROPSETID_Connection)
        return "Connection."
               + std::string (id == KSPROPERTY_CONNECTION_STATE ? "STATE" : std::to_string (id));
    return guidText (set) + "." + std::to_string (id);
}

// Looks for an injected error; the first match in the list wins. A fault with a negative pin
// applies to the property whatever the pin, one with a pin number only to requests for that pin.
std::optional<DWORD> propertyFault (const Filter& filter, const GUID& set, ULONG id, int pin)
{
    for (const auto& fault : filter.propertyFaults)
        if (fault.set == set && fault.id == id && (fault.pin < 0 || fault.pin == pin))
            return fault.error;
    return std::nullopt;
}

/** Answers a GET with `answer`, by the size rule of property requests: no output buffer asks
    for the size (ERROR_MORE_DATA with the size needed), a short one is refused. */
IoOutcome answerWith (const std::vector<std::uint8_t>& answer, void* output, DWORD outputSize)
{
    const auto size = static_cast<DWORD> (answer.size());
    // Tested before the null check, because a caller that asks for the size normally passes no
    // buffer. With a 20-byte answer, size 0 gives ERROR_MORE_DATA and 20, size 12 is refused, and
    // size 64 gets 20 bytes and the count 20.
    if (outputSize == 0)
        return IoOutcome::completed (ERROR_MORE_DATA, size);
    if (output == nullptr)
        return IoOutcome::completed (ERROR_INVALID_PARAMETER);
    if (outputSize < size)
        return IoOutcome::completed (ERROR_INSUFFICIENT_BUFFER);
    std::memcpy (output, answer.data(), size);
    return IoOutcome::completed (ERROR_SUCCESS, size);
}

// Copies the object representation, padding included, so T has to be a plain structure or number
// without pointers that the receiver would need to follow.
template <typename T>
std::vector<std::uint8_t> bytesOf (const T& value)
{
    const auto* p = reinterpret_cast<const std::uint8_t*> (&value);
    return std::vector<std::uint8_t> (p, p + sizeof (T));
}

/** A KSMULTIPLE_ITEM followed by the items, each starting on a multiple of 8. */
std::vector<std::uint8_t> multipleItems (const std::vector<std::vector<std::uint8_t>>& items)
{
    std::vector<std::uint8_t> result (sizeof (KSMULTIPLE_ITEM), 0);
    for (const auto& item : items)
    {
        // Rounds the end of the previous item up to a multiple of 8: an item of 20 bytes after the
        // 8-byte header ends at 28, so the next one starts at 32. Nothing is added after the last
        // item.
        result.resize ((result.size() + 7) / 8 * 8, 0);
        result.insert (result.end(), item.begin(), item.end());
    }
    // Filled in last, when the total is known. The size counts header and padding: two items of 20
    // bytes give size 52 and count 2. An empty list gives the bare header with count 0.
    KSMULTIPLE_ITEM header{ static_cast<ULONG> (result.size()), static_cast<ULONG> (items.size()) };
    std::memcpy (result.data(), &header, sizeof (header));
    return result;
}

// Lays the range out as a music range and then cuts or zero-fills it to the declared format size,
// so the bytes sent match FormatSize. They do not go below a whole KSDATAFORMAT, which a reader
// needs to see the three GUIDs.
std::vector<std::uint8_t> rangeBytes (const DataRange& range)
{
    KSDATARANGE_MUSIC music{};
    music.DataRange.FormatSize = range.formatSize;
    music.DataRange.MajorFormat = range.majorFormat;
    music.DataRange.SubFormat = range.subFormat;
    music.DataRange.Specifier = range.specifier;
    music.Technology = range.technology;
    music.Channels = 0;
    music.Notes = 0;
    music.ChannelMask = 0xFFFF;
    auto bytes = bytesOf (music);
    bytes.resize (std::max<std::size_t> (range.formatSize, sizeof (KSDATAFORMAT)), 0);
    return bytes;
}

KSIDENTIFIER identifier (const GUID& set, ULONG id)
{
    KSIDENTIFIER result{};
    result.Set = set;
    result.Id = id;
    return result;
}

// Declared ahead because counting instances needs PinFile, which is defined further down.
ULONG instanceCount (Filter& filter, ULONG pinId);

// Builds the raw answer for one pin property; FilterFile::answer then applies the size rule. An
// empty optional means that the property is not supported and becomes ERROR_NOT_FOUND. The caller
// has already checked that pinId is in range.
std::optional<std::vector<std::uint8_t>> pinProperty (Filter& filter, const PinSpec& pin,
                                                      ULONG pinId, ULONG id)
{
    switch (id)
    {
        case KSPROPERTY_PIN_CINSTANCES:
        case KSPROPERTY_PIN_GLOBALCINSTANCES:
            // Both properties get the same pair, the possible number and the number open now. The
            // second is counted at each request, so it falls as soon as a pin is closed.
            return bytesOf (
                KSPIN_CINSTANCES{ pin.possibleInstances, instanceCount (filter, pinId) });
        case KSPROPERTY_PIN_DATAFLOW:
            return bytesOf (static_cast<ULONG> (pin.dataFlow));
        case KSPROPERTY_PIN_COMMUNICATION:
            return bytesOf (static_cast<ULONG> (pin.communication));
        case KSPROPERTY_PIN_CATEGORY:
            return bytesOf (pin.category);
        case KSPROPERTY_PIN_DATARANGES:
        {
            std::vector<std::vector<std::uint8_t>> ranges;
            for (const auto& range : pin.dataRanges)
                ranges.push_back (rangeBytes (range));
            return multipleItems (ranges);
        }
        case KSPROPERTY_PIN_INTERFACES:
            // The one interface on offer. KsCreatePin accepts exactly this pair and the medium
            // below, so the answers here and the checks there must change together.
            return multipleItems ({ bytesOf (
                identifier (KSINTERFACESETID_Standard, KSINTERFACE_STANDARD_STREAMING)) });
        case KSPROPERTY_PIN_MEDIUMS:
            return multipleItems (
                { bytesOf (identifier (KSMEDIUMSETID_Standard, KSMEDIUM_TYPE_ANYINSTANCE)) });
        case KSPROPERTY_PIN_NAME:
        {
            // The name is a wide string, two bytes a character, with its terminating zero.
            std::vector<std::uint8_t> name;
            // Each byte of the name becomes one two-byte character with a zero high byte. Taken as
            // unsigned, a byte from 0x80 up is not sign-extended. "MIDI In" has 7 characters and
            // gives 16 bytes with the terminator.
            for (unsigned char c : pin.name)
                name.push_back (c), name.push_back (0);
            name.push_back (0);
            name.push_back (0);
            return name;
        }
        default:
            return std::nullopt;
    }
}

// Files of the filter and of its pins ------------------------------------------------------

struct FilterFile final : FileObject
{
    std::string describe() const override
    {
        return "kernel-streaming filter " + filter->spec.interfacePath;
    }
    // Wraps answer(), which does the work, and decides whether the result is returned at once or
    // completed later.
    IoOutcome control (const std::shared_ptr<IoRequest>& request, DWORD code, void* input,
                       DWORD inputSize, void* output, DWORD outputSize) override;
    IoOutcome answer (DWORD code, void* input, DWORD inputSize, void* output, DWORD outputSize);

    // Shared ownership keeps the filter's data alive for as long as the handle is open, even after
    // an unplug or a reset; requests then fail with ERROR_DEVICE_NOT_CONNECTED instead of touching
    // freed memory.
    std::shared_ptr<Filter> filter;
    // Lets a member function hand a strong reference to a scheduled task, so the file outlives its
    // closed handle until the task has run. Weak, as a strong one would keep the object alive for
    // ever.
    std::weak_ptr<FilterFile> self;
};

// One connection to a pin. Reads wait in `reads` until deliverToHost fills them with device
// events; writes are copied and completed by tasks on the machine's thread. Both need a state
// other than STOP, and reads are filled in RUN.
struct PinFile final : FileObject
{
    std::string describe() const override
    {
        return "kernel-streaming pin " + std::to_string (pinId) + " of "
               + filter->spec.interfacePath;
    }
    IoOutcome control (const std::shared_ptr<IoRequest>& request, DWORD code, void* input,
                       DWORD inputSize, void* output, DWORD outputSize) override;
    // Takes the request out of the read queue, so deliverToHost can no longer write into a header
    // and frame that belong to it. Writes need no such step: their task looks at request->done.
    void forget (const std::shared_ptr<IoRequest>& request) override
    {
        reads.erase (std::remove_if (reads.begin(), reads.end(),
                                     [&] (const Read& r) { return r.request == request; }),
                     reads.end());
    }
    void closed() override
    {
        // The object can outlive its handle while a scheduled task still refers to it, so this
        // flag, not the lifetime, decides whether the pin counts as an instance and receives
        // events.
        isOpen = false;
        logCall ("CloseHandle",
                 "pin " + std::to_string (pinId) + " of filter " + std::to_string (filter->id), 0);
    }

    IoOutcome setState (ULONG state);
    IoOutcome read (const std::shared_ptr<IoRequest>& request, void* output, DWORD outputSize);
    IoOutcome write (const std::shared_ptr<IoRequest>& request, void* output, DWORD outputSize);

    std::shared_ptr<Filter> filter;
    ULONG pinId = 0;
    KSSTATE state = KSSTATE_STOP;
    // The format as given to KsCreatePin, kept for pinFormat to report; the streams themselves do
    // not look at it.
    KSDATAFORMAT format{};
    bool isOpen = true;
    struct Read
    {
        std::shared_ptr<IoRequest> request;
        // Points into the caller's own output buffer, so that buffer and the frame behind it must
        // stay valid until the request has completed.
        KSSTREAM_HEADER* header;
        // Reported as the transferred byte count on completion. The length of the MIDI data goes
        // into the header's DataUsed instead.
        DWORD outputSize;
    };
    std::deque<Read> reads;
    std::weak_ptr<PinFile> self;
};

// Counts open pins with this id. A weak pointer whose pin is gone locks to null and is skipped, as
// is a closed pin that something still holds.
ULONG instanceCount (Filter& filter, ULONG pinId)
{
    ULONG count = 0;
    for (auto& weak : filter.pins)
        if (auto pin = std::static_pointer_cast<PinFile> (weak.lock());
            pin != nullptr && pin->isOpen && pin->pinId == pinId)
            ++count;
    return count;
}

// In order of creation. The strong references keep the pins alive while a caller completes their
// requests.
std::vector<std::shared_ptr<PinFile>> openPins (Filter& filter)
{
    std::vector<std::shared_ptr<PinFile>> result;
    for (auto& weak : filter.pins)
        if (auto pin = std::static_pointer_cast<PinFile> (weak.lock());
            pin != nullptr && pin->isOpen)
            result.push_back (pin);
    return result;
}

/** Hands what the device has sent to reads of running capture pins, as far as it is ready. */
void deliverToHost (const std::shared_ptr<Filter>& filter)
{
    // Goes on until the queue is empty, the front event is not due yet, or no running pin has a
    // read waiting. Looking at the front alone keeps the device's order: an event that is ready
    // waits behind an earlier one that is not.
    while (!filter->toHost.empty())
    {
        auto& event = filter->toHost.front();
        if (event.readyAt > Clock::now())
        {
            // One timer per filter at a time. Without the flag each call that meets an early event
            // would add another task for the same event.
            if (!filter->deliveryScheduled)
            {
                filter->deliveryScheduled = true;
                schedule (event.readyAt,
                          [filter] (Deferred&)
                          {
                              // Cleared before delivering, so the nested call can set a new timer
                              // for the next event that is still in the future.
                              filter->deliveryScheduled = false;
                              deliverToHost (filter);
                          });
            }
            return;
        }
        std::shared_ptr<PinFile> reader;
        for (auto& pin : openPins (*filter))
            if (pin->state == KSSTATE_RUN && !pin->reads.empty()
                && filter->spec.pins[pin->pinId].dataFlow == KSPIN_DATAFLOW_OUT)
            {
                reader = pin;
                break;
            }
        // Nobody is ready to take the event, so it stays queued. A later read, or a pin that
        // enters RUN, calls this function again.
        if (reader == nullptr)
            return;

        auto read = reader->reads.front();
        reader->reads.pop_front();
        auto* header = read.header;
        // Cannot wrap below zero, because validHeader let no frame shorter than a KSMUSICFORMAT
        // into the queue. A frame of just that size has room for no bytes: its read completes
        // empty and the event stays.
        const auto capacity = header->FrameExtent - sizeof (KSMUSICFORMAT);
        // With a frame of 16 bytes and a 12-byte event, 8 bytes remain after the 8-byte event
        // header: the first read takes 8 and the next one the other 4.
        const auto count = std::min<std::size_t> (event.bytes.size(), capacity);
        auto* frame = static_cast<std::uint8_t*> (header->Data);
        KSMUSICFORMAT music{ 0, static_cast<ULONG> (count) };
        std::memcpy (frame, &music, sizeof (music));
        std::memcpy (frame + sizeof (music), event.bytes.data(), count);
        // Events are padded to 4 bytes, so 8 + 3 = 11 becomes 12. The limit matters for a frame
        // whose length is no multiple of 4: with 11 bytes the rounded 12 would claim more than the
        // frame has.
        header->DataUsed = static_cast<ULONG> (
            std::min<std::size_t> ((sizeof (music) + count + 3) / 4 * 4, header->FrameExtent));
        // An event longer than the frame goes on in the next read.
        event.bytes.erase (event.bytes.begin(), event.bytes.begin() + static_cast<long> (count));
        // bytesToHost is the sum of the bytes still in toHost and must fall with each piece
        // removed; otherwise sendEvent would find the device buffer full too early.
        filter->bytesToHost -= count;
        if (event.bytes.empty())
            filter->toHost.pop_front();
        logCall ("IOCTL_KS_READ_STREAM",
                 "pin " + std::to_string (reader->pinId) + " completed with "
                     + std::to_string (count) + " bytes",
                 0);
        completeRequest (*reader, read.request, ERROR_SUCCESS, read.outputSize);
    }
}

/** Ends every pending request of the pin with `error`. */
void endPending (PinFile& pin, DWORD error)
{
    // The loop walks a copy, so it does not depend on the pin's own list staying unchanged while
    // requests are completed.
    auto pending = pin.pending;
    // Emptied first, so that no read which is about to be ended can still be picked for delivery.
    pin.reads.clear();
    for (auto& request : pending)
        completeRequest (pin, request, error, 0);
}

// Shared by reads and writes: the header must fit the buffer it came in, and the frame must hold
// at least one event header. That Data really points to FrameExtent bytes is the caller's promise
// and cannot be tested here.
bool validHeader (void* output, DWORD outputSize)
{
    if (output == nullptr || outputSize < sizeof (KSSTREAM_HEADER))
        return false;
    const auto* header = static_cast<const KSSTREAM_HEADER*> (output);
    return header->Size >= sizeof (KSSTREAM_HEADER) && header->Size <= outputSize
           && header->Data != nullptr && header->FrameExtent >= sizeof (KSMUSICFORMAT);
}

// Allows a step of one up or down, or the state the pin already has. STOP (0) to PAUSE (2) is
// refused, since 2 is neither 0 nor a neighbour of it. Values above RUN are refused first, so
// `wanted + 1` cannot overflow.
IoOutcome PinFile::setState (ULONG wanted)
{
    const auto current = static_cast<ULONG> (state);
    const auto detail = std::string ("pin ") + std::to_string (pinId) + " " + stateName (current)
                        + " to " + stateName (wanted);
    // The driver moves only between neighbouring states: stop, acquire, pause, run.
    if (wanted > KSSTATE_RUN
        || (wanted != current && wanted + 1 != current && wanted != current + 1))
    {
        logCall ("Connection.STATE", detail, ERROR_BAD_COMMAND);
        return IoOutcome::completed (ERROR_BAD_COMMAND);
    }
    // Set before the two steps below, because deliverToHost chooses its reader by this field.
    state = static_cast<KSSTATE> (wanted);
    logCall ("Connection.STATE", detail, 0);
    // Ends waiting reads and writes that are not out yet alike; a write's task finds its request
    // done and sends nothing to the device.
    if (state == KSSTATE_STOP)
        endPending (*this, ERROR_OPERATION_ABORTED);
    // Reads may have been queued in ACQUIRE or PAUSE and events may have come in meanwhile.
    // Nothing else would bring the two together until the next read or event.
    if (state == KSSTATE_RUN)
        deliverToHost (filter);
    notifyChanged();
    return IoOutcome::completed (ERROR_SUCCESS);
}

// Refuses the wrong direction, then a malformed header, then a stopped pin. Any other state queues
// the read, even before RUN, so a host can post its buffers ahead of starting the stream.
IoOutcome PinFile::read (const std::shared_ptr<IoRequest>& request, void* output, DWORD outputSize)
{
    const auto& spec = filter->spec.pins[pinId];
    const auto detail = "pin " + std::to_string (pinId);
    DWORD error = ERROR_SUCCESS;
    if (spec.dataFlow != KSPIN_DATAFLOW_OUT)
        error = ERROR_INVALID_FUNCTION;
    else if (!validHeader (output, outputSize))
        error = ERROR_INVALID_PARAMETER;
    else if (state == KSSTATE_STOP)
        error = ERROR_BAD_COMMAND;
    if (error != ERROR_SUCCESS)
    {
        logCall ("IOCTL_KS_READ_STREAM", detail, error);
        return IoOutcome::completed (error);
    }
    logCall ("IOCTL_KS_READ_STREAM", detail, ERROR_IO_PENDING);
    reads.push_back ({ request, static_cast<KSSTREAM_HEADER*> (output), outputSize });
    // Delivered later, on the machine's thread, so that the request is pending by then.
    auto f = filter;
    // Captures the filter and not the pin: the task then works on whatever reads are queued when
    // it runs, and does nothing if this one has been taken out by then.
    schedule (Clock::now(), [f] (Deferred&) { deliverToHost (f); });
    return IoOutcome::pendingRequest();
}

// Checks and copies the whole frame before it returns, so the later task does not read the
// caller's memory again. The result is one run of bytes, however many events the frame held.
IoOutcome PinFile::write (const std::shared_ptr<IoRequest>& request, void* output, DWORD outputSize)
{
    const auto& spec = filter->spec.pins[pinId];
    const auto detail = "pin " + std::to_string (pinId);
    const auto refuse = [&] (DWORD error, const std::string& why)
    {
        logCall ("IOCTL_KS_WRITE_STREAM", detail + why, error);
        return IoOutcome::completed (error);
    };
    if (spec.dataFlow != KSPIN_DATAFLOW_IN)
        return refuse (ERROR_INVALID_FUNCTION, "");
    if (!validHeader (output, outputSize))
        return refuse (ERROR_INVALID_PARAMETER, ": malformed stream header");
    if (state == KSSTATE_STOP)
        return refuse (ERROR_BAD_COMMAND, ": pin stopped");

    // The events of the frame: a KSMUSICFORMAT and its bytes each, on 4-byte boundaries; the
    // first always, further ones while they start inside DataUsed. Every length is bounded by
    // the frame.
    const auto* header = static_cast<const KSSTREAM_HEADER*> (output);
    const auto* frame = static_cast<const std::uint8_t*> (header->Data);
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
    // The body runs before DataUsed is looked at, so a frame with DataUsed 0 still yields its
    // first event.
    do
    {
        if (position + sizeof (KSMUSICFORMAT) > header->FrameExtent)
            return refuse (ERROR_INVALID_PARAMETER, ": event header beyond the frame");
        KSMUSICFORMAT music{};
        std::memcpy (&music, frame + position, sizeof (music));
        // The room left is worked out by subtraction instead of adding ByteCount to the position,
        // so a huge count cannot overflow the sum. The check above guarantees that the difference
        // is not negative.
        if (music.ByteCount > header->FrameExtent - position - sizeof (music))
            return refuse (ERROR_INVALID_PARAMETER, ": byte count beyond the frame");
        const auto* data = frame + position + sizeof (music);
        bytes.insert (bytes.end(), data, data + music.ByteCount);
        // An event of 3 bytes takes 8 + 3 = 11, rounded to 12, so the next header is looked for at
        // offset 12. With DataUsed 24 a second such event is read and the loop ends at 24.
        position += (sizeof (music) + music.ByteCount + 3) / 4 * 4;
    } while (position < header->DataUsed);

    // Comes after the frame has been parsed, so a malformed frame gets its own error even when
    // writes are set to be refused.
    if (filter->writeMode == WriteMode::refuse)
        return refuse (filter->refusal, ": refused");
    logCall ("IOCTL_KS_WRITE_STREAM", detail + ", " + std::to_string (bytes.size()) + " bytes",
             ERROR_IO_PENDING);
    // No task is scheduled, so the request stays open until something else ends it, such as
    // stopping the pin or unplugging the filter.
    if (filter->writeMode == WriteMode::neverComplete)
        return IoOutcome::pendingRequest();

    // A write is not due before the one ahead of it, even if the delay was shortened in between.
    // With the first due at 10 ms, a second made at 2 ms without delay is also due at 10 ms and
    // runs after it, by insertion order.
    const auto due = std::max (Clock::now() + filter->writeDelay, filter->lastWriteDone);
    filter->lastWriteDone = due;
    auto pin = self.lock();
    schedule (due,
              [pin, request, bytes, outputSize] (Deferred& deferred)
              {
                  if (request->done)
                      return; // cancelled, stopped or closed before it went out
                  // Looked up when the write falls due, not when it was made, so a device attached
                  // in the meantime receives the bytes. Without a device they are dropped and the
                  // write still succeeds.
                  auto device = pin->filter->present ? pin->filter->device : nullptr;
                  if (device == nullptr)
                  {
                      completeRequest (*pin, request, ERROR_SUCCESS, outputSize);
                      return;
                  }
                  // The device has the bytes by the time the host sees the write complete.
                  deferred.push_back (
                      [device, pin, request, bytes, outputSize]
                      {
                          // Runs without the machine's lock, since a device may answer from inside
                          // receive() through sendEvent. The lock is taken again just for the
                          // completion.
                          device->receive (bytes);
                          std::lock_guard held (lock());
                          completeRequest (*pin, request, ERROR_SUCCESS, outputSize);
                      });
              });
    return IoOutcome::pendingRequest();
}

/** The parts of a property request that both kinds of file answer. */
struct Property
{
    GUID set;
    ULONG id;
    ULONG flags;
    // True when the input was long enough to carry a pin number; `pin` has a meaning only then.
    bool hasPin;
    ULONG pin;
};

std::optional<Property> readProperty (const void* input, DWORD inputSize)
{
    if (input == nullptr || inputSize < sizeof (KSPROPERTY))
        return std::nullopt;
    // Zeroed and then filled with as much as the caller sent, so a plain KSPROPERTY and the longer
    // KSP_PIN go the same way. The copy also avoids any need for the input to be aligned.
    KSP_PIN request{};
    std::memcpy (&request, input, std::min<std::size_t> (inputSize, sizeof (request)));
    return Property{ request.Property.Set, request.Property.Id, request.Property.Flags,
                     inputSize >= sizeof (KSP_PIN), request.PinId };
}

IoOutcome FilterFile::control (const std::shared_ptr<IoRequest>& request, DWORD code, void* input,
                               DWORD inputSize, void* output, DWORD outputSize)
{
    const auto outcome = answer (code, input, inputSize, output, outputSize);
    // Deferring needs a caller that can wait: the handle opened for overlapped I/O and an
    // OVERLAPPED given with the call. In the other cases the answer is returned at once even if
    // the filter is set to answer later.
    if (!filter->propertiesAnsweredLater || code != IOCTL_KS_PROPERTY || !overlappedIo
        || request->overlapped == nullptr)
        return outcome;
    // The answer is in the caller's buffer already; only its completion comes later.
    auto file = self.lock();
    // Errors take this way too: the caller first sees a pending request and then gets the failure
    // on completion. The strong reference keeps the file alive until then.
    schedule (Clock::now(), [file, request, outcome] (Deferred&)
              { completeRequest (*file, request, outcome.error, outcome.bytes); });
    return IoOutcome::pendingRequest();
}

// Decides in a fixed order: filter removed, unknown code, malformed input, injected fault, not a
// GET, then the property itself. The order settles which error a request with several problems
// gets.
IoOutcome FilterFile::answer (DWORD code, void* input, DWORD inputSize, void* output,
                              DWORD outputSize)
{
    const auto id = std::to_string (filter->id);
    if (!filter->present)
    {
        logCall ("DeviceIoControl", "filter " + id + " removed", ERROR_DEVICE_NOT_CONNECTED);
        return IoOutcome::completed (ERROR_DEVICE_NOT_CONNECTED);
    }
    if (code != IOCTL_KS_PROPERTY)
    {
        logCall ("DeviceIoControl", "filter " + id + " code " + std::to_string (code),
                 ERROR_INVALID_FUNCTION);
        return IoOutcome::completed (ERROR_INVALID_FUNCTION);
    }
    const auto property = readProperty (input, inputSize);
    // Wraps the property results so that each is logged with the error the caller sees; the
    // outcome passes through unchanged.
    const auto finish = [&] (IoOutcome outcome, const std::string& what)
    {
        logCall ("IOCTL_KS_PROPERTY",
                 "filter " + id + " " + what + " output " + std::to_string (outputSize),
                 outcome.error);
        return outcome;
    };
    if (!property)
        return finish (IoOutcome::completed (ERROR_INVALID_PARAMETER), "malformed request");

    const auto name = propertyName (property->set, property->id);
    const auto pinCount = static_cast<ULONG> (filter->spec.pins.size());
    // A request without a pin number is matched as -1, so a fault set for a certain pin does not
    // hit it, while one set for any pin does.
    const int faultPin = property->hasPin ? static_cast<int> (property->pin) : -1;
    // Ahead of the checks for support, so a fault can replace the answer of any property,
    // including one that this filter would not answer anyway.
    if (auto fault = propertyFault (*filter, property->set, property->id, faultPin))
        return finish (IoOutcome::completed (*fault), name + " (fault)");
    if ((property->flags & KSPROPERTY_TYPE_GET) == 0)
        return finish (IoOutcome::completed (ERROR_NOT_FOUND), name + " not settable");

    if (property->set == KSPROPSETID_Topology)
    {
        if (property->id != KSPROPERTY_TOPOLOGY_NODES)
            return finish (IoOutcome::completed (ERROR_NOT_FOUND), name);
        std::vector<std::vector<std::uint8_t>> nodes;
        for (const auto& node : filter->spec.topologyNodes)
            nodes.push_back (bytesOf (node));
        return finish (answerWith (multipleItems (nodes), output, outputSize), name);
    }
    if (property->set != KSPROPSETID_Pin)
        return finish (IoOutcome::completed (ERROR_SET_NOT_FOUND), name);
    // The number of pins belongs to the filter as a whole, so it is answered before a pin number
    // is demanded.
    if (property->id == KSPROPERTY_PIN_CTYPES)
        return finish (answerWith (bytesOf (pinCount), output, outputSize), name);
    const auto what = name + " pin " + std::to_string (property->pin);
    // Guards the index into spec.pins below. A filter from FilterSpec::midi has 4 pins, so 0 to 3
    // pass and 4 is refused.
    if (!property->hasPin || property->pin >= pinCount)
        return finish (IoOutcome::completed (ERROR_INVALID_PARAMETER), what);
    const auto answer =
        pinProperty (*filter, filter->spec.pins[property->pin], property->pin, property->id);
    if (!answer)
        return finish (IoOutcome::completed (ERROR_NOT_FOUND), what);
    return finish (answerWith (*answer, output, outputSize), what);
}

// Routes reads and writes to the streams. Of the properties a pin answers just Connection.STATE;
// questions about its data ranges or name go to the filter's handle.
IoOutcome PinFile::control (const std::shared_ptr<IoRequest>& request, DWORD code, void* input,
                            DWORD inputSize, void* output, DWORD outputSize)
{
    if (!filter->present)
    {
        logCall ("DeviceIoControl", "pin of a removed filter", ERROR_DEVICE_NOT_CONNECTED);
        return IoOutcome::completed (ERROR_DEVICE_NOT_CONNECTED);
    }
    if (code == IOCTL_KS_READ_STREAM)
        return read (request, output, outputSize);
    if (code == IOCTL_KS_WRITE_STREAM)
        return write (request, output, outputSize);
    if (code != IOCTL_KS_PROPERTY)
    {
        logCall ("DeviceIoControl", "pin code " + std::to_string (code), ERROR_INVALID_FUNCTION);
        return IoOutcome::completed (ERROR_INVALID_FUNCTION);
    }

    const auto property = readProperty (input, inputSize);
    if (!property)
    {
        logCall ("IOCTL_KS_PROPERTY", "pin: malformed request", ERROR_INVALID_PARAMETER);
        return IoOutcome::completed (ERROR_INVALID_PARAMETER);
    }
    const auto name = propertyName (property->set, property->id);
    if (auto fault = propertyFault (*filter, property->set, property->id, static_cast<int> (pinId)))
    {
        logCall ("IOCTL_KS_PROPERTY", name + " pin " + std::to_string (pinId) + " (fault)", *fault);
        return IoOutcome::completed (*fault);
    }
    if (property->set != KSPROPSETID_Connection || property->id != KSPROPERTY_CONNECTION_STATE)
    {
        // Tells a known set with an unknown property apart from a set that pins do not have.
        const auto error =
            property->set == KSPROPSETID_Connection ? ERROR_NOT_FOUND : ERROR_SET_NOT_FOUND;
        logCall ("IOCTL_KS_PROPERTY", name + " pin " + std::to_string (pinId), error);
        return IoOutcome::completed (error);
    }
    // SET is tested first; a request without that flag is answered as a GET, whatever its other
    // flags are.
    if ((property->flags & KSPROPERTY_TYPE_SET) != 0)
    {
        // A property's value travels in the output buffer, also when it is set.
        if (output == nullptr || outputSize < sizeof (ULONG))
            return IoOutcome::completed (ERROR_INVALID_PARAMETER);
        ULONG wanted = 0;
        std::memcpy (&wanted, output, sizeof (wanted));
        return setState (wanted);
    }
    return answerWith (bytesOf (static_cast<ULONG> (state)), output, outputSize);
}

// Plugging ------------------------------------------------------------------------------------

void writeRegistryKeys (const FilterSpec& spec)
{
    auto& store = registryStore();
    bool created = false;
    auto* parameters = store.create (interfaceKeyPath (spec), true, created);
    // The key may be left from an earlier filter at the same path. Without clearing it, a filter
    // that has no friendly name would inherit the old one.
    parameters->values.clear();
    if (spec.friendlyName)
        parameters->values.push_back (
            { "FriendlyName", REG_SZ,
              std::vector<std::uint8_t> (spec.friendlyName->begin(), spec.friendlyName->end()) });
    // Registry text is stored with its terminating zero, which the range copied from the string
    // does not include.
    if (spec.friendlyName)
        parameters->values.back().data.push_back (0);
    if (spec.service.empty())
        return;
    auto* service = store.create (
        "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\" + spec.service, true, created);
    std::vector<std::uint8_t> image (spec.imagePath.begin(), spec.imagePath.end());
    image.push_back (0);
    // Several filters can name the same service, so an existing value is overwritten in place and
    // the rest of that key stays as it is.
    if (auto* value = service->value ("ImagePath"))
        value->data = image;
    else
        service->values.push_back ({ "ImagePath", REG_EXPAND_SZ, image });
}

/** `announce` false: the filter was there before anyone could listen (the machine's boot). */
FilterId plugInLocked (const FilterSpec& spec, int device, bool announce = true)
{
    // The caller holds the lock. The new filter is a fresh object with a new id, even for a path
    // known before, so write mode, faults and device do not carry over; whoever replugs must set
    // them again.
    auto& m = machine();
    m.filters.erase (std::remove_if (m.filters.begin(), m.filters.end(),
                                     [&] (const auto& f) {
                                         return !f->present
                                                && equalsIgnoringCase (f->spec.interfacePath,
                                                                       spec.interfacePath);
                                     }),
                     m.filters.end());
    // A path has at most one present filter. An older one that is still present is taken off here
    // and its requests are ended, but it stays in the list until the path is plugged in once more.
    for (auto& f : m.filters)
        if (f->present && equalsIgnoringCase (f->spec.interfacePath, spec.interfacePath))
        {
            f->present = false;
            for (auto& pin : openPins (*f))
                endPending (*pin, ERROR_DEVICE_NOT_CONNECTED);
        }

    auto filter = std::make_shared<Filter>();
    filter->id = m.nextFilter++;
    filter->deviceInstance = device;
    filter->spec = spec;
    m.filters.push_back (filter);
    // Before the broadcast, so a listener that looks up the friendly name on arrival already finds
    // it.
    writeRegistryKeys (spec);
    logCall ("plug in", spec.interfacePath, 0);
    if (announce)
        broadcastDeviceInterfaceChange (DBT_DEVICEARRIVAL, spec.interfaceClass, spec.interfacePath);
    notifyChanged();
    return filter->id;
}

// Does nothing for a filter that is already gone, so a repeated unplug causes no second log entry
// or broadcast. The object stays listed, and open handles keep it and learn from `present` that
// the device has left.
void unplugLocked (Filter& filter, bool announce)
{
    if (!filter.present)
        return;
    filter.present = false;
    // The queue and its byte count have to be reset together, as sendEvent trusts the count.
    filter.toHost.clear();
    filter.bytesToHost = 0;
    for (auto& pin : openPins (filter))
        endPending (*pin, ERROR_DEVICE_NOT_CONNECTED);
    logCall ("unplug", filter.spec.interfacePath, 0);
    if (announce)
        broadcastDeviceInterfaceChange (DBT_DEVICEREMOVECOMPLETE, filter.spec.interfaceClass,
                                        filter.spec.interfacePath);
    notifyChanged();
}

// Uses the text up to the first zero, or the whole value if there is none. A missing value and one
// of another type both give the fallback.
std::string readText (RegistryStore::Key& key, const char* name, const std::string& fallback)
{
    auto* value = key.value (name);
    if (value == nullptr || (value->type != REG_SZ && value->type != REG_EXPAND_SZ))
        return fallback;
    std::string text (value->data.begin(), value->data.end());
    return text.substr (0, text.find ('\0'));
}

std::optional<DWORD> readNumber (RegistryStore::Key& key, const char* name)
{
    auto* value = key.value (name);
    if (value == nullptr || value->type != REG_DWORD || value->data.size() != 4)
        return std::nullopt;
    // Little-endian: the bytes 10 27 00 00 give 0x2710, which is 10000. The top byte is widened to
    // DWORD before its shift, since as an int a value from 0x80 up would run into the sign bit.
    return static_cast<DWORD> (value->data[0] | value->data[1] << 8 | value->data[2] << 16
                               | static_cast<DWORD> (value->data[3]) << 24);
}

/** The faults that a description switches on in a simulated synthesizer. */
struct SynthesizerFaults
{
    // An empty optional means that the description says nothing, and the synthesizer's own default
    // is then left alone.
    std::optional<DWORD> dinPacing, maxEventBytes, dropReplies, truncateDump, oversizeSysex;
    bool truncatedDumpTerminated = true;
    std::vector<std::uint8_t> garbage;
};

// Reads the key in one go while the lock is held, because the values are applied later without it,
// when the store may not be touched.
SynthesizerFaults readSynthesizerFaults (RegistryStore::Key& key)
{
    SynthesizerFaults faults;
    faults.dinPacing = readNumber (key, "DinPacing");
    faults.maxEventBytes = readNumber (key, "MaxEventBytes");
    faults.dropReplies = readNumber (key, "DropReplies");
    faults.truncateDump = readNumber (key, "TruncateDump");
    faults.truncatedDumpTerminated = readNumber (key, "TruncatedDumpTerminated").value_or (1) != 0;
    faults.oversizeSysex = readNumber (key, "OversizeSysex");
    // Takes the raw bytes of the value whatever its registry type.
    if (auto* garbage = key.value ("Garbage"))
        faults.garbage = garbage->data;
    return faults;
}

void applySynthesizerFaults (SimulatedTarvell& synth, const SynthesizerFaults& faults)
{
    // Caps the number at 1 << 24 (16777216), so it fits an int: 0xFFFFFFFF becomes 16777216
    // instead of turning negative.
    const auto count = [] (DWORD number)
    { return static_cast<int> (std::min<DWORD> (number, 1u << 24)); };
    if (faults.dinPacing)
        synth.setDinPacing (*faults.dinPacing != 0);
    if (faults.maxEventBytes)
        synth.setMaxEventBytes (count (*faults.maxEventBytes));
    if (faults.dropReplies)
        synth.dropReplies (count (*faults.dropReplies));
    if (faults.truncateDump)
        synth.truncateNextDump (count (*faults.truncateDump), faults.truncatedDumpTerminated);
    // Sent at once, the bytes would wait in the device and reach a reader that has no listener
    // yet (the port library drops that input) as often as not. Held until the host first writes,
    // they come first to a listening editor every time, as from a synthesizer that talks as it
    // is addressed.
    if (!faults.garbage.empty())
        synth.sendGarbageWhenAddressed (faults.garbage);
    if (faults.oversizeSysex)
        synth.sendOversizeSysex (std::min<std::size_t> (*faults.oversizeSysex, 1 << 16));
}

// Needed after each plugging in, because plugInLocked makes a new Filter that starts with the
// default write settings.
void applyFilterFaults (Filter& filter, const DescribedFilter& described)
{
    filter.writeMode = described.writeMode;
    filter.writeDelay = described.writeDelay;
}

// The description of the machine in the registry store: one key per filter.
void bootLocked()
{
    auto& m = machine();
    // Runs once, until reset clears the flag. The flag is set before any filter is plugged in, so
    // a call that comes back here returns at once instead of booting twice.
    if (m.booted)
        return;
    m.booted = true;
    m.described.clear();
    auto* filters =
        registryStore().find ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvell Simulation\\Filters");
    if (filters == nullptr)
        return;
    for (auto& [lower, key] : filters->children)
    {
        const auto path = readText (*key, "InterfacePath", "");
        if (path.empty())
        {
            std::fprintf (stderr, "[stand-in] simulated filter %s has no InterfacePath: skipped\n",
                          key->name.c_str());
            continue;
        }
        // Kept apart from an empty name: without the value no FriendlyName is written to the
        // interface's key, while a present but empty one is written as empty text.
        std::optional<std::string> friendlyName;
        if (key->value ("FriendlyName") != nullptr)
            friendlyName = readText (*key, "FriendlyName", "");
        const auto format = lowerCase (readText (*key, "Format", "private"));
        const GUID& subFormat = format == "standard"            ? KSDATAFORMAT_SUBTYPE_MIDI
                                : format == "private-alternate" ? privateMidiFormatAlternate
                                                                : privateMidiFormat;
        DescribedFilter described;
        described.name = key->name;
        described.spec = FilterSpec::midi (path, friendlyName, subFormat);
        auto& spec = described.spec;
        spec.service = readText (*key, "Service", spec.service);
        spec.imagePath = readText (*key, "ImagePath", spec.imagePath);
        // Applies to all pins of the filter, but matters for the two sink pins alone, since
        // KsCreatePin turns bridge pins away before it counts instances.
        if (auto instances = readNumber (*key, "PinInstances"))
            for (auto& pin : spec.pins)
                pin.possibleInstances = *instances;

        // An unknown word is reported and leaves the mode at complete. An unknown Format, in
        // contrast, falls back to the private format without a message.
        const auto writeMode = lowerCase (readText (*key, "WriteMode", "complete"));
        if (writeMode == "refuse")
            described.writeMode = WriteMode::refuse;
        else if (writeMode == "never-complete")
            described.writeMode = WriteMode::neverComplete;
        else if (writeMode != "complete")
            std::fprintf (stderr, "[stand-in] simulated filter %s: unknown WriteMode \"%s\"\n",
                          key->name.c_str(), writeMode.c_str());
        described.writeDelay =
            std::chrono::microseconds (readNumber (*key, "WriteDelay").value_or (0));

        described.device = m.nextDevice++;
        // Present since the machine was switched on: a program that is already listening when
        // the machine boots (at the first call that looks at it) hears of no arrival.
        described.id = plugInLocked (spec, described.device, false);
        // Not null, as the filter was plugged in just above under the same lock. The machine's
        // list owns it, so the reference outlives the pointer returned here.
        auto& filter = *findFilter (described.id);
        applyFilterFaults (filter, described);
        if (readNumber (*key, "Synthesizer").value_or (0) != 0)
        {
            auto synth = std::make_shared<SimulatedTarvell> (readText (*key, "ParameterTable", ""));
            // Both directions have to be set: sendEvent finds the filter through the device's id
            // and then checks that the filter points back to this device.
            bindDevice (*synth, described.id);
            filter.device = synth;
            described.attached = synth;
            // The synthesizer's setters take its own lock and then, as it sends, the machine's:
            // they run on the machine's thread without the machine's lock, before anything that
            // the host writes later can reach the synthesizer.
            schedule (Clock::now(),
                      [synth, faults = readSynthesizerFaults (*key)] (Deferred& deferred) {
                          deferred.push_back ([synth, faults]
                                              { applySynthesizerFaults (*synth, faults); });
                      });
        }
        m.described.push_back (std::move (described));
    }
}

// Driving the machine from outside the process -------------------------------------------------

void reportControl (const std::string& text)
{
    std::fprintf (stderr, "[stand-in] simulation control: %s\n", text.c_str());
}

/** One line of the control pipe: "unplug NAME" or "plug NAME", NAME a filter's key name. */
void runControlCommand (const std::string& line)
{
    // Splits at the first space alone, so a key name may contain spaces: "unplug Left Rack" gives
    // the verb "unplug" and the name "Left Rack". A line without a space is all verb with an empty
    // name.
    const auto space = line.find (' ');
    const auto verb = lowerCase (line.substr (0, space));
    const auto name = space == std::string::npos ? std::string() : line.substr (space + 1);
    if (verb != "plug" && verb != "unplug")
    {
        reportControl ("unknown command \"" + line + "\"");
        return;
    }

    std::lock_guard held (lock());
    bootLocked();
    auto& described = machine().described;
    // Searches the filters described in the registry; those plugged in through SimulatedMachine
    // cannot be named from outside.
    const auto found =
        std::find_if (described.begin(), described.end(),
                      [&] (const auto& d) { return equalsIgnoringCase (d.name, name); });
    if (found == described.end())
    {
        reportControl ("no simulated filter is named \"" + name + "\"");
        return;
    }
    // Null when another filter has since been plugged in at the same path and the old entry was
    // dropped; that counts as not present.
    auto filter = findFilter (found->id);
    const bool present = filter != nullptr && filter->present;
    if (verb == "unplug")
    {
        if (present)
            unplugLocked (*filter, true);
        return;
    }
    if (present)
        return;
    found->id = plugInLocked (found->spec, found->device);
    filter = findFilter (found->id);
    applyFilterFaults (*filter, *found);
    if (found->attached != nullptr)
    {
        // The device object is the same as before, with whatever state it has, but the filter has
        // a new id, so the binding must be renewed or its events would be refused.
        bindDevice (*found->attached, found->id);
        filter->device = found->attached;
    }
}

// Takes the path by value because the detached thread runs on after its starter has returned. Each
// failure is reported and ends the watching; the simulation goes on without it.
void runControl (const std::string path)
{
    struct stat info
    {
    };
    if (::stat (path.c_str(), &info) != 0)
    {
        // EEXIST is accepted: another process may have made the pipe between the two calls.
        if (::mkfifo (path.c_str(), 0600) != 0 && errno != EEXIST)
        {
            reportControl ("cannot make the pipe " + path + ": " + std::strerror (errno));
            return;
        }
    }
    else if (!S_ISFIFO (info.st_mode))
    {
        reportControl (path + " is not a named pipe: not watched");
        return;
    }

    // Opened for writing too: with a writer of its own the pipe never reports its end, so the
    // reader waits for the next command instead of waking again after each writer has closed it.
    const int pipe = ::open (path.c_str(), O_RDWR | O_CLOEXEC);
    if (pipe < 0)
    {
        reportControl ("cannot open the pipe " + path + ": " + std::strerror (errno));
        return;
    }
    constexpr std::size_t longestLine = 4096;
    std::string pending;
    char buffer[512];
    for (;;)
    {
        const auto got = ::read (pipe, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        pending.append (buffer, static_cast<std::size_t> (got));
        // One read may bring several commands or a part of one. After "plug A\nunpl" the first
        // command runs and "unpl" waits for the rest.
        for (auto end = pending.find ('\n'); end != std::string::npos; end = pending.find ('\n'))
        {
            auto line = pending.substr (0, end);
            pending.erase (0, end + 1);
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.pop_back();
            if (!line.empty() && line[0] != '#')
                runControlCommand (line);
        }
        // Measured after the complete lines have been taken out, so it concerns the unfinished
        // rest alone and bounds what a writer that sends no newline can pile up.
        if (pending.size() > longestLine)
        {
            reportControl ("a line longer than 4096 bytes: skipped");
            pending.clear();
        }
    }
    ::close (pipe);
}

/** Starts watching the pipe that TARVELL_SIMULATION_CONTROL names, once per process. */
void watchControlPipeLocked()
{
    static bool watching = false;
    const char* path = std::getenv ("TARVELL_SIMULATION_CONTROL");
    // Nothing is remembered while the variable is unset or empty, so each later call looks again
    // until a pipe is named.
    if (watching || path == nullptr || *path == 0)
        return;
    watching = true;
    std::thread (runControl, std::string (path)).detach();
}

// Its initializer registers the opener during static initialization, before main. The opener goes
// through machineFilters, so opening a device is one of the calls that boot the machine.
const bool openerInstalled = []
{
    addDeviceOpener (
        [] (const std::string& path, DWORD, DWORD& error) -> std::shared_ptr<FileObject>
        {
            for (auto& filter : machineFilters())
            {
                if (!equalsIgnoringCase (filter->spec.interfacePath, path))
                    continue;
                if (!filter->present)
                    continue;
                auto file = std::make_shared<FilterFile>();
                file->filter = filter;
                // Must be set before the file is used: control() locks it to keep the file alive
                // for a deferred answer.
                file->self = file;
                logCall ("CreateFileA", path, 0);
                return file;
            }
            // rfind with position 0 is a prefix test. Failed opens are logged for device paths
            // alone, so attempts at ordinary files do not fill the log.
            if (path.rfind ("\\\\?\\", 0) == 0)
                logCall ("CreateFileA", path, ERROR_FILE_NOT_FOUND);
            error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        });
    return true;
}();
} // namespace

namespace tarvell::platform::detail
{
void bindDevice (MidiDevice& device, FilterId filter)
{
    device.filter = filter;
}

// The way in for code that looks at the filters: it boots the machine on first use and starts the
// control pipe. The reference leads to the live list, so it is to be used under the lock.
std::vector<std::shared_ptr<Filter>>& machineFilters()
{
    bootLocked();
    watchControlPipeLocked();
    return machine().filters;
}

void logCall (std::string call, std::string detail, DWORD error)
{
    auto& calls = machine().calls;
    calls.push_back ({ std::move (call), std::move (detail), error });
    // The oldest entries go first, so a long run keeps its latest calls.
    while (calls.size() > callLogLimit)
        calls.pop_front();
    // Tests wait for calls to appear in the log.
    notifyChanged();
}

std::string guidText (const GUID& g)
{
    // The text has 38 characters with its braces, so 40 leaves room for the terminating zero.
    char text[40];
    std::snprintf (text, sizeof (text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                   static_cast<unsigned> (g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                   g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

std::string interfaceKeyPath (const FilterSpec& spec)
{
    auto name = spec.interfacePath;
    std::replace (name.begin(), name.end(), '\\', '#');
    return "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\"
           + guidText (spec.interfaceClass) + "\\" + name + "\\#\\Device Parameters";
}
} // namespace tarvell::platform::detail

// The test-facing machine ---------------------------------------------------------------------

namespace tarvell::sim
{
MidiDevice::~MidiDevice() = default;

bool MidiDevice::sendEvent (std::vector<std::uint8_t> event, Clock::time_point readyAt)
{
    std::lock_guard held (lock());
    auto filter = findFilter (this->filter);
    // A device that was replaced through attach, or whose filter was unplugged, is turned away
    // here, and so is an empty event, which deliverToHost could only pass on as an empty read.
    if (filter == nullptr || !filter->present || filter->device.get() != this || event.empty())
        return false;
    // The event is dropped whole, not cut: with 1048570 bytes waiting, one of 10 bytes is refused
    // while one of 6 still fits.
    if (filter->bytesToHost + event.size() > deviceBufferLimit)
    {
        logCall ("device send",
                 "device buffer full: " + std::to_string (event.size()) + " bytes dropped",
                 ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    filter->bytesToHost += event.size();
    filter->toHost.push_back ({ std::move (event), readyAt });
    // If the event is ready and a running pin has a read waiting, that read completes inside this
    // call; otherwise the event waits or a timer is set.
    deliverToHost (filter);
    notifyChanged();
    return true;
}

FilterSpec FilterSpec::midi (std::string interfacePath, std::optional<std::string> friendlyName,
                             const GUID& subFormat)
{
    FilterSpec spec;
    spec.interfacePath = std::move (interfacePath);
    spec.friendlyName = std::move (friendlyName);
    DataRange range;
    range.subFormat = subFormat;
    DataRange bus;
    bus.subFormat = KSDATAFORMAT_SUBTYPE_MIDI_BUS;
    // The position in this list is the pin id. The names are the host's view and the data flow is
    // the filter's: the host writes to pin 0, "MIDI Out", whose data flows in, and reads from pin
    // 2. Pins 1 and 3 face the device and cannot be opened.
    spec.pins = {
        { KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK, { range }, 1, "MIDI Out", GUID_NULL },
        { KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_BRIDGE, { bus }, 0, "", GUID_NULL },
        { KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_SINK, { range }, 1, "MIDI In", GUID_NULL },
        { KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_BRIDGE, { bus }, 0, "", GUID_NULL },
    };
    return spec;
}

// Brings the machine back to its state after boot. Numbering starts again at 1, so an id from
// before the reset may now name another filter and should not be kept.
void SimulatedMachine::reset()
{
    std::lock_guard held (lock());
    auto& m = machine();
    for (auto& filter : m.filters)
    {
        unplugLocked (*filter, false);
        // Open handles still own the filter, so without this they would keep the device alive too,
        // and a write already scheduled could still reach it.
        filter->device = nullptr;
    }
    m.filters.clear();
    m.calls.clear();
    m.nextFilter = 1;
    m.nextDevice = 1;
    // Must be cleared before the call below, or bootLocked would return at once and leave the
    // machine without its described filters.
    m.booted = false;
    setBuiltinLibraryAvailableLocked ("ksuser.dll", true);
    bootLocked();
}

FilterId SimulatedMachine::plugIn (const FilterSpec& filter)
{
    std::lock_guard held (lock());
    // Booting first gives the described filters the lowest ids and device numbers, whether or not
    // anything looked at the machine before.
    bootLocked();
    return plugInLocked (filter, machine().nextDevice++);
}

std::vector<FilterId> SimulatedMachine::plugInDevice (const std::vector<FilterSpec>& interfaces)
{
    std::lock_guard held (lock());
    bootLocked();
    // One number for all the interfaces, which marks them as parts of one device; plugIn takes a
    // new number for each filter.
    const auto device = machine().nextDevice++;
    std::vector<FilterId> ids;
    for (const auto& spec : interfaces)
        ids.push_back (plugInLocked (spec, device));
    return ids;
}

void SimulatedMachine::unplug (FilterId id)
{
    std::lock_guard held (lock());
    if (auto filter = findFilter (id))
        unplugLocked (*filter, true);
}

bool SimulatedMachine::isPresent (FilterId id)
{
    std::lock_guard held (lock());
    auto filter = findFilter (id);
    return filter != nullptr && filter->present;
}

std::vector<FilterId> SimulatedMachine::presentFilters()
{
    std::lock_guard held (lock());
    std::vector<FilterId> ids;
    for (auto& filter : machineFilters())
        if (filter->present)
            ids.push_back (filter->id);
    return ids;
}

void SimulatedMachine::attach (FilterId id, std::shared_ptr<MidiDevice> device)
{
    std::lock_guard held (lock());
    auto filter = findFilter (id);
    if (filter == nullptr)
        return;
    // The old device gets id 0, which no filter has, so its later events are refused. Events it
    // had already queued are dropped below and do not mix with those of the new device.
    if (filter->device != nullptr)
        bindDevice (*filter->device, 0);
    filter->toHost.clear();
    filter->bytesToHost = 0;
    filter->device = std::move (device);
    if (filter->device != nullptr)
        bindDevice (*filter->device, id);
}

std::shared_ptr<MidiDevice> SimulatedMachine::device (FilterId id)
{
    std::lock_guard held (lock());
    auto filter = findFilter (id);
    return filter != nullptr ? filter->device : nullptr;
}

void SimulatedMachine::setWriteMode (FilterId id, WriteMode mode, DWORD refusal)
{
    std::lock_guard held (lock());
    if (auto filter = findFilter (id))
        filter->writeMode = mode, filter->refusal = refusal;
}

void SimulatedMachine::setWriteDelay (FilterId id, std::chrono::microseconds delay)
{
    std::lock_guard held (lock());
    // Affects writes made from now on; those already scheduled keep the due time they were given.
    if (auto filter = findFilter (id))
        filter->writeDelay = delay;
}

// Replaces an earlier fault for the same set, property and pin; ERROR_SUCCESS just removes it. The
// pin must match exactly, so a fault set for any pin is not lifted by clearing one for pin 2.
void SimulatedMachine::failProperty (FilterId id, const GUID& set, ULONG property, DWORD error,
                                     int pinId)
{
    std::lock_guard held (lock());
    auto filter = findFilter (id);
    if (filter == nullptr)
        return;
    auto& faults = filter->propertyFaults;
    faults.erase (std::remove_if (faults.begin(), faults.end(),
                                  [&] (const Filter::PropertyFault& f)
                                  { return f.set == set && f.id == property && f.pin == pinId; }),
                  faults.end());
    if (error != ERROR_SUCCESS)
        faults.push_back ({ set, property, pinId, error });
}

void SimulatedMachine::failPinCreation (FilterId id, ULONG pinId, DWORD error)
{
    std::lock_guard held (lock());
    if (auto filter = findFilter (id))
    {
        if (error == ERROR_SUCCESS)
            filter->pinCreationFaults.erase (pinId);
        else
            filter->pinCreationFaults[pinId] = error;
    }
}

void SimulatedMachine::setKsUserAvailable (bool available)
{
    std::lock_guard held (lock());
    setBuiltinLibraryAvailableLocked ("ksuser.dll", available);
}

void SimulatedMachine::answerPropertiesLater (FilterId id, bool later)
{
    std::lock_guard held (lock());
    if (auto filter = findFilter (id))
        filter->propertiesAnsweredLater = later;
}

std::vector<CallRecord> SimulatedMachine::calls()
{
    std::lock_guard held (lock());
    // A copy, so the caller can go through it without the lock while new calls are being logged.
    return { machine().calls.begin(), machine().calls.end() };
}

void SimulatedMachine::clearCalls()
{
    std::lock_guard held (lock());
    machine().calls.clear();
}

std::vector<KSSTATE> SimulatedMachine::pinInstances (FilterId id, ULONG pinId)
{
    std::lock_guard held (lock());
    std::vector<KSSTATE> states;
    if (auto filter = findFilter (id))
        for (auto& pin : openPins (*filter))
            if (pin->pinId == pinId)
                states.push_back (pin->state);
    return states;
}

// Does not ask whether the pin is open: a closed one that still exists counts too. With several
// instances the one created last wins.
std::optional<KSDATAFORMAT> SimulatedMachine::pinFormat (FilterId id, ULONG pinId)
{
    std::lock_guard held (lock());
    std::optional<KSDATAFORMAT> format;
    if (auto filter = findFilter (id))
        for (auto& weak : filter->pins)
            if (auto pin = std::static_pointer_cast<PinFile> (weak.lock());
                pin != nullptr && pin->pinId == pinId)
                format = pin->format;
    return format;
}

// Gives the latest request for the pin id as raw bytes, including one that KsCreatePin refused;
// empty if there was none.
std::optional<std::vector<std::uint8_t>> SimulatedMachine::pinCreationRequest (FilterId id,
                                                                               ULONG pinId)
{
    std::lock_guard held (lock());
    auto filter = findFilter (id);
    if (filter == nullptr)
        return std::nullopt;
    const auto found = filter->creationRequests.find (pinId);
    if (found == filter->creationRequests.end())
        return std::nullopt;
    return found->second;
}

bool SimulatedMachine::waitUntil (const std::function<bool()>& condition,
                                  std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;)
    {
        // Taken before the condition is tested. A change that falls between the test and the wait
        // makes the count differ, so the wait returns at once instead of missing it.
        const auto seen = changeCount();
        if (condition())
            return true;
        std::unique_lock held (lock());
        if (!changed().wait_until (held, deadline, [seen] { return changeCount() != seen; }))
        {
            // Conditions read the machine through its locking calls.
            held.unlock();
            // A last look after the time is up: the condition may depend on something that does
            // not raise the change count, such as time itself.
            return condition();
        }
    }
}
} // namespace tarvell::sim

extern "C"
{
    // Returns the error as its result. The checks run in a fixed order, from the handle to the
    // free instances, and the pin object is made after the last of them, so a refused call leaves
    // no pin behind; it does leave a log entry and, for a filter handle, the recorded request.
    DWORD WINAPI KsCreatePin (HANDLE FilterHandle, PKSPIN_CONNECT Connect, ACCESS_MASK,
                              PHANDLE ConnectionHandle)
    {
        if (ConnectionHandle == nullptr || Connect == nullptr)
            return ERROR_INVALID_PARAMETER;
        *ConnectionHandle = INVALID_HANDLE_VALUE;

        std::lock_guard held (lock());
        auto file = ObjectTable::get().findAs<FileObject> (FilterHandle, ObjectKind::file);
        // A pin or another open file is also a FileObject, so the cast is what tells a filter
        // handle from those.
        auto filterFile = std::dynamic_pointer_cast<FilterFile> (file);
        const auto fail = [&] (DWORD error, const std::string& why)
        {
            logCall ("KsCreatePin", why, error);
            return error;
        };
        if (filterFile == nullptr)
            return fail (ERROR_INVALID_HANDLE, "not a filter handle");
        auto& filter = *filterFile->filter;
        const auto what =
            "filter " + std::to_string (filter.id) + " pin " + std::to_string (Connect->PinId);
        const auto* requestBytes = reinterpret_cast<const std::uint8_t*> (Connect);
        // Recorded before the checks, so that refused requests can be looked at as well. The
        // caller must supply a whole KSDATAFORMAT right behind the KSPIN_CONNECT, as both are read
        // here without a length to check against.
        filter.creationRequests[Connect->PinId].assign (
            requestBytes, requestBytes + sizeof (KSPIN_CONNECT) + sizeof (KSDATAFORMAT));
        if (!filter.present)
            return fail (ERROR_DEVICE_NOT_CONNECTED, what);
        if (Connect->PinId >= filter.spec.pins.size())
            return fail (ERROR_INVALID_PARAMETER, what + ": no such pin");
        if (auto fault = filter.pinCreationFaults.find (Connect->PinId);
            fault != filter.pinCreationFaults.end())
            return fail (fault->second, what + " (fault)");
        const auto& pin = filter.spec.pins[Connect->PinId];
        if (Connect->PinToHandle != nullptr)
            return fail (ERROR_INVALID_PARAMETER, what + ": connection to another pin");
        if (pin.communication != KSPIN_COMMUNICATION_SINK
            && pin.communication != KSPIN_COMMUNICATION_BOTH)
            return fail (ERROR_INVALID_FUNCTION, what + ": not a sink");
        if (Connect->Interface.Set != KSINTERFACESETID_Standard
            || Connect->Interface.Id != KSINTERFACE_STANDARD_STREAMING
            || Connect->Medium.Set != KSMEDIUMSETID_Standard
            || Connect->Medium.Id != KSMEDIUM_TYPE_ANYINSTANCE)
            return fail (ERROR_NO_MATCH, what + ": interface or medium");

        // The data format follows the connection request.
        KSDATAFORMAT format{};
        std::memcpy (&format, reinterpret_cast<const BYTE*> (Connect) + sizeof (KSPIN_CONNECT),
                     sizeof (format));
        // Checks the declared size alone; bytes beyond the fixed KSDATAFORMAT are not read.
        if (format.FormatSize < sizeof (KSDATAFORMAT) || format.FormatSize > 4096)
            return fail (ERROR_INVALID_PARAMETER,
                         what + ": format size " + std::to_string (format.FormatSize));
        // Three exact GUID comparisons with no wildcards, so a host has to take the format from
        // the ranges the pin reports.
        const bool matches = std::any_of (pin.dataRanges.begin(), pin.dataRanges.end(),
                                          [&] (const DataRange& r)
                                          {
                                              return r.majorFormat == format.MajorFormat
                                                     && r.subFormat == format.SubFormat
                                                     && r.specifier == format.Specifier;
                                          });
        if (!matches)
            return fail (ERROR_NO_MATCH, what + ": no data range matches the format");
        // Closed pins are not counted, so an instance is free again as soon as its handle is
        // closed.
        if (instanceCount (filter, Connect->PinId) >= pin.possibleInstances)
            return fail (ERROR_BUSY, what + ": all instances in use");

        auto pinFile = std::make_shared<PinFile>();
        pinFile->filter = filterFile->filter;
        pinFile->pinId = Connect->PinId;
        pinFile->format = format;
        pinFile->overlappedIo = true;
        // Must be set before the first write, whose task takes its strong reference from here.
        pinFile->self = pinFile;
        // Clears out pins that no longer exist; otherwise the list would grow by one entry with
        // each pin ever opened.
        filter.pins.erase (std::remove_if (filter.pins.begin(), filter.pins.end(),
                                           [] (const auto& weak) { return weak.expired(); }),
                           filter.pins.end());
        // Held weakly by the filter, while the pin owns the filter. Strong pointers both ways
        // would keep the two alive for ever.
        filter.pins.push_back (pinFile);
        *ConnectionHandle = ObjectTable::get().add (pinFile);
        logCall ("KsCreatePin", what, 0);
        notifyChanged();
        return ERROR_SUCCESS;
    }
}
