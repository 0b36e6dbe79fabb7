// The KS-MIDI port library as a Windows host meets it, in the host's own bitness: loaded by
// path, its three exports bound by name and by ordinal, and its device-change window driven by
// the system's window messages.

#include "WineHost.h"

#include "hidi/QuorlanHiddenMIDI.h"
#include "platform/Win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#if !defined(_WIN64)
// 32-bit hosts: both callback types are standard-call (the callee removes the arguments); the
// compiler keeps the convention in the function type.
static_assert (std::is_same_v<QuorlanHiddenMIDI::DeviceChangeCallback, void (__stdcall*) (void*)>);
static_assert (std::is_same_v<QuorlanHiddenMIDI::InputCallback,
                              void (__stdcall*) (const std::uint8_t*, std::int32_t, void*)>);
static_assert (!std::is_same_v<QuorlanHiddenMIDI::DeviceChangeCallback, void (__cdecl*) (void*)>);
#endif

namespace
{
const std::string libraryPath = tarvell::test::windowsPathOf (TARVELL_HIDI_PATH);

// KSCATEGORY_AUDIO, the category whose interface arrivals the library listens for.
constexpr GUID audioCategory = {
    0x6994ad04, 0x93ef, 0x11d0, { 0xa3, 0xcc, 0x00, 0xa0, 0xc9, 0x22, 0x31, 0x96 }
};

template <typename Function>
Function bind (HMODULE library, const char* name)
{
    const auto address = GetProcAddress (library, name);
    Function function = nullptr;
    static_assert (sizeof (address) == sizeof (function));
    std::memcpy (&function, &address, sizeof (function));
    return function;
}

class PortLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library = LoadLibraryA (libraryPath.c_str());
        ASSERT_NE (library, nullptr) << libraryPath << " (error " << GetLastError() << ")";
    }

    // The library stays loaded until the process ends, as it does in the editor.
    HMODULE library = nullptr;
};

struct Notifications
{
    int calls = 0;
    void* lastContext = nullptr;
};

void QUORLAN_HIDI_CALLBACK countDeviceChange (void* context)
{
    auto* notifications = static_cast<Notifications*> (context);
    ++notifications->calls;
    notifications->lastContext = context;
}

/** The device-change window of this thread. Other test programs create and destroy windows of
    the class meanwhile, and a walk whose last window found has gone ends early, as if at the end:
    the walk is made again a bounded number of times before the window counts as missing. */
HWND findNotifyWindow()
{
    for (int walk = 0; walk < 50; ++walk)
    {
        HWND window = nullptr;
        while ((window = FindWindowExA (HWND_MESSAGE, window, "QuorlanHIDINotify", nullptr))
               != nullptr)
            if (GetWindowThreadProcessId (window, nullptr) == GetCurrentThreadId())
                return window;
    }
    return nullptr;
}
} // namespace

TEST_F (PortLibrary, ExportsItsFunctionsByNameAndOrdinalAndReadsVersionOne)
{
    const struct
    {
        const char* name;
        WORD ordinal;
    } exports[] = { { "HIDICreate", 1 }, { "HIDIDestroy", 2 }, { "HIDIGetVersion", 3 } };

    for (const auto& e : exports)
    {
        SCOPED_TRACE (e.name);
        const auto byName = GetProcAddress (library, e.name);
        const auto byOrdinal = GetProcAddress (library, MAKEINTRESOURCEA (e.ordinal));
        EXPECT_NE (byName, nullptr);
        EXPECT_EQ (byOrdinal, byName);
    }

    const auto getVersion = bind<HIDIGetVersionFunction> (library, "HIDIGetVersion");
    const auto getVersionByOrdinal = bind<HIDIGetVersionFunction> (library, MAKEINTRESOURCEA (3));
    ASSERT_NE (getVersion, nullptr);
    ASSERT_NE (getVersionByOrdinal, nullptr);
    EXPECT_EQ (getVersion(), 1);
    EXPECT_EQ (getVersionByOrdinal(), 1);
}

TEST_F (PortLibrary, CallsBackOnceForEachArrivalOrRemovalOnItsMessageOnlyWindow)
{
    const auto create = bind<HIDICreateFunction> (library, "HIDICreate");
    const auto destroy = bind<HIDIDestroyFunction> (library, "HIDIDestroy");
    ASSERT_NE (create, nullptr);
    ASSERT_NE (destroy, nullptr);

    Notifications notifications;
    auto* connection = create (countDeviceChange, &notifications);
    ASSERT_NE (connection, nullptr);

    const HWND window = findNotifyWindow();
    ASSERT_NE (window, nullptr) << "no message-only window of class \"QuorlanHIDINotify\"";

    DEV_BROADCAST_DEVICEINTERFACE_A broadcast = {};
    broadcast.dbcc_size = sizeof (broadcast);
    broadcast.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    broadcast.dbcc_classguid = audioCategory;

    // Arrival and removal carry a pointer, so they are sent, as the system does.
    const struct
    {
        const char* what;
        WPARAM event;
        bool withBroadcast;
        int calls;
    } events[] = {
        { "an interface arrived", DBT_DEVICEARRIVAL, true, 1 },
        { "an interface was removed", DBT_DEVICEREMOVECOMPLETE, true, 1 },
        { "the device tree changed", DBT_DEVNODES_CHANGED, false, 0 },
        { "removal was asked for", DBT_DEVICEQUERYREMOVE, true, 0 },
        { "another interface arrived", DBT_DEVICEARRIVAL, true, 1 },
    };

    for (const auto& e : events)
    {
        SCOPED_TRACE (e.what);
        notifications = {};
        SendMessageA (window, WM_DEVICECHANGE, e.event,
                      e.withBroadcast ? reinterpret_cast<LPARAM> (&broadcast) : 0);
        EXPECT_EQ (notifications.calls, e.calls);
        if (e.calls > 0)
        {
            EXPECT_EQ (notifications.lastContext, &notifications);
        }
    }

    destroy (connection);
    EXPECT_EQ (findNotifyWindow(), nullptr);

    destroy (nullptr);
}

TEST_F (PortLibrary, FindsNoSynthesizerOnASystemWithoutItsDriver)
{
    const auto create = bind<HIDICreateFunction> (library, "HIDICreate");
    const auto destroy = bind<HIDIDestroyFunction> (library, "HIDIDestroy");
    ASSERT_NE (create, nullptr);
    ASSERT_NE (destroy, nullptr);

    Notifications notifications;
    auto* connection = create (countDeviceChange, &notifications);
    ASSERT_NE (connection, nullptr);

    // The system's own device-interface and kernel-streaming calls, with no filter of the
    // synthesizer's driver behind them.
    EXPECT_EQ (connection->getNumDevices(), 0);
    EXPECT_EQ (connection->getDevice (0), nullptr);
    EXPECT_EQ (notifications.calls, 0);

    destroy (connection);
}
