// The exports, the connection with its device-change window, and the devices it hands out,
// against the simulated driver.

#include "PortsFixture.h"

#include "hidi/ClientConnection.h"
#include "hidi/ClientDevice.h"
#include "hidi/ProductId.h"

#include "platform/SimulatedTarvell.h"

#include <limits>

using namespace tarvell;
using namespace tarvell::test;
using sim::SimulatedMachine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// Plugs filters into a simulated machine and checks what the connection lists, opens and reports.
// Plugging and unplugging only queue window messages, so the fixture's counter changes moves when
// platform::dispatchPendingMessages runs, while a message sent with SendMessageA is handled before
// the call returns. Devices and ports come back as raw pointers that the caller owns, so the tests
// wrap them in unique_ptr at once. A device's index follows the order of plugging in, which is why
// the tests plug in before they ask for an index.
constexpr const char* siblingPath = "\\\\?\\usb#vid_1235&pid_0079&mi_00#7&1c2d3e&0&0000#"
                                    "{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global";

HWND windowOf (QuorlanHiddenMIDI::Connection& connection)
{
    // The cast to a reference throws std::bad_cast if another class stands behind the interface,
    // so a test fails here instead of reading a wrong object.
    return dynamic_cast<ClientConnection&> (connection).getWindow();
}

sim::FilterSpec interfaceOf (const char* path)
{
    // The third argument stays at its default. Passing KSDATAFORMAT_SUBTYPE_MIDI there instead
    // makes a filter that the connection does not offer.
    return sim::FilterSpec::midi (path, "Tarvell");
}

using Connection = PortsTest;
} // namespace

TEST (HidiExports, ReportInterfaceVersionOneAndIgnoreANullConnection)
{
    EXPECT_EQ (HIDIGetVersion(), 1);
    // Nothing is compared afterwards: the call passes by returning.
    HIDIDestroy (nullptr);
}

TEST (ProductIds, AreReadFromTheInterfacePathCaseSensitively)
{
    // Two texts are recognised: pid_001e gives 30 (0x1E) and pid_0079 gives 121 (0x79). Everything
    // else, including an empty or null path, falls back to 17. The upper-case PID_001E therefore
    // gives 17, not 30.
    const struct
    {
        const char* path;
        std::int32_t productId;
    } cases[] = {
        { synthPath, 30 },
        { siblingPath, 121 },
        { "\\\\?\\usb#vid_1235&PID_001E&mi_00#7&2a3e9b1&0&0000#{6994ad04}\\global", 17 },
        { "\\\\?\\usb#vid_9999&pid_0079&pid_001e#x", 30 }, // the synthesizer's id wins
        { "\\\\?\\usb#vid_001e&pid_0042#x", 17 },          // the vendor is not looked at
        { "", 17 },
        { nullptr, 17 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path != nullptr ? c.path : "(null)");
        EXPECT_EQ (hidi::productIdFromInterfacePath (c.path), c.productId);
    }
}

TEST_F (Connection, OffersEachFilterWithPrivatePinsAsADeviceWithOneInputAndOneOutput)
{
    // The order of these calls fixes the indices: synthPath becomes 0 and otherSynthPath 1. The
    // third filter takes no index, so the count stays at 2.
    SimulatedMachine::plugIn (interfaceOf (synthPath));
    SimulatedMachine::plugIn (sim::FilterSpec::midi (otherSynthPath, std::nullopt));
    SimulatedMachine::plugIn (
        sim::FilterSpec::midi (siblingPath, "Standard MIDI", KSDATAFORMAT_SUBTYPE_MIDI));

    ASSERT_EQ (connection->getNumDevices(), 2) << "the standard MIDI filter is not offered";
    std::unique_ptr<QuorlanHiddenMIDI::Device> first (connection->getDevice (0));
    std::unique_ptr<QuorlanHiddenMIDI::Device> second (connection->getDevice (1));
    // Asks for index 0 a second time. Each result is deleted by its own unique_ptr, so a shared
    // object would be deleted twice.
    std::unique_ptr<QuorlanHiddenMIDI::Device> again (connection->getDevice (0));
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    ASSERT_NE (again, nullptr);
    EXPECT_NE (first.get(), again.get()) << "every call makes an object of its own";

    EXPECT_STREQ (first->getName(), "Tarvell");
    // A missing name comes back as an empty string, not as null, so callers can use the result as
    // a C string without a check.
    EXPECT_STREQ (second->getName(), "") << "an interface without a friendly name";
    EXPECT_EQ (first->getProductId(), 30);
    EXPECT_EQ (first->getDeviceCode(), 67);
    EXPECT_EQ (first->getNumInputs(), 1);
    EXPECT_EQ (first->getNumOutputs(), 1);
}

TEST_F (Connection, GivesNullForEveryIndexAndPortNumberOutsideTheDevicesPorts)
{
    SimulatedMachine::plugIn (interfaceOf (synthPath));
    std::unique_ptr<QuorlanHiddenMIDI::Device> synth (connection->getDevice (0));
    ASSERT_NE (synth, nullptr);

    // With one device that has one port each way, 0 is the only valid index. The values try both
    // sides of the range: 1 is the first past the end, and -1 and the minimum catch a check that
    // tests the upper bound only.
    for (const std::int32_t index : { -1, 1, 32, std::numeric_limits<std::int32_t>::min() })
    {
        SCOPED_TRACE (index);
        EXPECT_EQ (connection->getDevice (index), nullptr);
        EXPECT_EQ (synth->openInput (index), nullptr);
        EXPECT_EQ (synth->openOutput (index), nullptr);
    }
}

TEST_F (Connection, OpensPortsOnTheDevicesOwnInterfaceAfterAHotPlug)
{
    auto firstSynth = std::make_shared<RecordingDevice>();
    auto secondSynth = std::make_shared<RecordingDevice>();
    // The id is kept because only this filter is unplugged later.
    const auto first = plugInRecorder (firstSynth, synthPath);
    plugInRecorder (secondSynth, otherSynthPath);

    // Both devices are fetched before the unplug, while the old positions still hold. Fetching
    // them afterwards would not show that a device remembers its interface rather than its index.
    std::unique_ptr<QuorlanHiddenMIDI::Device> firstDevice (connection->getDevice (0));
    std::unique_ptr<QuorlanHiddenMIDI::Device> secondDevice (connection->getDevice (1));
    ASSERT_NE (secondDevice, nullptr);

    // With the first synthesizer gone the second moves to position 0: each device still opens its
    // own interface, and one that is gone opens nothing.
    SimulatedMachine::unplug (first);
    EXPECT_EQ (firstDevice->openInput (0), nullptr);
    EXPECT_EQ (firstDevice->openOutput (0), nullptr);

    std::unique_ptr<QuorlanHiddenMIDI::Output> port (secondDevice->openOutput (0));
    ASSERT_NE (port, nullptr);
    const std::uint8_t bytes[] = { 0xB0, 74, 9 };
    port->send (bytes, 3);
    // The send can return before the driver has completed the write, so the recorder must be
    // waited for before its writes are compared.
    ASSERT_TRUE (secondSynth->waitForWrites (1));
    EXPECT_THAT (secondSynth->writes(), ElementsAre (ElementsAre (0xB0, 74, 9)));
    EXPECT_THAT (firstSynth->writes(), IsEmpty());
}

TEST_F (Connection, PortsKeepWorkingAfterTheirDeviceObjectIsDeleted)
{
    auto synth = std::make_shared<sim::SimulatedTarvell>();
    plugInSynth (synth);
    openPorts();
    InputRecorder events;
    // The recorder is attached before the request goes out, so that no part of the answer arrives
    // while there is no callback.
    events.attach (*input);
    // From here on the ports have to work without the object that opened them.
    device.reset();

    // The synthesizer answers this request with its patch dump, so one send exercises both ports:
    // the request leaves through the output and dumpSize bytes return through the input.
    output->send (patchRequest, sizeof (patchRequest));
    ASSERT_TRUE (events.waitForBytes (sim::SimulatedTarvell::dumpSize));
    EXPECT_EQ (events.bytes(), synth->patchDump());
}

TEST_F (Connection, CallsBackOncePerInterfaceArrivalAndRemoval)
{
    // One device with two interfaces counts as two arrivals, and an id comes back for each
    // interface. Unplugging both ids then adds two removals, which takes the counter from 2 to 4.
    const auto ids =
        SimulatedMachine::plugInDevice ({ interfaceOf (synthPath), interfaceOf (otherSynthPath) });
    EXPECT_EQ (changes, 0) << "only when the creating thread takes its messages";
    platform::dispatchPendingMessages();
    EXPECT_EQ (changes, 2);

    for (const auto id : ids)
        SimulatedMachine::unplug (id);
    platform::dispatchPendingMessages();
    EXPECT_EQ (changes, 4);
}

TEST_F (Connection, IgnoresEveryOtherDeviceChangeAndMessage)
{
    const HWND window = windowOf (*connection);
    ASSERT_NE (window, nullptr);

    // These are device-change messages too, but neither arrivals nor completed removals.
    // SendMessageA runs the window procedure before it returns, so the counter can be read without
    // dispatching.
    for (const WPARAM event : { WPARAM (DBT_DEVNODES_CHANGED), WPARAM (DBT_DEVICEQUERYREMOVE),
                                WPARAM (DBT_DEVICEQUERYREMOVEFAILED),
                                WPARAM (DBT_DEVICEREMOVEPENDING), WPARAM (DBT_DEVICETYPESPECIFIC) })
        SendMessageA (window, WM_DEVICECHANGE, event, 0);
    // The arrival code sits in the parameter of a different message, so looking at the parameter
    // alone would count it wrongly.
    SendMessageA (window, WM_USER, DBT_DEVICEARRIVAL, 0);
    EXPECT_EQ (changes, 0);

    // The counterpart to the zero above: an arrival with a device-interface header sent to the
    // same window does count, which shows that the window was listening all along.
    DEV_BROADCAST_HDR header{ sizeof (DEV_BROADCAST_HDR), DBT_DEVTYP_DEVICEINTERFACE, 0 };
    SendMessageA (window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM> (&header));
    EXPECT_EQ (changes, 1);
}

TEST_F (Connection, AWindowOfItsClassWithoutAConnectionCallsNothing)
{
    // A window of the class that no connection owns, as during creation and destruction.
    const HWND stray = CreateWindowExA (0, ClientConnection::windowClassName, nullptr, 0,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                        HWND_MESSAGE, nullptr, GetModuleHandleA (nullptr), nullptr);
    // The class exists because the fixture's connection has registered it. The last creation
    // argument is null, so the new window gets no connection to call.
    ASSERT_NE (stray, nullptr);
    SendMessageA (stray, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);

    // One that points at a connection owning another window.
    SetWindowLongPtrA (stray, GWLP_USERDATA, reinterpret_cast<LONG_PTR> (connection.get()));
    // The window procedure has to compare the window it was called for with the one the connection
    // owns. Trusting the stored pointer alone would raise the counter to 1.
    SendMessageA (stray, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
    EXPECT_EQ (changes, 0);
    // Windows refuses to unregister a class that still has a window, so the stray one must go
    // before the fixture's connection does.
    DestroyWindow (stray);
}

TEST_F (Connection, TwoConnectionsAreBothNotifiedAndOneOutlivesTheOther)
{
    // Declared before the connection that holds its address, so it is destroyed after it and a
    // late callback would still find it.
    int secondChanges = 0;
    ConnectionPointer second (
        HIDICreate ([] (void* context) { ++*static_cast<int*> (context); }, &secondChanges));
    ASSERT_NE (second, nullptr);

    const auto id = SimulatedMachine::plugIn (interfaceOf (synthPath));
    platform::dispatchPendingMessages();
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (secondChanges, 1);

    // Both connections share one window class. Ending the first must leave the class and the
    // second's window in place, as the removal below confirms.
    connection.reset();
    EXPECT_NE (windowOf (*second), nullptr);
    EXPECT_TRUE (IsWindow (windowOf (*second)));

    SimulatedMachine::unplug (id);
    platform::dispatchPendingMessages();
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (secondChanges, 2);
    EXPECT_EQ (second->getNumDevices(), 0);
}

TEST_F (Connection, MayBeDestroyedFromItsOwnDeviceChangeCallback)
{
    // Holds the connection together with the counter, so that the callback can reach both through
    // its single context pointer.
    struct Host
    {
        ConnectionPointer connection;
        int calls = 0;
    } host;
    host.connection.reset (HIDICreate (
        [] (void* context)
        {
            auto* self = static_cast<Host*> (context);
            ++self->calls;
            // This deletes the connection and its window while the window procedure is still on
            // the stack. After the callback returns, the procedure must not touch the connection
            // again.
            self->connection.reset();
        },
        &host));

    SimulatedMachine::plugInDevice ({ interfaceOf (synthPath), interfaceOf (otherSynthPath) });
    platform::dispatchPendingMessages();
    EXPECT_EQ (host.calls, 1) << "the second arrival went with the destroyed window";
    EXPECT_EQ (host.connection, nullptr);
}

TEST_F (Connection, LeavesNoWindowOrRegistrationBehind)
{
    // The handle is read now because the connection cannot be asked for it after the reset.
    const HWND window = windowOf (*connection);
    ASSERT_NE (window, nullptr);
    EXPECT_NE (dynamic_cast<ClientConnection&> (*connection).getNotification(), nullptr);
    connection.reset();
    EXPECT_FALSE (IsWindow (window));
    // The class is unregistered with the last window: registering it again succeeds.
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof (windowClass);
    // Any valid procedure will do, since no window is created from this class. The class name and
    // the module are what would collide with a registration left behind.
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA (nullptr);
    windowClass.lpszClassName = ClientConnection::windowClassName;
    EXPECT_NE (RegisterClassExA (&windowClass), 0);
    // Removes the test's own registration, so that a later connection in this process can register
    // the class again.
    EXPECT_TRUE (UnregisterClassA (ClientConnection::windowClassName, GetModuleHandleA (nullptr)));
}
