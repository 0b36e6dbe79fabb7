#pragma once

// A fixture for tests of the simulated machine: an empty machine and registry per test, the
// window class of a device-change window, and the leak checks of StandInTest at the end.

#include "KsClient.h"
#include "StandInTest.h"
#include "WindowThread.h"

#include "platform/SimulatedTarvell.h"

namespace tarvell::test
{
constexpr const char* synthPath = "\\\\?\\usb#vid_1235&pid_001e&mi_00#7&2a3e9b1&0&0000#"
                                  "{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global";
constexpr const char* notifyClass = "TarvellTestNotify";

class MachineTest : public StandInTest
{
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        sim::SimulatedMachine::reset();
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof (windowClass);
        windowClass.lpfnWndProc = &WindowThread::procedure;
        windowClass.hInstance = GetModuleHandleA (nullptr);
        windowClass.lpszClassName = notifyClass;
        RegisterClassExA (&windowClass);
    }

    void TearDown() override
    {
        sim::SimulatedMachine::reset();
        UnregisterClassA (notifyClass, GetModuleHandleA (nullptr));
        StandInTest::TearDown();
    }

    /** A Tarvell filter with the simulated synthesizer behind it. */
    sim::FilterId plugInSynth (const std::shared_ptr<sim::SimulatedTarvell>& synth,
                               const char* path = synthPath)
    {
        const auto id = sim::SimulatedMachine::plugIn (sim::FilterSpec::midi (path, "Tarvell"));
        sim::SimulatedMachine::attach (id, synth);
        return id;
    }

    static bool waitFor (const std::function<bool()>& condition)
    {
        return sim::SimulatedMachine::waitUntil (condition,
                                                 std::chrono::milliseconds (ioTimeoutMs));
    }

    /** Registers a window for audio-interface arrivals and removals. */
    static HDEVNOTIFY registerForAudio (HWND window)
    {
        DEV_BROADCAST_DEVICEINTERFACE_A filter{};
        filter.dbcc_size = sizeof (filter);
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = KSCATEGORY_AUDIO;
        return RegisterDeviceNotificationA (window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    }
};
} // namespace tarvell::test
