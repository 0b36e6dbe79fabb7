// The kernel-streaming layer on the project's stand-in for Windows: requests that the device
// completes later, the debugger output and the handles an enumeration leaves behind.
#include "KsDriverTest.h"

#include "hidi/directks/DebugPrint.h"
#include "hidi/directks/filter.h"

#include "platform/StandIn.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

using tarvell::test::StandInDebugOutputCapture;

namespace
{
/** A device on which every request stays pending until the test completes it. */
struct PendingDevice
{
    // Kept because the test finds the device by this path when it waits for requests and completes
    // them.
    std::string path;
    HANDLE handle;

    explicit PendingDevice (std::string devicePath)
        : path (std::move (devicePath))
    {
        // The device must be registered before CreateFileA can open it. Both calls use the member,
        // since the parameter has been moved from.
        tarvell::platform::addPendingTestDevice (path);
        // FILE_FLAG_OVERLAPPED is what lets a request on this handle return as pending instead of
        // blocking inside DeviceIoControl.
        handle = CreateFileA (path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~PendingDevice() { CKsIrpTarget::SafeCloseHandle (handle); }
};
} // namespace

// SyncIoctl blocks until its request completes, so it runs on a second thread while this one waits
// for the request to arrive, completes it with the row's error and count, and joins.
TEST (SyncIoctl, ReportsTheRealCompletionOfAPendingRequest)
{
    struct Case
    {
        const char* name;
        ULONG outSize;
        DWORD error;
        DWORD bytes;
        HRESULT expected;
        ULONG expectedBytes;
    };
    // The count comes from the completion, not from the buffer: 12 bytes delivered into a 16-byte
    // buffer are reported as 12. A failure reports 0 even when the completion carried 16. For size
    // queries both "too small" errors pass on the 40 bytes they carry.
    const Case cases[] = {
        { "pending, then success", 16, ERROR_SUCCESS, 12, S_OK, 12 },
        { "pending, then failure", 16, ERROR_GEN_FAILURE, 0, E_FAIL, 0 },
        { "pending size query, then more data", 0, ERROR_MORE_DATA, 40, S_OK, 40 },
        { "pending size query, then insufficient buffer", 0, ERROR_INSUFFICIENT_BUFFER, 40, S_OK,
          40 },
        { "pending with an output buffer, then more data", 16, ERROR_MORE_DATA, 16, E_FAIL, 0 },
        { "pending, then cancelled", 16, ERROR_OPERATION_ABORTED, 0, E_FAIL, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The row's name is part of the path, so each row has a device of its own and the wait for
        // one request cannot count an earlier row's.
        PendingDevice device (std::string ("\\\\.\\directks-pending-") + c.name);
        ASSERT_TRUE (CKsIrpTarget::IsValidHandle (device.handle));

        unsigned char request[32] = {};
        unsigned char reply[16] = {};
        // S_FALSE and 99 appear in no row, so a result the thread never wrote cannot pass.
        HRESULT result = S_FALSE;
        ULONG bytes = 99;
        std::thread caller (
            [&]
            {
                result = CKsIrpTarget::SyncIoctl (device.handle, IOCTL_KS_PROPERTY, request,
                                                  sizeof (request), c.outSize > 0 ? reply : nullptr,
                                                  c.outSize, &bytes);
            });
        const bool pending =
            tarvell::platform::waitForPendingTestDeviceRequests (device.path, 1, 5000);
        // Only expectations are used until the join. An assertion would return from the test here
        // and destroy a joinable std::thread, which calls std::terminate.
        EXPECT_TRUE (pending);
        EXPECT_TRUE (tarvell::platform::completeTestDeviceRequest (device.path, c.error, c.bytes));
        // The thread writes `result` and `bytes` by reference, so they may be read only after this
        // join.
        caller.join();

        EXPECT_EQ (result, c.expected);
        EXPECT_EQ (bytes, c.expectedBytes);
    }
}

TEST (SyncIoctl, LeavesNoHandleOpenAndNamesAnInvalidHandle)
{
    StandInDebugOutputCapture output;
    const auto mark = tarvell::platform::handleCheckpoint();

    ULONG bytes = 0;
    EXPECT_EQ (CKsIrpTarget::SyncIoctl (INVALID_HANDLE_VALUE, IOCTL_KS_PROPERTY, nullptr, 0,
                                        nullptr, 0, &bytes),
               E_FAIL);

    // The message and its line end reach the debugger as two separate strings, so both are listed.
    EXPECT_EQ (output.taken(),
               (std::vector<std::string>{ "CKsIrpTarget::SyncIoctl Invalid Handle", "\r\n" }));
    EXPECT_TRUE (tarvell::platform::handlesOpenSince (mark).empty());
}

// Of the levels tried, only 1 is printed; 2, 3 and 6 produce nothing, not even a line end. The
// 300-character text is cut to 259, and its line end survives because it is sent separately.
TEST (PrintMessage, PrintsErrorsOnlyCutAt259CharactersAndEndsEachLine)
{
    StandInDebugOutputCapture output;
    PrintMessage (1, "pin %d failed", 7);
    PrintMessage (2, "not printed");
    PrintMessage (3, "Failed to retrieve pin property KSPROPERTY_PIN_NAME on PinID: %d", 1);
    PrintMessage (6, "%s Enter", "CKsPin::Instantiate()");
    PrintMessage (1, "%s", std::string (300, 'x').c_str());

    EXPECT_EQ (output.taken(), (std::vector<std::string>{ "pin 7 failed", "\r\n",
                                                          std::string (259, 'x'), "\r\n" }));
}

TEST (DeviceList, LeavesNoHandleOpenAfterAnEnumeration)
{
    const auto mark = tarvell::platform::handleCheckpoint();
    {
        // The inner block destroys the list before the check, so handles it held until then do not
        // count as left open.
        TKsFilterList<CKsMidiFilter> list (KSCATEGORY_AUDIO);
        list.EnumerateDevices();
    }
    EXPECT_TRUE (tarvell::platform::handlesOpenSince (mark).empty());
    EXPECT_TRUE (tarvell::platform::takeHandleFaults().empty());
}

TEST (KsPin, CreatesItsInstanceThroughTheBoundKsCreatePinAndReportsARefusal)
{
    // The stand-in's KsCreatePin refuses every request (no driver): the refusal comes back as a
    // status, the flag is written into the request, and the pin keeps an invalid handle.
    StandInDebugOutputCapture output;
    CKsPin pin (nullptr, 2, nullptr);
    unsigned char request[sizeof (KSPIN_CONNECT) + sizeof (KSDATAFORMAT)] = {};
    ASSERT_EQ (pin.SetPinConnect (reinterpret_cast<const KSPIN_CONNECT*> (request),
                                  ULONG (sizeof (request))),
               S_OK);

    // TRUE comes first on purpose: Interface.Id must go from 1 back to 0, which shows that the
    // second call rewrites the flag instead of keeping the old one.
    for (BOOL looped : { TRUE, FALSE })
    {
        SCOPED_TRACE (looped);
        // 0x80070006 is Win32 error 6, ERROR_INVALID_HANDLE, in HRESULT form.
        EXPECT_EQ (pin.Instantiate (looped), HRESULT (0x80070006));
        EXPECT_EQ (pin.GetPinConnect()->Interface.Id, looped ? 1u : 0u);
        EXPECT_EQ (pin.IsLooped(), looped);
        EXPECT_FALSE (CKsIrpTarget::IsValidHandle (pin.GetHandle()));
    }

    // With no valid handle the state change fails in SyncIoctl, which prints its own message
    // before SetState adds one; the recorded state stays at stop.
    EXPECT_TRUE (FAILED (pin.SetState (KSSTATE_RUN)));
    EXPECT_EQ (pin.GetState(), KSSTATE_STOP);
    EXPECT_EQ (output.taken(),
               (std::vector<std::string>{ "Failed to instantiate pin. hr=0x80070006", "\r\n",
                                          "Failed to instantiate pin. hr=0x80070006", "\r\n",
                                          "CKsIrpTarget::SyncIoctl Invalid Handle", "\r\n",
                                          "Failed to Set Pin State", "\r\n" }));
}

TEST (KsPin, BindsKsCreatePinSafelyFromSeveralThreadsAtOnce)
{
    // A reader thread creates its pin while another thread opens a port and creates another.
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so no lock is needed, and the array outlives the
    // threads because they are joined below.
    HRESULT results[4] = {};
    // `result` is a reference to the array element, so the lambda's capture stays valid after the
    // loop moves on.
    for (auto& result : results)
        threads.emplace_back (
            [&result]
            {
                CKsPin pin (nullptr, 0, nullptr);
                unsigned char request[sizeof (KSPIN_CONNECT) + sizeof (KSDATAFORMAT)] = {};
                pin.SetPinConnect (reinterpret_cast<const KSPIN_CONNECT*> (request),
                                   ULONG (sizeof (request)));
                result = pin.Instantiate (FALSE);
            });
    for (auto& thread : threads)
        thread.join();

    for (HRESULT result : results)
        EXPECT_EQ (result, HRESULT (0x80070006)); // bound and called, never "not found"
}
