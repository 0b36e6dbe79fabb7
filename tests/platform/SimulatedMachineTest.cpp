/*
 * Drives the simulated machine through the calls a driver client would use, and through the
 * machine's own controls for plugging, faults and inspection. A typical test plugs in a filter
 * with a synthesizer, opens it by its path, creates pins on it and moves them to the run state.
 * Bytes then go to the device through pin 0 and come back as events through pin 2, usually by
 * overlapped requests. The machine is one shared object reached by static calls, and a filter's id
 * selects where a fault or an unplug applies. Arrivals and removals travel separately, as messages
 * to registered windows.
 */
#include "MachineTest.h"

#include "MessagePump.h"
#include "platform/JuceMessageThread.h"

#include <fstream>
#include <thread>

using namespace tarvell;
using namespace tarvell::test;
using sim::SimulatedMachine;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{
/** An open filter with running capture (2) and render (0) pins. */
struct OpenSynth
{
    // Uses EXPECT because a fatal assertion cannot return from a constructor. A failed step is
    // recorded and the later ones still run.
    explicit OpenSynth (const char* path = synthPath)
        : filter (path)
    {
        EXPECT_NE (filter.handle, INVALID_HANDLE_VALUE);
        // The format comes from the pin's own first range, since creation is refused for a format
        // the pin does not offer.
        EXPECT_EQ (filter.createPin (2, filter.firstRange (2), capture), ERROR_SUCCESS);
        EXPECT_EQ (filter.createPin (0, filter.firstRange (0), render), ERROR_SUCCESS);
        EXPECT_EQ (run (capture), ERROR_SUCCESS);
        EXPECT_EQ (run (render), ERROR_SUCCESS);
    }
    // The body runs before the members are destroyed, so both pins are closed before their filter.
    // A test that closes a pin itself must set the member to INVALID_HANDLE_VALUE, or the pin is
    // closed twice.
    ~OpenSynth()
    {
        CloseHandle (capture);
        CloseHandle (render);
    }

    /** Reads events until `count` bytes came; each event's size goes to `sizes`. */
    Bytes readBytes (std::size_t count, std::vector<std::size_t>* sizes = nullptr)
    {
        // Whole events are added, so the result can be longer than asked for. An error ends the
        // loop early and returns what came so far, so callers should check the size.
        Bytes bytes;
        Read read (capture);
        while (bytes.size() < count)
        {
            // A request may finish at once or stay pending; both are followed by the same wait.
            const auto issued = read.issue();
            if (issued != ERROR_IO_PENDING && issued != ERROR_SUCCESS)
                break;
            if (read.wait() != ERROR_SUCCESS)
                break;
            const auto event = read.event();
            if (sizes != nullptr)
                sizes->push_back (event.size());
            bytes.insert (bytes.end(), event.begin(), event.end());
        }
        return bytes;
    }

    KsFilter filter;
    HANDLE capture = INVALID_HANDLE_VALUE;
    HANDLE render = INVALID_HANDLE_VALUE;
};

// A system-exclusive message of 14 bytes, from F0 to F7. The length counts again where a test adds
// up what the device has received.
const Bytes patchRequest = { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F,
                             0x40, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF7 };

using Machine = MachineTest;
} // namespace

// Follows one session from start to end: enumerate, open, query, run, exchange data, unplug. The
// stages build on each other, so most early steps use ASSERT.
TEST_F (Machine, DrivesTheSynthesizerThroughSetupApiAndKernelStreamingOnly)
{
    auto synth = std::make_shared<sim::SimulatedTarvell>();
    ASSERT_GT (synth->parameterCount(), 500);
    // A second device with the standard format is present first, so finding the synthesizer takes
    // more than using the first path.
    SimulatedMachine::plugIn (sim::FilterSpec::midi (
        "\\\\?\\usb#vid_0582&pid_0012#5&1#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global",
        "Other MIDI", KSDATAFORMAT_SUBTYPE_MIDI));
    WindowThread window (notifyClass, nullptr, HWND_MESSAGE);
    // Registered before the synthesizer is plugged in, because the removal checked at the end has
    // to reach this window.
    HDEVNOTIFY notification = registerForAudio (window.window);
    const auto id = plugInSynth (synth);

    // Enumerate and open.
    const auto paths = interfacePaths();
    // Interfaces are listed in the order they were plugged in, so the synthesizer is the second.
    ASSERT_EQ (paths.size(), 2u);
    EXPECT_EQ (paths[1], synthPath);
    KsFilter filter (paths[1]);
    ASSERT_NE (filter.handle, INVALID_HANDLE_VALUE);

    // Pins and ranges.
    EXPECT_EQ (filter.pinNumber (0, KSPROPERTY_PIN_CTYPES), 4u);
    // The direction is seen from the filter: IN means that data flows into it. Pins 0 and 2 are
    // the ones a client can create, while the bridge pins 1 and 3 cannot be instantiated.
    const struct
    {
        ULONG pin;
        ULONG dataFlow;
        ULONG communication;
    } pins[] = { { 0, KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_SINK },
                 { 1, KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_BRIDGE },
                 { 2, KSPIN_DATAFLOW_OUT, KSPIN_COMMUNICATION_SINK },
                 { 3, KSPIN_DATAFLOW_IN, KSPIN_COMMUNICATION_BRIDGE } };
    for (const auto& p : pins)
    {
        SCOPED_TRACE (p.pin);
        EXPECT_EQ (filter.pinNumber (p.pin, KSPROPERTY_PIN_DATAFLOW), p.dataFlow);
        EXPECT_EQ (filter.pinNumber (p.pin, KSPROPERTY_PIN_COMMUNICATION), p.communication);
    }
    const auto ranges = filter.pinProperty (2, KSPROPERTY_PIN_DATARANGES);
    // The answer is an 8-byte list header followed by one range of 96 bytes, 104 in all, and the
    // header's size field covers both.
    ASSERT_EQ (ranges.size(), sizeof (KSMULTIPLE_ITEM) + sizeof (KSDATARANGE_MUSIC));
    KSMULTIPLE_ITEM items{};
    KSDATARANGE_MUSIC range{};
    // Copied out instead of cast, because the bytes in the buffer need not be aligned for these
    // structures.
    std::memcpy (&items, ranges.data(), sizeof (items));
    std::memcpy (&range, ranges.data() + sizeof (items), sizeof (range));
    EXPECT_EQ (items.Count, 1u);
    EXPECT_EQ (items.Size, ranges.size());
    EXPECT_EQ (range.DataRange.FormatSize, 96u);
    EXPECT_EQ (range.DataRange.MajorFormat, KSDATAFORMAT_TYPE_MUSIC);
    EXPECT_EQ (range.DataRange.SubFormat, sim::privateMidiFormat);
    EXPECT_EQ (range.Technology, KSMUSIC_TECHNOLOGY_PORT);

    // Create and run the pins, request the patch.
    HANDLE capture = INVALID_HANDLE_VALUE, render = INVALID_HANDLE_VALUE;
    ASSERT_EQ (filter.createPin (2, range.DataRange, capture), ERROR_SUCCESS);
    ASSERT_EQ (filter.createPin (0, range.DataRange, render), ERROR_SUCCESS);
    ASSERT_EQ (run (capture), ERROR_SUCCESS);
    ASSERT_EQ (run (render), ERROR_SUCCESS);
    // Exactly one instance of pin 2 exists, and it has arrived in the run state.
    EXPECT_THAT (SimulatedMachine::pinInstances (id, 2), ElementsAre (KSSTATE_RUN));
    ASSERT_EQ (write (render, patchRequest), ERROR_SUCCESS);

    Bytes dump;
    Read read (capture);
    // The dump comes in events of 1 to 12 bytes, so its 526 bytes take at least 44 reads.
    while (dump.size() < sim::SimulatedTarvell::dumpSize)
    {
        ASSERT_THAT (read.issue(), ::testing::AnyOf (ERROR_IO_PENDING, ERROR_SUCCESS));
        ASSERT_EQ (read.wait(), ERROR_SUCCESS);
        const auto event = read.event();
        ASSERT_GE (event.size(), 1u);
        ASSERT_LE (event.size(), 12u);
        dump.insert (dump.end(), event.begin(), event.end());
    }
    // The loop would also end with too many bytes, so the exact size shows that nothing follows
    // the dump in its last event.
    ASSERT_EQ (dump.size(), 526u);
    EXPECT_THAT (Bytes (dump.begin(), dump.begin() + 6),
                 ElementsAre (0xF0, 0x00, 0x20, 0x29, 0x03, 0x01));
    EXPECT_EQ (dump.back(), 0xF7);
    // The patch name starts at offset 15 of the dump.
    EXPECT_EQ (std::string (dump.begin() + 15, dump.begin() + 15 + synth->patchName().size()),
               synth->patchName());
    EXPECT_EQ (dump, synth->patchDump());

    // An NRPN write: "Lfo1 OneShot" on (NRPN 122, value 12 + 1) sets bit 0 of offset 194.
    synth->setProgramByte (194, 0);
    // Three control changes make up one write: controller 0x63 gives the high part of the number,
    // 0; controller 0x62 the low part, 0x7A = 122; controller 0x26 the value, 0x0D = 13.
    ASSERT_EQ (write (render, { 0xB0, 0x63, 0x00 }), ERROR_SUCCESS);
    ASSERT_EQ (write (render, { 0xB0, 0x62, 0x7A }), ERROR_SUCCESS);
    ASSERT_EQ (write (render, { 0xB0, 0x26, 0x0D }), ERROR_SUCCESS);
    // The device's record still holds the 14 bytes of the patch request, and three messages of
    // three bytes add 9. Waiting for 23 bytes makes sure the last one has arrived before the
    // program byte is read.
    EXPECT_TRUE (synth->waitForReceived ([] (const Bytes& b) { return b.size() >= 14 + 9; },
                                         std::chrono::milliseconds (ioTimeoutMs)));
    EXPECT_EQ (synth->programByte (194) & 1, 1);

    // Unplug: the pending read ends and the window hears of the removal.
    EXPECT_EQ (read.issue(), static_cast<DWORD> (ERROR_IO_PENDING));
    SimulatedMachine::unplug (id);
    // The unplug finishes the read with an error of its own, different from the one a cancelled or
    // stopped read gets.
    EXPECT_EQ (read.wait(), static_cast<DWORD> (ERROR_DEVICE_NOT_CONNECTED));
    // The message is delivered on the window's thread, at a time this thread does not control, so
    // the list is checked again until it shows up.
    EXPECT_TRUE (waitFor (
        [&]
        {
            for (const auto& d : window.deliveries())
                if (d.message == WM_DEVICECHANGE && d.wParam == DBT_DEVICEREMOVECOMPLETE)
                    return d.broadcastName == synthPath && d.thread == window.threadId;
            return false;
        }));
    // The pin handle is still open after the unplug, but requests on it fail. The other device
    // stays listed.
    EXPECT_EQ (write (render, { 0xB0, 1, 2 }), static_cast<DWORD> (ERROR_DEVICE_NOT_CONNECTED));
    EXPECT_THAT (interfacePaths(), ElementsAre (HasSubstr ("pid_0012")));

    // An unplug does not close the client's handles; that remains the client's duty.
    CloseHandle (capture);
    CloseHandle (render);
    UnregisterDeviceNotification (notification);
}

// The input size decides what was asked: 24 bytes are a plain property request, 32 add the pin
// number, and 20 are too few for either. An output size of 0 asks for the size needed and gives
// ERROR_MORE_DATA with that size, whereas a buffer that is merely too short gives
// ERROR_INSUFFICIENT_BUFFER and no bytes.
TEST_F (Machine, AnswersPropertySizeQueriesAndRefusesShortOrUnknownRequests)
{
    plugInSynth (std::make_shared<sim::SimulatedTarvell>());
    KsFilter filter (synthPath);
    const struct
    {
        const char* what;
        GUID set;
        ULONG id;
        ULONG pin;
        DWORD inputSize;
        DWORD outputSize;
        DWORD error;
        DWORD bytes;
    } cases[] = {
        { "size query of the ranges", KSPROPSETID_Pin, KSPROPERTY_PIN_DATARANGES, 0, 32, 0,
          ERROR_MORE_DATA, 104 },
        { "size query of the pin count", KSPROPSETID_Pin, KSPROPERTY_PIN_CTYPES, 0, 32, 0,
          ERROR_MORE_DATA, 4 },
        { "pin count with a plain request", KSPROPSETID_Pin, KSPROPERTY_PIN_CTYPES, 0, 24, 4,
          ERROR_SUCCESS, 4 },
        { "short buffer for the ranges", KSPROPSETID_Pin, KSPROPERTY_PIN_DATARANGES, 0, 32, 8,
          ERROR_INSUFFICIENT_BUFFER, 0 },
        { "instances", KSPROPSETID_Pin, KSPROPERTY_PIN_CINSTANCES, 2, 32, 8, ERROR_SUCCESS, 8 },
        { "name in wide characters", KSPROPSETID_Pin, KSPROPERTY_PIN_NAME, 2, 32, 259,
          ERROR_SUCCESS, 16 },
        { "larger buffer than needed", KSPROPSETID_Pin, KSPROPERTY_PIN_DATAFLOW, 0, 32, 64,
          ERROR_SUCCESS, 4 },
        { "pin beyond the count", KSPROPSETID_Pin, KSPROPERTY_PIN_DATAFLOW, 4, 32, 4,
          ERROR_INVALID_PARAMETER, 0 },
        { "pin property without a pin", KSPROPSETID_Pin, KSPROPERTY_PIN_DATAFLOW, 0, 24, 4,
          ERROR_INVALID_PARAMETER, 0 },
        { "unknown pin property", KSPROPSETID_Pin, 99, 0, 32, 4, ERROR_NOT_FOUND, 0 },
        { "unknown set", KSDATAFORMAT_TYPE_MUSIC, 0, 0, 32, 4, ERROR_SET_NOT_FOUND, 0 },
        { "truncated request", KSPROPSETID_Pin, KSPROPERTY_PIN_CTYPES, 0, 20, 4,
          ERROR_INVALID_PARAMETER, 0 },
        { "topology nodes", KSPROPSETID_Topology, KSPROPERTY_TOPOLOGY_NODES, 0, 24, 0,
          ERROR_MORE_DATA, 8 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto property = pinProperty (c.set, c.id, c.pin);
        Bytes output (c.outputSize);
        // For a size query the output pointer is null as well, since the request hands over no
        // buffer at all.
        const auto [error, bytes] =
            request (filter.handle, IOCTL_KS_PROPERTY, &property, c.inputSize,
                     c.outputSize > 0 ? output.data() : nullptr, c.outputSize);
        EXPECT_EQ (error, c.error);
        EXPECT_EQ (bytes, c.bytes);
    }
    // Stream requests belong to pins. Sent to the filter's handle, one is refused as an invalid
    // function.
    EXPECT_EQ (request (filter.handle, IOCTL_KS_READ_STREAM, nullptr, 0, nullptr, 0).first,
               static_cast<DWORD> (ERROR_INVALID_FUNCTION));
}

TEST_F (Machine, FailsTheQueriesAndPinCreationsThatATestBreaks)
{
    const auto id = plugInSynth (std::make_shared<sim::SimulatedTarvell>());
    KsFilter filter (synthPath);
    // The last argument limits the fault to pin 2, so the same query for pin 0 goes on working.
    SimulatedMachine::failProperty (id, KSPROPSETID_Pin, KSPROPERTY_PIN_DATARANGES,
                                    ERROR_GEN_FAILURE, 2);
    DWORD error = 0;
    filter.pinProperty (2, KSPROPERTY_PIN_DATARANGES, &error);
    EXPECT_EQ (error, static_cast<DWORD> (ERROR_GEN_FAILURE));
    filter.pinProperty (0, KSPROPERTY_PIN_DATARANGES, &error);
    EXPECT_EQ (error, static_cast<DWORD> (ERROR_SUCCESS)) << "only pin 2 is broken";

    HANDLE pin = INVALID_HANDLE_VALUE;
    SimulatedMachine::failPinCreation (id, 0, ERROR_ACCESS_DENIED);
    EXPECT_EQ (filter.createPin (0, filter.firstRange (0), pin),
               static_cast<DWORD> (ERROR_ACCESS_DENIED));
    // A failed creation leaves the caller's handle as it was.
    EXPECT_EQ (pin, INVALID_HANDLE_VALUE);
    // Setting ERROR_SUCCESS lifts the fault, which the creation further down depends on.
    SimulatedMachine::failPinCreation (id, 0, ERROR_SUCCESS);

    SimulatedMachine::failProperty (id, KSPROPSETID_Connection, KSPROPERTY_CONNECTION_STATE,
                                    ERROR_GEN_FAILURE);
    ASSERT_EQ (filter.createPin (0, filter.firstRange (0), pin), ERROR_SUCCESS);
    // Creation does not touch the broken property, so the pin exists and the first change of state
    // is what fails.
    EXPECT_EQ (setState (pin, KSSTATE_ACQUIRE), static_cast<DWORD> (ERROR_GEN_FAILURE));
    CloseHandle (pin);

    // Plays a system without ksuser.dll, where a client that loads it at run time finds nothing.
    // It is switched back below to show that the library can be loaded again.
    SimulatedMachine::setKsUserAvailable (false);
    EXPECT_EQ (LoadLibraryA ("ksuser.dll"), nullptr);
    EXPECT_EQ (GetLastError(), static_cast<DWORD> (ERROR_MOD_NOT_FOUND));
    SimulatedMachine::setKsUserAvailable (true);
    EXPECT_NE (LoadLibraryA ("ksuser.dll"), nullptr);
}

TEST_F (Machine, WakesWaitersForNewCallsAndGivesUpAtTheDeadlineWithoutDeadlock)
{
    plugInSynth (std::make_shared<sim::SimulatedTarvell>());
    // The log has to be empty here, or the first wait would be satisfied at once.
    SimulatedMachine::clearCalls();
    const auto anyCall = [] { return !SimulatedMachine::calls().empty(); };

    // The condition takes the machine's lock itself, also on the timeout path.
    EXPECT_FALSE (SimulatedMachine::waitUntil (anyCall, std::chrono::milliseconds (20)));

    // Opening the filter on another thread logs a call, which has to wake the wait below.
    std::thread caller ([] { KsFilter filter (synthPath); });
    // Ten seconds are only the upper bound; the wait returns as soon as the condition holds.
    EXPECT_TRUE (SimulatedMachine::waitUntil (anyCall, std::chrono::seconds (10)));
    // After the join the thread's filter is closed and the thread object can be destroyed.
    caller.join();
}

TEST_F (Machine, ValidatesPinCreationAgainstTheRequestAndThePinsPossibleCount)
{
    const auto id = plugInSynth (std::make_shared<sim::SimulatedTarvell>());
    KsFilter filter (synthPath);
    const auto range = filter.firstRange (0);
    auto standard = range;
    // This is the one field that differs from the pin's own range, so the mismatch below is due to
    // the subformat.
    standard.SubFormat = KSDATAFORMAT_SUBTYPE_MIDI;

    HANDLE pin = INVALID_HANDLE_VALUE;
    EXPECT_EQ (filter.createPin (0, standard, pin), static_cast<DWORD> (ERROR_NO_MATCH))
        << "the format must match one of the pin's ranges";
    EXPECT_EQ (filter.createPin (1, filter.firstRange (1), pin),
               static_cast<DWORD> (ERROR_INVALID_FUNCTION))
        << "a bridge pin cannot be instantiated";
    // The pins are numbered 0 to 3, so 4 is the first number that does not exist.
    EXPECT_EQ (filter.createPin (4, range, pin), static_cast<DWORD> (ERROR_INVALID_PARAMETER));
    EXPECT_EQ (KsCreatePin (INVALID_HANDLE_VALUE, nullptr, 0, &pin),
               static_cast<DWORD> (ERROR_INVALID_PARAMETER));

    // Malformed requests, byte by byte.
    struct
    {
        KSPIN_CONNECT connect;
        KSDATAFORMAT format;
    } raw{};
    // Restores a well-formed request before each case, so a case changes one field and its error
    // can be blamed on that field.
    const auto reset = [&]
    {
        raw = {};
        raw.connect.Interface.Set = KSINTERFACESETID_Standard;
        raw.connect.Medium.Set = KSMEDIUMSETID_Standard;
        raw.format = range;
        // The range says 96 bytes because of its music part. Only the 64-byte header is present
        // here, so the size has to be brought down to match.
        raw.format.FormatSize = sizeof (KSDATAFORMAT);
    };
    // The two size cases lie on either side of what is possible: 63 is one less than the 64-byte
    // header, and 0x7FFFFFFF reaches far beyond any memory the request could have.
    const struct
    {
        const char* what;
        std::function<void()> change;
        DWORD error;
    } malformed[] = {
        { "looped streaming",
          [&] { raw.connect.Interface.Id = KSINTERFACE_STANDARD_LOOPED_STREAMING; },
          ERROR_NO_MATCH },
        { "another interface set", [&] { raw.connect.Interface.Set = KSPROPSETID_Pin; },
          ERROR_NO_MATCH },
        { "another medium", [&] { raw.connect.Medium.Id = 7; }, ERROR_NO_MATCH },
        { "a connection to another pin", [&] { raw.connect.PinToHandle = filter.handle; },
          ERROR_INVALID_PARAMETER },
        { "a format shorter than its header", [&] { raw.format.FormatSize = 63; },
          ERROR_INVALID_PARAMETER },
        { "a huge format", [&] { raw.format.FormatSize = 0x7FFFFFFF; }, ERROR_INVALID_PARAMETER },
    };
    for (const auto& m : malformed)
    {
        SCOPED_TRACE (m.what);
        reset();
        m.change();
        EXPECT_EQ (KsCreatePin (filter.handle, &raw.connect, GENERIC_READ | GENERIC_WRITE, &pin),
                   m.error);
        // The handle is shared by all the attempts so far and must still be untouched after each.
        EXPECT_EQ (pin, INVALID_HANDLE_VALUE);
    }

    HANDLE first = INVALID_HANDLE_VALUE, second = INVALID_HANDLE_VALUE;
    ASSERT_EQ (filter.createPin (0, range, first), ERROR_SUCCESS);
    ASSERT_TRUE (SimulatedMachine::pinFormat (id, 0).has_value());
    // The machine keeps the format a pin was created with, which lets a test check what a client
    // asked for.
    EXPECT_EQ (SimulatedMachine::pinFormat (id, 0)->SubFormat, sim::privateMidiFormat);
    EXPECT_EQ (filter.createPin (0, range, second), static_cast<DWORD> (ERROR_BUSY))
        << "one instance at a time";
    KSPIN_CINSTANCES instances{};
    const auto property = pinProperty (KSPROPSETID_Pin, KSPROPERTY_PIN_CINSTANCES, 0);
    // Asked while the first pin is open, so the current count equals the possible count. That is
    // the state in which the second creation was refused as busy.
    request (filter.handle, IOCTL_KS_PROPERTY, &property, sizeof (property), &instances,
             sizeof (instances));
    EXPECT_EQ (instances.PossibleCount, 1u);
    EXPECT_EQ (instances.CurrentCount, 1u);
    CloseHandle (first);
    EXPECT_EQ (filter.createPin (0, range, second), ERROR_SUCCESS) << "free again once closed";
    CloseHandle (second);
}

// The states form a line: stop, acquire, pause, run. A pin moves one place at a time in either
// direction, and a request for the state it is already in succeeds.
TEST_F (Machine, MovesPinsOnlyBetweenNeighbouringStates)
{
    const auto id = plugInSynth (std::make_shared<sim::SimulatedTarvell>());
    KsFilter filter (synthPath);
    HANDLE pin = INVALID_HANDLE_VALUE;
    ASSERT_EQ (filter.createPin (2, filter.firstRange (2), pin), ERROR_SUCCESS);

    // The steps share one pin and depend on their order: each starts from the state the step
    // before it left. A refused step therefore repeats the earlier state in its last column, and 7
    // stands for a number that is no state.
    const struct
    {
        ULONG to;
        DWORD error;
        KSSTATE after;
    } steps[] = {
        { KSSTATE_RUN, ERROR_BAD_COMMAND, KSSTATE_STOP },
        { KSSTATE_PAUSE, ERROR_BAD_COMMAND, KSSTATE_STOP },
        { KSSTATE_ACQUIRE, ERROR_SUCCESS, KSSTATE_ACQUIRE },
        { KSSTATE_ACQUIRE, ERROR_SUCCESS, KSSTATE_ACQUIRE },
        { KSSTATE_RUN, ERROR_BAD_COMMAND, KSSTATE_ACQUIRE },
        { KSSTATE_PAUSE, ERROR_SUCCESS, KSSTATE_PAUSE },
        { KSSTATE_RUN, ERROR_SUCCESS, KSSTATE_RUN },
        { KSSTATE_STOP, ERROR_BAD_COMMAND, KSSTATE_RUN },
        { KSSTATE_ACQUIRE, ERROR_BAD_COMMAND, KSSTATE_RUN },
        { KSSTATE_PAUSE, ERROR_SUCCESS, KSSTATE_PAUSE },
        { 7, ERROR_BAD_COMMAND, KSSTATE_PAUSE },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (std::to_string (s.to));
        EXPECT_EQ (setState (pin, s.to), s.error);
        EXPECT_THAT (SimulatedMachine::pinInstances (id, 2), ElementsAre (s.after));
    }

    KSPROPERTY get{};
    get.Set = KSPROPSETID_Connection;
    get.Id = KSPROPERTY_CONNECTION_STATE;
    get.Flags = KSPROPERTY_TYPE_GET;
    // A value that is no state, so a query that wrote nothing would be noticed.
    ULONG state = 99;
    request (pin, IOCTL_KS_PROPERTY, &get, sizeof (get), &state, sizeof (state));
    EXPECT_EQ (state, static_cast<ULONG> (KSSTATE_PAUSE));

    // The pin is at pause here and a direct jump to stop would be refused, so the helper has to go
    // by way of acquire.
    ASSERT_EQ (stop (pin), ERROR_SUCCESS);
    Read read (pin);
    EXPECT_EQ (read.issue(), static_cast<DWORD> (ERROR_BAD_COMMAND))
        << "a stopped pin takes no read";
    CloseHandle (pin);
}

// One request object serves four reads in turn, and each has ended before the next is issued.
TEST_F (Machine, AReadPendsUntilTheDeviceSendsAndEndsWhenCancelledStoppedOrClosed)
{
    auto synth = std::make_shared<sim::SimulatedTarvell>();
    plugInSynth (synth);
    OpenSynth open;

    Read read (open.capture);
    ASSERT_EQ (read.issue(), static_cast<DWORD> (ERROR_IO_PENDING));
    // A wait of 0 only looks, so a read that ended without data would be caught here.
    EXPECT_EQ (read.wait (0), static_cast<DWORD> (WAIT_TIMEOUT)) << "nothing sent yet";
    // Moving the control makes the device send a control change for controller 5 with the value
    // 90, which completes the pending read.
    ASSERT_TRUE (synth->movePanelControl ("Portamento Rate", 90));
    ASSERT_EQ (read.wait(), ERROR_SUCCESS);
    EXPECT_THAT (read.event(), ElementsAre (0xB0, 5, 90));
    // The 8-byte music header and 3 message bytes make 11, rounded up to 12.
    EXPECT_EQ (read.header.DataUsed, 12u) << "a music header and the bytes, to a 4-byte boundary";

    // Cancelled by the thread that issued it.
    ASSERT_EQ (read.issue(), static_cast<DWORD> (ERROR_IO_PENDING));
    // CancelIo affects the requests of the calling thread, so it has to be called by the thread
    // that issued the read.
    EXPECT_TRUE (CancelIo (open.capture));
    EXPECT_EQ (read.wait(), static_cast<DWORD> (ERROR_OPERATION_ABORTED));

    // Ended by the stop of the pin.
    ASSERT_EQ (read.issue(), static_cast<DWORD> (ERROR_IO_PENDING));
    ASSERT_EQ (stop (open.capture), ERROR_SUCCESS);
    EXPECT_EQ (read.wait(), static_cast<DWORD> (ERROR_OPERATION_ABORTED));

    // Ended by closing the pin.
    ASSERT_EQ (run (open.capture), ERROR_SUCCESS);
    // The pin was stopped just above and takes no reads in that state, so it had to be run again
    // first.
    ASSERT_EQ (read.issue(), static_cast<DWORD> (ERROR_IO_PENDING));
    CloseHandle (open.capture);
    EXPECT_EQ (read.wait(), static_cast<DWORD> (ERROR_OPERATION_ABORTED));
    // Keeps the destructor of OpenSynth from closing the same handle again.
    open.capture = INVALID_HANDLE_VALUE;
}

TEST_F (Machine, KeepsWhatTheDeviceSendsUntilTheHostReads)
{
    auto synth = std::make_shared<sim::SimulatedTarvell>();
    plugInSynth (synth);
    synth->sendMessage ({ 0xB0, 7, 100 }); // before any pin exists
    OpenSynth open;
    // The message was sent while no pin existed to receive it, so it must have been kept for the
    // first one that reads.
    EXPECT_THAT (open.readBytes (3), ElementsAre (0xB0, 7, 100));
}

TEST_F (Machine, WritesCompleteAfterTheirDelayOrFailAsTheFaultModeSays)
{
    auto synth = std::make_shared<sim::SimulatedTarvell>();
    const auto id = plugInSynth (synth);
    OpenSynth open;

    // The delay lies between issuing a write and its completion, so the write has to be waited for
    // before its result counts.
    SimulatedMachine::setWriteDelay (id, std::chrono::milliseconds (5));
    EXPECT_EQ (write (open.render, { 0xB0, 1, 64 }), ERROR_SUCCESS);
    // Looked at right after the write returned and without a wait of its own, because completion
    // has to mean that the bytes have arrived.
    EXPECT_THAT (synth->received(), ElementsAre (0xB0, 1, 64))
        << "the device has it once the write completed";

    SimulatedMachine::setWriteMode (id, sim::WriteMode::refuse, ERROR_GEN_FAILURE);
    EXPECT_EQ (write (open.render, { 0xB0, 1, 65 }), static_cast<DWORD> (ERROR_GEN_FAILURE));

    SimulatedMachine::setWriteMode (id, sim::WriteMode::neverComplete);
    // Built by hand: four bytes of time, the count 3 in four bytes with the lowest first, then the
    // message. That is 11 bytes, given as 12 in DataUsed.
    std::uint8_t frame[24] = { 0, 0, 0, 0, 3, 0, 0, 0, 0xB0, 1, 66 };
    KSSTREAM_HEADER header{};
    header.Size = sizeof (header);
    header.FrameExtent = sizeof (frame);
    header.DataUsed = 12;
    header.Data = frame;
    OVERLAPPED overlapped{};
    // A manual-reset event stays set once signalled, so it can be looked at more than once.
    overlapped.hEvent = CreateEventA (nullptr, TRUE, FALSE, nullptr);
    // Issued directly so that the test holds the OVERLAPPED itself and can watch the request stay
    // pending.
    EXPECT_FALSE (DeviceIoControl (open.render, IOCTL_KS_WRITE_STREAM, nullptr, 0, &header,
                                   sizeof (header), nullptr, &overlapped));
    EXPECT_EQ (GetLastError(), static_cast<DWORD> (ERROR_IO_PENDING));
    EXPECT_EQ (WaitForSingleObject (overlapped.hEvent, 20), WAIT_TIMEOUT);
    // The pending request refers to the frame, the header and the event of this function, so it
    // has to end before they go.
    EXPECT_TRUE (CancelIo (open.render));
    // The event is already set when CancelIo returns, hence the wait of 0.
    EXPECT_EQ (WaitForSingleObject (overlapped.hEvent, 0), WAIT_OBJECT_0);
    CloseHandle (overlapped.hEvent);
    EXPECT_THAT (synth->received(), ElementsAre (0xB0, 1, 64))
        << "refused and unfinished writes never arrive";
}

TEST_F (Machine, RefusesMalformedWriteFramesWithoutPassingAByteOn)
{
    auto synth = std::make_shared<sim::SimulatedTarvell>();
    plugInSynth (synth);
    OpenSynth open;

    // Room for one event of 12 bytes and the 8-byte header of a second one, which starts at offset
    // 12.
    std::uint8_t frame[20]{};
    KSSTREAM_HEADER header{};
    // In the first case 20 bytes less the 8-byte music header leave 12, so a count of 13 is one
    // too many. The case without a frame keeps its sizes, so the missing pointer is the one thing
    // wrong.
    const struct
    {
        const char* what;
        ULONG size, frameExtent, byteCount, dataUsed;
        bool data;
    } cases[] = {
        { "byte count beyond the frame", sizeof (KSSTREAM_HEADER), 20, 13, 12, true },
        { "frame smaller than a music header", sizeof (KSSTREAM_HEADER), 7, 0, 0, true },
        { "header size too small", 40, 20, 3, 12, true },
        { "header size beyond the buffer", 64, 20, 3, 12, true },
        { "no frame", sizeof (KSSTREAM_HEADER), 20, 3, 12, false },
        { "second event beyond the frame", sizeof (KSSTREAM_HEADER), 20, 3, 20, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::memset (frame, 0, sizeof (frame));
        KSMUSICFORMAT music{ 0, c.byteCount };
        std::memcpy (frame, &music, sizeof (music));
        frame[8] = 0xB0;
        // Offset 16 is the count field of the second event. It takes effect only in the last case,
        // where DataUsed is 20; elsewhere the used part ends at or before offset 12.
        frame[16] = 0xFF; // a second event, after the first, that claims 255 bytes
        header = {};
        header.Size = c.size;
        header.FrameExtent = c.frameExtent;
        header.DataUsed = c.dataUsed;
        header.Data = c.data ? frame : nullptr;
        // The buffer length passed here is the true one, so the two bad header sizes are wrong
        // against something real.
        EXPECT_EQ (
            request (open.render, IOCTL_KS_WRITE_STREAM, nullptr, 0, &header, sizeof (header))
                .first,
            static_cast<DWORD> (ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ (write (open.render, { 0xB0, 1, 1 }), ERROR_SUCCESS);
    // The last bad frame starts with a valid event. Its bytes are missing here too, so a frame is
    // checked to its end before any of it is passed on.
    EXPECT_THAT (synth->received(), ElementsAre (0xB0, 1, 1));
}

TEST_F (Machine, AnnouncesEveryInterfaceOfADeviceToTheWindowsRegisteredForItsClass)
{
    WindowThread audio (notifyClass, nullptr, HWND_MESSAGE);
    // A second window registered for a different class serves as the control: it has to stay
    // without deliveries.
    WindowThread other (notifyClass, nullptr, HWND_MESSAGE);
    HDEVNOTIFY audioNotification = registerForAudio (audio.window);
    DEV_BROADCAST_DEVICEINTERFACE_A filter{};
    filter.dbcc_size = sizeof (filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = sim::privateMidiFormat; // a class nothing belongs to
    HDEVNOTIFY otherNotification =
        RegisterDeviceNotificationA (other.window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);

    // One device with two interfaces, which announces an arrival for each of them.
    const auto ids =
        SimulatedMachine::plugInDevice ({ sim::FilterSpec::midi ("\\\\?\\usb#a#1", "A"),
                                          sim::FilterSpec::midi ("\\\\?\\usb#a#2", "B") });
    // Removed in the opposite order, so the list below shows that removals follow the unplugging
    // and not the order of arrival.
    SimulatedMachine::unplug (ids[1]);
    SimulatedMachine::unplug (ids[0]);
    // Two arrivals and two removals make four messages, which come in on the window's own thread.
    ASSERT_TRUE (waitFor ([&] { return audio.deliveries().size() == 4; }));
    // Both window threads are stopped before their lists are compared, so the lists are in their
    // final form.
    audio.stop();
    other.stop();

    std::vector<std::pair<WPARAM, std::string>> seen;
    for (const auto& d : audio.deliveries())
        seen.emplace_back (d.wParam, d.broadcastName);
    EXPECT_THAT (
        seen,
        ElementsAre (std::pair<WPARAM, std::string> (DBT_DEVICEARRIVAL, "\\\\?\\usb#a#1"),
                     std::pair<WPARAM, std::string> (DBT_DEVICEARRIVAL, "\\\\?\\usb#a#2"),
                     std::pair<WPARAM, std::string> (DBT_DEVICEREMOVECOMPLETE, "\\\\?\\usb#a#2"),
                     std::pair<WPARAM, std::string> (DBT_DEVICEREMOVECOMPLETE, "\\\\?\\usb#a#1")));
    EXPECT_THAT (other.deliveries(), ::testing::IsEmpty());
    UnregisterDeviceNotification (audioNotification);
    UnregisterDeviceNotification (otherNotification);
}

TEST_F (Machine, TheJuceMessageThreadHearsOfArrivalsForItsWindows)
{
    // Without the hook, the messages for windows of this thread would have nothing that delivers
    // them while the JUCE loop runs.
    platform::installJuceMessageThreadHook();
    // The KS-MIDI library's device-change window lives on the editor's message thread.
    HWND window = CreateWindowExA (0, notifyClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleA (nullptr), nullptr);
    // A window procedure cannot capture anything, so its record is static and has to be cleared
    // for a repeated run.
    static std::vector<std::pair<WPARAM, DWORD>> heard;
    heard.clear();
    // Replaces the procedure of this one window; the class keeps the one used by the window
    // threads. The plus sign turns the lambda into a plain function pointer, which can then be
    // cast.
    SetWindowLongPtrA (
        window, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR> (+[] (HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT
                                    {
                                        if (m == WM_DEVICECHANGE)
                                            heard.emplace_back (wp, GetCurrentThreadId());
                                        return DefWindowProcA (w, m, wp, lp);
                                    }));
    HDEVNOTIFY notification = registerForAudio (window);
    // No synthesizer is attached, because an arrival needs nothing but the filter.
    const auto id = SimulatedMachine::plugIn (sim::FilterSpec::midi (synthPath, "Tarvell"));
    SimulatedMachine::unplug (id);
    // The window belongs to this thread, so its messages are handled only while this thread pumps.
    // A plain wait here would run until its deadline.
    EXPECT_TRUE (test::pumpUntil ([] { return heard.size() == 2; }));
    EXPECT_THAT (
        heard,
        ElementsAre (std::pair<WPARAM, DWORD> (DBT_DEVICEARRIVAL, GetCurrentThreadId()),
                     std::pair<WPARAM, DWORD> (DBT_DEVICEREMOVECOMPLETE, GetCurrentThreadId())));
    UnregisterDeviceNotification (notification);
    DestroyWindow (window);
}

TEST_F (Machine, ReportsDeviceHandlesLeftOpenAndClosedTwice)
{
    plugInSynth (std::make_shared<sim::SimulatedTarvell>());
    // Handles that were open before this point are left out of the reports below.
    const auto mark = platform::handleCheckpoint();
    // Allocated on the heap so that it can be closed at a chosen moment, before the final check.
    auto* filter = new KsFilter (synthPath);
    HANDLE pin = INVALID_HANDLE_VALUE;
    filter->createPin (0, filter->firstRange (0), pin);
    HDEVINFO set = SetupDiGetClassDevsA (&KSCATEGORY_AUDIO, nullptr, nullptr,
                                         DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    // The report names the handles in the order in which they were opened.
    EXPECT_THAT (platform::handlesOpenSince (mark),
                 ElementsAre (HasSubstr ("filter"), HasSubstr ("pin 0"),
                              HasSubstr ("device information set")));

    // The pin and the device set are each closed twice. The second close returns false and leaves
    // a fault behind, and the faults are collected below in that order.
    EXPECT_TRUE (CloseHandle (pin));
    EXPECT_FALSE (CloseHandle (pin));
    EXPECT_TRUE (SetupDiDestroyDeviceInfoList (set));
    EXPECT_FALSE (SetupDiDestroyDeviceInfoList (set));
    EXPECT_THAT (platform::takeHandleFaults(),
                 ElementsAre (HasSubstr ("file"), HasSubstr ("device information set")));
    // The filter is the last handle still open since the mark, so the list must be empty
    // afterwards.
    delete filter;
    EXPECT_THAT (platform::handlesOpenSince (mark), ::testing::IsEmpty());
}

TEST_F (Machine, LogsEveryCall)
{
    plugInSynth (std::make_shared<sim::SimulatedTarvell>());
    // Removes what the set-up logged, so the lines below come from this test's own calls.
    SimulatedMachine::clearCalls();
    {
        KsFilter filter (synthPath);
        filter.pinProperty (0, KSPROPERTY_PIN_DATARANGES);
        HANDLE pin = INVALID_HANDLE_VALUE;
        filter.createPin (0, filter.firstRange (0), pin);
        // The new pin is stopped, so a direct jump to run is refused. The attempt is logged all
        // the same, with 22, the number of ERROR_BAD_COMMAND.
        setState (pin, KSSTATE_RUN);
        CloseHandle (pin);
    }
    std::vector<std::string> lines;
    for (const auto& c : SimulatedMachine::calls())
        lines.push_back (c.call + " " + c.detail + " -> " + std::to_string (c.error));
    EXPECT_THAT (lines, Contains (HasSubstr ("CreateFileA \\\\?\\usb#vid_1235&pid_001e")));
    // An output size of 0 and the result 234, ERROR_MORE_DATA, are the size query that comes
    // before the ranges themselves are read.
    EXPECT_THAT (lines,
                 Contains ("IOCTL_KS_PROPERTY filter 1 Pin.DATARANGES pin 0 output 0 -> 234"));
    EXPECT_THAT (lines, Contains (HasSubstr ("KsCreatePin filter 1 pin 0 -> 0")));
    EXPECT_THAT (lines, Contains ("Connection.STATE pin 0 STOP to RUN -> 22"));
}

TEST_F (Machine, StartsFromTheMachineDescribedInTheRegistryStore)
{
    // Backslashes are escaped twice, once for C++ and once for the store, so eight of them here
    // stand for two in the path. The third filter has no path and is expected to be left out.
    std::ofstream (storeFile)
        << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvell Simulation\\Filters\\1 Tarvell]\n"
           "\"InterfacePath\"=sz:\""
        << "\\\\\\\\?\\\\usb#vid_1235&pid_001e#1#{6994ad04-93ef-11d0-a3cc-00a0c9223196}"
           "\\\\global\"\n"
           "\"FriendlyName\"=sz:\"Tarvell\"\n"
           "\"Synthesizer\"=dword:00000001\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvell Simulation\\Filters\\2 Keyboard]\n"
           "\"InterfacePath\"=sz:\"\\\\\\\\?\\\\usb#vid_0582&pid_0012#2#{6994ad04-93ef-11d0-a3cc-"
           "00a0c9223196}\\\\global\"\n"
           "\"Format\"=sz:\"standard\"\n"
           "\"Service\"=sz:\"usbaudio\"\n"
           "\"ImagePath\"=sz:\"\\\\SystemRoot\\\\system32\\\\drivers\\\\usbaudio.sys\"\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvell Simulation\\Filters\\3 Broken]\n"
           "\"FriendlyName\"=sz:\"no path\"\n";
    // The order matters: the reset builds the machine from the registry, so the registry has to
    // have read the new file first.
    platform::reloadRegistry();
    SimulatedMachine::reset();

    const auto ids = SimulatedMachine::presentFilters();
    ASSERT_EQ (ids.size(), 2u);
    // The Synthesizer value of 1 puts a simulated synthesizer behind the first filter. The second
    // has no such value and therefore no device.
    EXPECT_NE (std::dynamic_pointer_cast<sim::SimulatedTarvell> (SimulatedMachine::device (ids[0])),
               nullptr);
    EXPECT_EQ (SimulatedMachine::device (ids[1]), nullptr);

    // Names and driver images as the kernel-streaming layer reads them.
    HDEVINFO set = SetupDiCreateDeviceInfoList (nullptr, nullptr);
    // A null friendly name means that the value must be missing. The last column is 0 for the
    // private format and 1 for the standard one. The first filter names no driver image in the
    // store, so its image here is the machine's default.
    const struct
    {
        std::string path;
        const char* friendlyName;
        const char* imagePath;
        ULONG_PTR subFormat;
    } expected[] = {
        { "\\\\?\\USB#vid_1235&pid_001e#1#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global",
          "Tarvell", "\\SystemRoot\\system32\\drivers\\qlnusbmidi.sys", 0 },
        { "\\\\?\\usb#vid_0582&pid_0012#2#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global", nullptr,
          "\\SystemRoot\\system32\\drivers\\usbaudio.sys", 1 },
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.path);
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = sizeof (data);
        ASSERT_TRUE (SetupDiOpenDeviceInterfaceA (set, e.path.c_str(), 0, &data))
            << "paths compare without case";
        HKEY key = SetupDiOpenDeviceInterfaceRegKey (set, &data, 0, KEY_READ);
        // This call reports failure as INVALID_HANDLE_VALUE, not as null.
        ASSERT_NE (key, static_cast<HKEY> (INVALID_HANDLE_VALUE));
        char name[260]{};
        DWORD size = sizeof (name);
        const auto status = RegQueryValueExA (key, "FriendlyName", nullptr, nullptr,
                                              reinterpret_cast<BYTE*> (name), &size);
        RegCloseKey (key);
        EXPECT_EQ (status, e.friendlyName != nullptr ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        if (e.friendlyName != nullptr)
        {
            EXPECT_STREQ (name, e.friendlyName);
        }

        std::vector<char> buffer (260);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*> (buffer.data());
        // This is the size of the fixed structure. The size of the whole buffer is passed
        // separately, as 260.
        detail->cbSize = sizeof (*detail);
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof (device);
        // The path is not used here; the call is made for the device record, which the next query
        // needs to find the service.
        ASSERT_TRUE (SetupDiGetDeviceInterfaceDetailA (set, &data, detail, 260, nullptr, &device));
        char service[64]{};
        ASSERT_TRUE (SetupDiGetDeviceRegistryPropertyA (set, &device, SPDRP_SERVICE, nullptr,
                                                        reinterpret_cast<BYTE*> (service),
                                                        sizeof (service), nullptr));
        // The service name leads to the driver's key under Services, whose ImagePath tells which
        // driver runs the device.
        ASSERT_EQ (RegOpenKeyExA (
                       HKEY_LOCAL_MACHINE,
                       ("SYSTEM\\CurrentControlSet\\Services\\" + std::string (service)).c_str(), 0,
                       KEY_READ, &key),
                   ERROR_SUCCESS);
        char image[260]{};
        size = sizeof (image);
        EXPECT_EQ (RegQueryValueExA (key, "ImagePath", nullptr, nullptr,
                                     reinterpret_cast<BYTE*> (image), &size),
                   ERROR_SUCCESS);
        EXPECT_STREQ (image, e.imagePath);
        RegCloseKey (key);

        KsFilter filter (e.path);
        EXPECT_EQ (filter.firstRange (0).SubFormat,
                   e.subFormat == 0 ? sim::privateMidiFormat : KSDATAFORMAT_SUBTYPE_MIDI);
    }
    SetupDiDestroyDeviceInfoList (set);

    // The synthesizer answers at once.
    OpenSynth open (expected[0].path.c_str());
    ASSERT_EQ (write (open.render, patchRequest), ERROR_SUCCESS);
    // The request went through pins opened by the path in different case, and the full dump comes
    // back.
    EXPECT_EQ (open.readBytes (526).size(), 526u);
}

TEST_F (Machine, TheBuildsOwnMachineHasTheSynthesizerBehindItsOnlyFilter)
{
    // Replaces the fixture's store with the machine description that belongs to the build, which
    // then has to be loaded and applied in the same two steps as any other store.
    std::filesystem::copy_file (TARVELL_SIMULATED_MACHINE, storeFile,
                                std::filesystem::copy_options::overwrite_existing);
    platform::reloadRegistry();
    SimulatedMachine::reset();
    const auto paths = interfacePaths();
    ASSERT_EQ (paths.size(), 1u);
    EXPECT_THAT (paths[0], HasSubstr ("pid_001e"));
    OpenSynth open (paths[0].c_str());
    ASSERT_EQ (write (open.render, patchRequest), ERROR_SUCCESS);
    const auto dump = open.readBytes (526);
    // Offsets 15 to 27 hold the patch name, 13 characters long.
    EXPECT_EQ (std::string (dump.begin() + 15, dump.begin() + 28), "Simulated 001");
}

TEST_F (Machine, HoldsToTheSizeRulesOfInterfaceEnumeration)
{
    plugInSynth (std::make_shared<sim::SimulatedTarvell>());
    HDEVINFO set = SetupDiGetClassDevsA (&KSCATEGORY_AUDIO, nullptr, nullptr,
                                         DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    SP_DEVICE_INTERFACE_DATA data{};
    // One byte off is enough to be refused, since this field tells the call which layout the
    // caller was built with.
    data.cbSize = sizeof (data) - 1;
    EXPECT_FALSE (SetupDiEnumDeviceInterfaces (set, nullptr, &KSCATEGORY_AUDIO, 0, &data));
    EXPECT_EQ (GetLastError(), static_cast<DWORD> (ERROR_INVALID_USER_BUFFER));
    data.cbSize = sizeof (data);
    ASSERT_TRUE (SetupDiEnumDeviceInterfaces (set, nullptr, &KSCATEGORY_AUDIO, 0, &data));
    EXPECT_EQ (data.Flags, static_cast<DWORD> (SPINT_ACTIVE));
    // Index 1 lies past the single interface, which is how an enumeration ends. The record still
    // describes interface 0 afterwards, and the calls below rely on that.
    EXPECT_FALSE (SetupDiEnumDeviceInterfaces (set, nullptr, &KSCATEGORY_AUDIO, 1, &data));
    EXPECT_EQ (GetLastError(), static_cast<DWORD> (ERROR_NO_MORE_ITEMS));

    // Four bytes for the cbSize field, then the path and its terminator. Padding at the end of the
    // structure is not counted.
    const auto needed = static_cast<DWORD> (4 + std::strlen (synthPath) + 1);
    std::vector<char> buffer (600);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*> (buffer.data());
    DWORD required = 0;
    // The two sizes are separate rules: cbSize has to be that of the fixed part, whatever the
    // buffer holds, and the buffer has to take the whole path. The successful case comes last,
    // because its path is read after the loop.
    const struct
    {
        const char* what;
        DWORD cbSize;
        DWORD bufferSize;
        DWORD error;
    } cases[] = {
        { "the buffer size as cbSize", 600, 600, ERROR_INVALID_USER_BUFFER },
        { "cbSize of the 32-bit layout", 5, 600, ERROR_INVALID_USER_BUFFER },
        { "a buffer one byte short", sizeof (*detail), needed - 1, ERROR_INSUFFICIENT_BUFFER },
        { "the size of the fixed part", sizeof (*detail), needed, ERROR_SUCCESS },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        detail->cbSize = c.cbSize;
        const bool ok =
            SetupDiGetDeviceInterfaceDetailA (set, &data, detail, c.bufferSize, &required, nullptr);
        // The last error is looked at only after a failure, as a successful call need not reset
        // it.
        EXPECT_EQ (ok ? static_cast<DWORD> (ERROR_SUCCESS) : GetLastError(), c.error);
        EXPECT_EQ (required, needed);
    }
    EXPECT_STREQ (detail->DevicePath, synthPath);

    SP_DEVICE_INTERFACE_DATA forged = data;
    // The Reserved field ties the record to an entry of the set, so a value that matches none is
    // refused.
    forged.Reserved = 99;
    EXPECT_FALSE (SetupDiGetDeviceInterfaceDetailA (set, &forged, nullptr, 0, &required, nullptr));
    EXPECT_EQ (GetLastError(), static_cast<DWORD> (ERROR_INVALID_PARAMETER));
    EXPECT_FALSE (SetupDiOpenDeviceInterfaceA (set, "\\\\?\\usb#none", 0, &data));
    EXPECT_EQ (GetLastError(), ERROR_NO_SUCH_DEVICE_INTERFACE);
    SetupDiDestroyDeviceInfoList (set);
}

TEST_F (Machine, LetsDriverSelectionReadAndChangeRanksAndFlags)
{
    std::vector<sim::DriverSpec> drivers (3);
    for (int i = 0; i < 3; ++i)
    {
        drivers[static_cast<std::size_t> (i)].description = "Driver " + std::to_string (i);
        drivers[static_cast<std::size_t> (i)].infFile = "/tmp/oem" + std::to_string (i) + ".inf";
        drivers[static_cast<std::size_t> (i)].hardwareId = "USB\\VID_1235&PID_001E";
        // The ranks are 0x80000000, 0x80000001 and 0x80000002, so each driver can be told by its
        // rank and the top bit can be cleared later.
        drivers[static_cast<std::size_t> (i)].rank = 0x80000000u | static_cast<DWORD> (i);
    }
    // The third driver is of the other type and must not appear when the compatible ones are
    // listed.
    drivers[2].driverType = SPDIT_CLASSDRIVER;
    SP_DEVINFO_DATA device{};
    HDEVINFO set = SimulatedMachine::createDriverSet (drivers, device);

    SP_DRVINFO_DATA_V2_A info{};
    info.cbSize = sizeof (info);
    std::vector<std::string> compatible;
    for (DWORD i = 0; SetupDiEnumDriverInfoA (set, &device, SPDIT_COMPATDRIVER, i, &info); ++i)
        compatible.emplace_back (info.Description);
    // The loop ends on any failure, so this makes sure it was the end of the list and not an
    // error.
    EXPECT_EQ (GetLastError(), static_cast<DWORD> (ERROR_NO_MORE_ITEMS));
    EXPECT_THAT (compatible, ElementsAre ("Driver 0", "Driver 1"));

    // Selects "Driver 1", which the rest of the test reads and changes.
    ASSERT_TRUE (SetupDiEnumDriverInfoA (set, &device, SPDIT_COMPATDRIVER, 1, &info));
    SP_DRVINFO_DETAIL_DATA_A detail{};
    detail.cbSize = sizeof (detail);
    DWORD required = 0;
    EXPECT_FALSE (
        SetupDiGetDriverInfoDetailA (set, &device, &info, &detail, sizeof (detail), &required));
    EXPECT_EQ (GetLastError(), static_cast<DWORD> (ERROR_INSUFFICIENT_BUFFER))
        << "the hardware ID does not fit";
    EXPECT_STREQ (detail.InfFileName, "/tmp/oem1.inf") << "but the fixed part is filled";
    // 804 bytes lie before the hardware ID, the ID takes 21 characters and a zero, and one more
    // zero ends the list.
    EXPECT_EQ (required, 804u + 22u + 1u);
    detail.cbSize = 800;
    EXPECT_FALSE (
        SetupDiGetDriverInfoDetailA (set, &device, &info, &detail, sizeof (detail), &required));
    EXPECT_EQ (GetLastError(), static_cast<DWORD> (ERROR_INVALID_USER_BUFFER));

    SP_DRVINSTALL_PARAMS params{};
    params.cbSize = sizeof (params);
    ASSERT_TRUE (SetupDiGetDriverInstallParamsA (set, &device, &info, &params));
    EXPECT_EQ (params.Rank, 0x80000001u);
    // Clearing the top bit turns 0x80000001 into 1, which is the rank expected below.
    params.Rank &= 0x7FFFFFFF;
    params.Flags |= DNF_BAD_DRIVER;
    // Changes to the local structure have no effect on the set until they are written back here.
    ASSERT_TRUE (SetupDiSetDriverInstallParamsA (set, &device, &info, &params));
    EXPECT_EQ (SimulatedMachine::driversOf (set)[1].rank, 1u);
    EXPECT_EQ (SimulatedMachine::driversOf (set)[1].flags, static_cast<DWORD> (DNF_BAD_DRIVER));
    // The neighbouring driver keeps its flags, so the change reached just the selected one.
    EXPECT_EQ (SimulatedMachine::driversOf (set)[0].flags, 0u);

    params.cbSize = 20;
    EXPECT_FALSE (SetupDiGetDriverInstallParamsA (set, &device, &info, &params));
    EXPECT_EQ (GetLastError(), static_cast<DWORD> (ERROR_INVALID_USER_BUFFER));
    // A number that belongs to no driver in the set. The size is made right again below, so the
    // error can come only from this field.
    info.Reserved = 42;
    params.cbSize = sizeof (params);
    EXPECT_FALSE (SetupDiGetDriverInstallParamsA (set, &device, &info, &params));
    EXPECT_EQ (GetLastError(), static_cast<DWORD> (ERROR_INVALID_PARAMETER));
    SetupDiDestroyDeviceInfoList (set);
}
