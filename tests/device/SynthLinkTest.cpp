// The synth link against the fake KS-MIDI port library: binding by the registry path, the choice
// of device, reconnection, the start-up requests and the reader thread. The test thread plays the
// message thread: it starts the link and delivers the device-change notifications.

#include "device/BaseDevice.h"
#include "platform/StandIn.h"
#include "support/FakeHidiLibrary.h"
#include "support/SynthMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>

using quorlan::BaseDevice;
using Message = BaseDevice::ParameterChangeMessage;

namespace tarvell::test
{
namespace
{
constexpr const char* hidiKey = "Software\\Quorlan\\Hidi";

// Each test starts from an empty registry store of its own, in a temporary folder, never the
// user's.
class RegistryEnvironment : public ::testing::Environment
{
public:
    // Runs once before the first test. The folder name is made unique, so test programs running
    // side by side do not share a store.
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("device-tests", {});
        folder.createDirectory();
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Gives the registry a store path that this run has not used yet, so no values from an earlier
    // test can show through. The environment variable has to be set before the reload, which is
    // what makes the new path take effect.
    void startEmptyStore()
    {
        const auto store = folder.getChildFile ("registry-" + juce::String (++stores));
        ::setenv ("TARVELL_REGISTRY", store.getFullPathName().toRawUTF8(), 1);
        tarvell::platform::reloadRegistry();
    }

private:
    juce::File folder;
    int stores = 0;
};

// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment, so this pointer must not be deleted; the cast is needed because the registration
// returns the base type.
auto* const registryEnvironment = static_cast<RegistryEnvironment*> (
    ::testing::AddGlobalTestEnvironment (new RegistryEnvironment()));

// Takes type and size as they come, so a test can store a value that is malformed on purpose, such
// as a text without its terminating zero. The key is created if it is not there yet. A failed
// ASSERT leaves this helper, not the calling test.
void writeLocationValue (DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    ASSERT_EQ (RegCreateKeyExA (HKEY_LOCAL_MACHINE, hidiKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                &key, nullptr),
               ERROR_SUCCESS);
    ASSERT_EQ (RegSetValueExA (key, "Location", 0, type, static_cast<const BYTE*> (data), size),
               ERROR_SUCCESS);
    RegCloseKey (key);
}

void writeLocation (const std::string& path)
{
    // The size of a REG_SZ value includes the terminating zero: "/unused" has 7 characters and is
    // stored as 8 bytes.
    writeLocationValue (REG_SZ, path.c_str(), static_cast<DWORD> (path.size() + 1));
}

// Switches to a fresh store instead of deleting the key, so all other values written so far are
// gone as well.
void removeHidiKey()
{
    registryEnvironment->startEmptyStore();
}

// Collects log lines under a lock, so lines may come from a thread other than the one that reads
// them.
class CapturingLogger : public juce::Logger
{
public:
    void logMessage (const juce::String& message) override
    {
        std::lock_guard<std::mutex> lock (mutex);
        lines.add (message);
    }

    // Copies and clears under one lock, so a line is handed out once and none is lost between the
    // two steps.
    juce::StringArray take()
    {
        std::lock_guard<std::mutex> lock (mutex);
        auto taken = lines;
        lines.clear();
        return taken;
    }

private:
    std::mutex mutex;
    juce::StringArray lines;
};

/** What the link reports, from the message thread and from the reader thread. */
struct LinkEvents
{
    // The callbacks keep a pointer to this object, so it must outlive the device. Attach before
    // the link starts, because the reader thread may call them from then on.
    void attach (BaseDevice& device)
    {
        device.onConnected = [this] { ++connected; };
        device.onDisconnected = [this] { ++disconnected; };
        // The list is changed and the waiting test woken under the same lock, so waitFor cannot
        // miss a message between its check and its sleep.
        device.onParameterChange = [this] (Message m)
        {
            std::lock_guard<std::mutex> lock (mutex);
            messages.push_back (m);
            changed.notify_all();
        };
        device.onProgramByte = [this] (int offset, int value)
        {
            std::lock_guard<std::mutex> lock (mutex);
            programBytes.emplace_back (offset, value);
            changed.notify_all();
        };
        device.onPatchName = [this] (juce::String name)
        {
            std::lock_guard<std::mutex> lock (mutex);
            names.push_back (name);
            changed.notify_all();
        };
    }

    // Waits until the condition holds and returns false if it still does not after the timeout.
    // The condition runs with the mutex held, so it can read the lists directly but must not lock
    // the mutex itself, nor may the caller hold it.
    template <typename Condition>
    bool waitFor (Condition condition, int timeoutMs = 10000)
    {
        std::unique_lock<std::mutex> lock (mutex);
        return changed.wait_for (lock, std::chrono::milliseconds (timeoutMs), condition);
    }

    int connected = 0; // message thread only
    int disconnected = 0;

    // Guards the three lists below, which the reader thread fills while the test thread reads
    // them.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Message> messages;
    std::vector<std::pair<int, int>> programBytes;
    std::vector<juce::String> names;
};

class SynthLink : public ::testing::Test
{
protected:
    // The registry path is written last because it has to land in the new store. Each test
    // therefore starts bound to the first library, unless it writes another path before it starts
    // the link.
    void SetUp() override
    {
        juce::Logger::setCurrentLogger (&logger);
        registryEnvironment->startEmptyStore();
        library.reset();
        second.reset();
        writeLocation (library.path);
    }

    // The device goes first: its destruction stops the reader thread and gives the connection
    // back, which the counts below then verify. The logger is taken out before the fixture
    // destroys it, since JUCE keeps just a plain pointer to it.
    void TearDown() override
    {
        device.reset();
        juce::Logger::setCurrentLogger (nullptr);
        EXPECT_EQ (library.stats().runningReaders, 0);
        EXPECT_EQ (library.stats().liveConnections, 0);
        EXPECT_EQ (library.stats().liveDevices, 0);
    }

    // Replaces the previous device, if any, and connects the new one to the same events, so counts
    // carry over until a test resets them. The link is not started here, which leaves room to swap
    // a callback first.
    BaseDevice& makeDevice()
    {
        device = std::make_unique<BaseDevice>();
        events.attach (*device);
        return *device;
    }

    // The order matters: the tests compare the sent bytes as one run, with the channel request
    // before the patch request.
    static Bytes startupRequests() { return concat ({ channelRequest(), currentPatchRequest() }); }

    CapturingLogger logger;
    FakeHidiLibrary library{ FAKE_HIDI_PATH };
    // A separate library file with its own devices and counters, for tests in which two libraries
    // are in use at once.
    FakeHidiLibrary second{ FAKE_HIDI_SECOND_PATH };
    LinkEvents events;
    // Declared last, so it is destroyed before the events and libraries it refers to even if
    // TearDown did not reset it.
    std::unique_ptr<BaseDevice> device;
};

//==================================================================================================
TEST_F (SynthLink, FallsBackToTheDummyConnectionWhenTheLibraryCannotBeUsed)
{
    // Three libraries that load but cannot be used: a wrong interface version, a missing export,
    // and a create call that returns no connection.
    FakeHidiLibrary version2 (FAKE_HIDI_VERSION2_PATH);
    FakeHidiLibrary withoutDestroy (FAKE_HIDI_WITHOUT_DESTROY_PATH);
    FakeHidiLibrary nullConnection (FAKE_HIDI_NULL_CONNECTION_PATH);

    const std::string absolute = library.path;
    // Loadable from the test's folder if it were ever looked up.
    const auto relative = "./" + std::filesystem::relative (absolute).string();
    // The same text as the good path. What makes it unterminated is the size passed in its case
    // below, which leaves out the zero.
    const std::string unterminated = absolute;
    // 1 + 300 + 11 = 312 characters, so 313 bytes with the terminating zero, well past the 256
    // that are read.
    const std::string tooLong = "/" + std::string (300, 'x') + "/libfake.so";
    // A file that exists but is no library, to tell error 193 apart from error 126 for a missing
    // file.
    const std::string notALibrary = std::string (TARVELL_SOURCE_DIR) + "/README.md";

    // Each reason is one debugger-output line that names the value.
    const std::string notBound = "KS-MIDI port library not bound: ";
    const std::string location =
        notBound + "HKEY_LOCAL_MACHINE\\Software\\Quorlan\\Hidi \"Location\"";
    const auto holding = [&] (const std::string& path)
    { return location + " = \"" + path + "\": "; };

    struct Case
    {
        const char* what;
        std::function<void()> configure;
        // The library that would show activity if the link accepted the value after all. Its
        // counters prove that no port was opened and nothing was sent.
        FakeHidiLibrary* wouldBind;
        std::string line;
    };
    const Case cases[] = {
        { "no key", [] { removeHidiKey(); }, &library,
          notBound + "HKEY_LOCAL_MACHINE\\Software\\Quorlan\\Hidi: the key does not exist" },
        { "no value",
          []
          {
              // Writing a value creates the key and deleting it again leaves the key empty, which
              // separates this case from the one with no key.
              removeHidiKey();
              writeLocation ("/unused");
              HKEY key = nullptr;
              RegOpenKeyExA (HKEY_LOCAL_MACHINE, hidiKey, 0, KEY_WRITE, &key);
              RegDeleteValueA (key, "Location");
              RegCloseKey (key);
          },
          &library, location + ": the value does not exist" },
        { "empty path", [] { writeLocation (""); }, &library,
          holding ("") + "not an absolute path" },
        { "relative path", [&] { writeLocation (relative); }, &library,
          holding (relative) + "not an absolute path" },
        { "a file that does not exist", [&] { writeLocation (absolute + ".missing"); }, &library,
          holding (absolute + ".missing") + "not found (error 126)" },
        { "a file that is no library", [&] { writeLocation (notALibrary); }, &library,
          holding (notALibrary) + "not a library (error 193)" },
        { "a path that does not fit 256 bytes", [&] { writeLocation (tooLong); }, &library,
          holding (tooLong) + std::to_string (tooLong.size() + 1)
              + " bytes, more than the 256 that are read, terminating zero included" },
        { "an unterminated value",
          [&] {
              writeLocationValue (REG_SZ, unterminated.data(),
                                  static_cast<DWORD> (unterminated.size()));
          },
          &library, holding (unterminated) + "a text without its terminating zero" },
        { "a value of another type",
          [&] {
              // Path and terminating zero are correct here, so the type alone is the reason for
              // the refusal.
              writeLocationValue (REG_BINARY, absolute.c_str(),
                                  static_cast<DWORD> (absolute.size() + 1));
          },
          &library, location + ": a value of type REG_BINARY, not a text (REG_SZ)" },
        { "a value to be expanded",
          [&] {
              writeLocationValue (REG_EXPAND_SZ, absolute.c_str(),
                                  static_cast<DWORD> (absolute.size() + 1));
          },
          &library, location + ": a value of type REG_EXPAND_SZ, not a text (REG_SZ)" },
        { "interface version 2", [&] { writeLocation (version2.path); }, &version2,
          holding (version2.path) + "interface version 2, not 1" },
        { "a missing export", [&] { writeLocation (withoutDestroy.path); }, &withoutDestroy,
          holding (withoutDestroy.path) + "the library does not export HIDIDestroy" },
        { "a null connection", [&] { writeLocation (nullConnection.path); }, &nullConnection,
          holding (nullConnection.path) + "HIDICreate gave no connection" },
    };

    // A registry value stays in place until the next case overwrites it or starts a new store, so
    // each configure step must set up its state in full.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.wouldBind->reset();
        // With a synthesizer present, a link that bound the library by mistake would find a device
        // and open its ports. Without it, "0 devices found" would prove nothing.
        c.wouldBind->addDevice (BaseDevice::synthProductId);
        c.configure();
        // Drops what the previous case logged, including the lines from its rebuild and
        // destruction.
        logger.take();
        events.connected = 0;

        auto& link = makeDevice();
        link.startDeviceLink();
        // A write on the dummy connection must be dropped quietly; the count of send calls below
        // has to stay 0.
        link.sendPatchStep (true);

        // The comparison is exact: one line with the reason, then the device count, and nothing
        // else.
        EXPECT_EQ (logger.take().joinIntoString ("|").toStdString(), c.line + "|0 devices found");
        EXPECT_EQ (events.connected, 0);
        EXPECT_EQ (events.disconnected, 0);
        EXPECT_FALSE (link.hasBothPorts());
        const auto stats = c.wouldBind->stats();
        EXPECT_EQ (stats.liveConnections, 0);
        EXPECT_EQ (stats.inputsOpened + stats.outputsOpened + stats.sendCalls, 0);

        // The dummy stays the dummy through a rebuild too.
        link.reconnectDevice();
        EXPECT_EQ (events.connected, 0);
        device.reset();
        // No connection was obtained, so none may be given back, not even after HIDICreate
        // returned null.
        EXPECT_EQ (c.wouldBind->stats().connectionsDestroyed, 0);
    }
}

// onConnected fires twice on the first start, yet the start-up requests go out once. A handler for
// it must therefore cope with being called again without a disconnection in between.
TEST_F (SynthLink, ConnectsToTheSynthesizerAndReportsTheFirstStartTwice)
{
    const auto synth = library.addDevice (BaseDevice::synthProductId);
    auto& link = makeDevice();
    link.startDeviceLink();

    EXPECT_EQ (logger.take().joinIntoString ("|"), "1 devices found");
    EXPECT_TRUE (link.hasBothPorts());
    EXPECT_EQ (events.connected, 2);
    EXPECT_EQ (events.disconnected, 0);
    EXPECT_EQ (library.sentBytes (synth), startupRequests());
    EXPECT_EQ (library.stats().liveDevices, 0) << "every device object is deleted after use";

    // Destroying the device has to close both ports and give back the one connection.
    device.reset();
    const auto stats = library.stats();
    EXPECT_EQ (stats.connectionsDestroyed, 1);
    EXPECT_EQ (stats.openInputs + stats.openOutputs, 0);
}

// Product 30 is taken as the synthesizer and 121 and 17 are passed over. Input and output are
// chosen separately: a device counts for a direction if it has exactly one port there, and the
// last such device wins.
TEST_F (SynthLink, UsesTheLastSynthesizerAndOnlyPortsThatAreSingle)
{
    struct Device
    {
        int productId, inputs, outputs;
    };
    // The requests follow the output. A device with two inputs and one output still gets them
    // although the link is not connected, while one with two outputs gets nothing although its
    // input is open.
    struct Case
    {
        const char* what;
        std::vector<Device> devices;
        int expectedDevice; // index of the device that gets the requests, -1 for none
        bool expectedInput, expectedOutput;
    };
    const Case cases[] = {
        { "two synthesizers: the last",
          { { 30, 1, 1 }, { 30, 1, 1 }, { 121, 1, 1 } },
          1,
          true,
          true },
        { "another product only", { { 121, 1, 1 }, { 17, 1, 1 } }, -1, false, false },
        { "two inputs: no input", { { 30, 2, 1 } }, 0, false, true },
        { "two outputs: no output", { { 30, 1, 2 } }, -1, true, false },
        { "no ports", { { 30, 0, 0 } }, -1, false, false },
        { "the last input and the last output, from different devices",
          { { 30, 1, 0 }, { 30, 0, 1 } },
          1,
          true,
          true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        library.reset();
        std::vector<int> ids;
        for (const auto& d : c.devices)
            ids.push_back (library.addDevice (d.productId, d.inputs, d.outputs));
        events.connected = 0;

        auto& link = makeDevice();
        link.startDeviceLink();

        const auto stats = library.stats();
        // The ports that were not chosen must be closed again, so at most one stays open in each
        // direction.
        EXPECT_EQ (stats.openInputs, c.expectedInput ? 1 : 0);
        EXPECT_EQ (stats.openOutputs, c.expectedOutput ? 1 : 0);
        EXPECT_EQ (link.hasBothPorts(), c.expectedInput && c.expectedOutput);
        // The connected event needs both ports; half a link reports nothing.
        EXPECT_EQ (events.connected, c.expectedInput && c.expectedOutput ? 2 : 0);
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ (library.sentBytes (ids[i]),
                       static_cast<int> (i) == c.expectedDevice ? startupRequests() : Bytes())
                << "device " << i;

        // Each device sends a control change with its own id as the value. Exactly one may arrive,
        // which shows that the inputs passed over are silent.
        if (c.expectedInput)
        {
            // Only the kept input delivers.
            for (auto id : ids)
                library.feed (id, { 176, 1, static_cast<std::uint8_t> (id) });
            // Waits until the input has been worked off, so that a surplus message would be in the
            // list before it is counted.
            ASSERT_TRUE (library.waitForIdleInput());
            std::lock_guard<std::mutex> lock (events.mutex);
            ASSERT_EQ (events.messages.size(), 1u);
            events.messages.clear();
        }

        device.reset();
        EXPECT_EQ (library.stats().openInputs + library.stats().openOutputs, 0);
    }
}

TEST_F (SynthLink, SendsBothRequestsThenConnectsWhenTheSynthesizerIsPluggedIn)
{
    auto& link = makeDevice();
    link.startDeviceLink();
    EXPECT_EQ (events.connected, 0);
    EXPECT_EQ (library.stats().sendCalls, 0);

    const auto synth = library.addDevice (BaseDevice::synthProductId);
    Bytes sentWhenConnected;
    // Takes a snapshot at the moment of the event. Looking at the sent bytes afterwards would not
    // show whether the requests went out before or after it.
    link.onConnected = [&]
    {
        ++events.connected;
        sentWhenConnected = library.sentBytes (synth);
    };
    library.notifyDeviceChange();

    // A later connection is reported once, unlike the first start with a synthesizer present,
    // which reports twice.
    EXPECT_EQ (events.connected, 1);
    EXPECT_EQ (events.disconnected, 0);
    // Spelled out in bytes instead of using startupRequests(), so the helper itself is checked
    // too: command 0x60 asks for the channel, 0x40 for the patch.
    EXPECT_EQ (sentWhenConnected,
               (Bytes{ 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F, 0x60, 0x01, 0x00,
                       0x00, 0x00, 0x00, 0xF7, 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01,
                       0x7F, 0x40, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF7 }));
    EXPECT_EQ (library.sendCount (synth), 2);
    EXPECT_EQ (library.stats().liveConnections, 1) << "the old connection went back";
}

TEST_F (SynthLink, DisconnectsOnceAndDropsWritesWhenTheSynthesizerIsUnplugged)
{
    const auto synth = library.addDevice (BaseDevice::synthProductId);
    auto& link = makeDevice();
    link.startDeviceLink();
    events.connected = 0;

    // Removing the device changes nothing in the link by itself; the notification on the next line
    // makes it look again.
    library.removeDevice (synth);
    library.notifyDeviceChange();
    EXPECT_EQ (events.disconnected, 1);
    EXPECT_EQ (events.connected, 0);
    EXPECT_FALSE (link.hasBothPorts());

    // The start-up requests have already been counted, so the writes after unplugging are measured
    // against this number.
    const auto sendsBefore = library.stats().sendCalls;
    link.sendPatchStep (true);
    link.requestCurrentPatch();
    EXPECT_EQ (library.stats().sendCalls, sendsBefore);
    EXPECT_EQ (library.stats().openInputs + library.stats().openOutputs, 0);

    library.notifyDeviceChange();
    EXPECT_EQ (events.disconnected, 1) << "leaving an incomplete record is no disconnection";
}

// A notification leads to a full rebuild even if the synthesizer was not touched: one
// disconnection, one connection, and both start-up requests a second time. The new connection
// replaces the old one instead of joining it.
TEST_F (SynthLink, RebuildsTheLinkWhenAnotherAudioDeviceArrives)
{
    const auto synth = library.addDevice (BaseDevice::synthProductId);
    auto& link = makeDevice();
    link.startDeviceLink();
    events.connected = 0;

    library.addDevice (121);
    library.notifyDeviceChange();

    EXPECT_EQ (events.disconnected, 1);
    EXPECT_EQ (events.connected, 1);
    EXPECT_EQ (library.sentBytes (synth), concat ({ startupRequests(), startupRequests() }));
    const auto stats = library.stats();
    EXPECT_EQ (stats.connectionsCreated, 2);
    EXPECT_EQ (stats.liveConnections, 1);
    EXPECT_EQ (stats.openInputs, 1);
    EXPECT_EQ (stats.openOutputs, 1);
}

// A link must remember which library made its connection, because the registry path may have
// changed since. These devices are made directly, as several have to live at once.
TEST_F (SynthLink, GivesEveryConnectionBackToTheLibraryThatMadeIt)
{
    library.addDevice (BaseDevice::synthProductId);
    second.addDevice (BaseDevice::synthProductId);

    auto first = std::make_unique<BaseDevice>();
    first->startDeviceLink();

    // Affects links started from here on; the first device keeps its connection to the first
    // library.
    writeLocation (second.path);
    auto other = std::make_unique<BaseDevice>();
    other->startDeviceLink();
    ASSERT_EQ (second.stats().liveConnections, 1);

    first.reset();
    EXPECT_EQ (library.stats().connectionsDestroyed, 1);
    EXPECT_EQ (second.stats().connectionsDestroyed, 0);

    // A rebuild after the path changed gives the old connection to its own library as well.
    auto rebound = std::make_unique<BaseDevice>();
    // Written after the device was constructed. That it still takes effect shows that the path is
    // read at the start of the link, not in the constructor.
    writeLocation (library.path);
    rebound->startDeviceLink();
    writeLocation (second.path);
    // The rebuild reads the path anew, so this link moves from the first library to the second.
    // The second then holds two connections, this one and that of the other device.
    library.notifyDeviceChange();
    EXPECT_EQ (library.stats().connectionsDestroyed, 2);
    EXPECT_EQ (library.stats().liveConnections, 0);
    EXPECT_EQ (second.stats().liveConnections, 2);

    rebound.reset();
    other.reset();
    EXPECT_EQ (second.stats().liveConnections, 0);
    EXPECT_EQ (second.stats().connectionsDestroyed, 2);
}

// A full round trip: the channel reply sets channel 4, the patch step goes out on it as 0xB4, and
// the program change that comes back triggers another patch request. If the channel were not taken
// over, the scripted reply to the step would not match and the second wait would time out.
TEST_F (SynthLink, AppliesTheSynthesizersAnswersFromTheReaderThread)
{
    const auto synth = library.addDevice (BaseDevice::synthProductId);
    library.addReply (synth, channelRequest(), makeChannelReply (4), 12);
    library.addReply (synth, currentPatchRequest(), makePatchDump ("Scripted"), 12);
    // The synthesizer answers a patch step with a program change, which asks for the patch again.
    library.addReply (synth, { 0xB4, 0x63, 0x3F, 0xB4, 0x62, 0x00, 0xB4, 0x06, 0x02 },
                      { 0xC4, 0x06 }, 2);

    auto& link = makeDevice();
    link.startDeviceLink();
    // One dump reports 491 program bytes, at offsets 21 to 511. After the second dump the total is
    // 2 * 491 = 982.
    ASSERT_TRUE (events.waitFor ([this] { return events.programBytes.size() == 491; }));
    ASSERT_TRUE (library.waitForIdleInput());

    link.sendPatchStep (true);
    ASSERT_TRUE (events.waitFor ([this] { return events.programBytes.size() == 982; }));
    ASSERT_TRUE (library.waitForIdleInput());

    // The reader thread is still running, so the lists are read under the lock.
    std::lock_guard<std::mutex> lock (events.mutex);
    ASSERT_EQ (events.names.size(), 2u);
    EXPECT_EQ (events.names[1], juce::String ("Scripted"));
    // Entries 491 onwards belong to the second dump. They must come in order of offset, each with
    // the value found at that offset in the dump.
    for (size_t j = 0; j < 491; ++j)
        ASSERT_EQ (events.programBytes[491 + j],
                   std::make_pair (21 + static_cast<int> (j),
                                   static_cast<int> (dumpValueAt (21 + static_cast<int> (j)))));
    EXPECT_EQ (library.sendCount (synth), 4); // two start-up requests, the step, the re-request
}

// Both threads send here: the reader thread asks for the patch on each program change while the
// test thread tears the link down and builds it up again.
TEST_F (SynthLink, RebuildsSafelyWhileTheReaderThreadSendsRequests)
{
    const auto synth = library.addDevice (BaseDevice::synthProductId);
    library.stream (synth, { 0xC0, 0x05 }); // every delivery sends the patch request

    auto& link = makeDevice();
    link.startDeviceLink();
    for (int round = 0; round < 25; ++round)
    {
        const auto before = library.sendCount (synth);
        library.notifyDeviceChange();
        ASSERT_TRUE (link.hasBothPorts());
        // The rebuild sends two requests itself and the reader thread may add more in the
        // meantime, so the count has a lower bound but no exact value.
        ASSERT_GE (library.sendCount (synth), before + 2);
    }

    // Two from the first start and one for each of the 25 rebuilds.
    EXPECT_EQ (events.connected, 2 + 25);
    EXPECT_EQ (events.disconnected, 25);
    EXPECT_EQ (library.stats().liveConnections, 1);
    // Each rebuild must have ended the old reader thread; otherwise up to 26 would be running.
    EXPECT_EQ (library.stats().runningReaders, 1);
}

// Destruction may wait for a callback in progress, but once it has returned no further call may
// come, since the receiver could be gone by then.
TEST_F (SynthLink, StopsTheReaderThreadOnDestructionAndCallsNothingAfterwards)
{
    const auto synth = library.addDevice (BaseDevice::synthProductId);
    library.stream (synth, { 0x90, 60, 100 });

    std::atomic<bool> destroyed{ false };
    std::atomic<int> callsAfterDestruction{ 0 };
    auto& link = makeDevice();
    // Replaces the callback from makeDevice before the link starts, while no reader thread can be
    // using it yet.
    link.onParameterChange = [&] (Message m)
    {
        if (destroyed)
            ++callsAfterDestruction;
        std::lock_guard<std::mutex> lock (events.mutex);
        events.messages.push_back (m);
        events.changed.notify_all();
    };
    link.startDeviceLink();
    // Makes sure that messages are pouring in when the device is destroyed, so the thread is
    // stopped at work and not while idle.
    ASSERT_TRUE (events.waitFor ([this] { return events.messages.size() >= 200; }));

    device.reset();
    // Set after the reset has returned, so a call during destruction is allowed and a later one is
    // counted.
    destroyed = true;

    const auto stats = library.stats();
    EXPECT_EQ (stats.runningReaders, 0);
    EXPECT_EQ (stats.openInputs, 0);
    EXPECT_EQ (stats.openOutputs, 0);
    EXPECT_EQ (stats.liveConnections, 0);
    EXPECT_EQ (callsAfterDestruction, 0);
}
} // namespace
} // namespace tarvell::test
