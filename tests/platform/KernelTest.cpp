/*
 * Checks that the platform layer's events, threads, handles and overlapped requests behave as
 * their Windows counterparts do, down to return values and last errors. The first group of tests
 * uses events and threads alone. The second opens a test device whose requests stay pending until
 * the test completes or cancels them, so each stage of a request can be observed without relying
 * on timing. Last errors are read straight after the call they belong to, since a later call may
 * replace them.
 */
#include "StandInTest.h"

#include <atomic>

using namespace tarvell;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{
using Kernel = test::StandInTest;

// Hands its argument back as the exit code, so a test can choose any 32-bit value.
DWORD WINAPI returnParameter (LPVOID parameter)
{
    return static_cast<DWORD> (reinterpret_cast<std::uintptr_t> (parameter));
}

// Returns 7 only after a successful wait, so the exit code also shows that the thread was released
// by the event.
DWORD WINAPI waitForEvent (LPVOID event)
{
    return WaitForSingleObject (static_cast<HANDLE> (event), INFINITE) == WAIT_OBJECT_0 ? 7 : 8;
}
} // namespace

TEST_F (Kernel, AutoResetEventsReleaseOneWaitAndManualResetEventsStaySignalled)
{
    // The second argument selects manual reset and the third the initial state, so both events
    // start signalled.
    HANDLE autoReset = CreateEventA (nullptr, FALSE, TRUE, nullptr);
    HANDLE manualReset = CreateEventA (nullptr, TRUE, TRUE, nullptr);

    EXPECT_EQ (WaitForSingleObject (autoReset, 0), WAIT_OBJECT_0);
    EXPECT_EQ (WaitForSingleObject (autoReset, 0), WAIT_TIMEOUT)
        << "the first wait took the signal";
    EXPECT_EQ (WaitForSingleObject (manualReset, 0), WAIT_OBJECT_0);
    EXPECT_EQ (WaitForSingleObject (manualReset, 0), WAIT_OBJECT_0);

    EXPECT_TRUE (ResetEvent (manualReset));
    EXPECT_EQ (WaitForSingleObject (manualReset, 10), WAIT_TIMEOUT);
    EXPECT_TRUE (SetEvent (autoReset));
    EXPECT_EQ (WaitForSingleObject (autoReset, INFINITE), WAIT_OBJECT_0);

    EXPECT_TRUE (CloseHandle (autoReset));
    EXPECT_TRUE (CloseHandle (manualReset));
    // The handle was closed just above, so using it has to fail with an error and not act on some
    // other object.
    EXPECT_FALSE (SetEvent (autoReset));
    EXPECT_EQ (GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ (WaitForSingleObject (autoReset, 0), WAIT_FAILED);
}

TEST_F (Kernel, WaitForMultipleObjectsReportsTheFirstSignalledOrWaitsForAll)
{
    HANDLE events[3] = { CreateEventA (nullptr, FALSE, FALSE, nullptr),
                         CreateEventA (nullptr, FALSE, TRUE, nullptr),
                         CreateEventA (nullptr, FALSE, TRUE, nullptr) };

    // Two events are signalled. The lowest index is reported and only that event is reset, so the
    // next call finds index 2 and the third finds nothing.
    EXPECT_EQ (WaitForMultipleObjects (3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ (WaitForMultipleObjects (3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ (WaitForMultipleObjects (3, events, FALSE, 5), WAIT_TIMEOUT);

    SetEvent (events[0]);
    SetEvent (events[2]);
    EXPECT_EQ (WaitForMultipleObjects (3, events, TRUE, 5), WAIT_TIMEOUT)
        << "one of them is not signalled";
    // This wait takes the signal of event 0, which is why it is set again below. Event 2 is still
    // signalled from before, so setting 0 and 1 completes the three.
    EXPECT_EQ (WaitForSingleObject (events[0], 0), WAIT_OBJECT_0)
        << "a wait for all that timed out took no signal";
    SetEvent (events[0]);
    SetEvent (events[1]);
    EXPECT_EQ (WaitForMultipleObjects (3, events, TRUE, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ (WaitForMultipleObjects (3, events, FALSE, 0), WAIT_TIMEOUT) << "all three taken";

    EXPECT_EQ (WaitForMultipleObjects (0, events, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ (GetLastError(), ERROR_INVALID_PARAMETER);
    for (auto* e : events)
        CloseHandle (e);
}

TEST_F (Kernel, ThreadsReportStillActiveUntilTheyEndThenTheirExitCode)
{
    // Holds the thread until the test sets it, so the checks for a running thread cannot come too
    // late.
    HANDLE go = CreateEventA (nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread (nullptr, 0, waitForEvent, go, 0, &id);
    ASSERT_NE (thread, nullptr);
    EXPECT_NE (id, 0u);
    EXPECT_NE (id, GetCurrentThreadId());

    DWORD code = 0;
    ASSERT_TRUE (GetExitCodeThread (thread, &code));
    EXPECT_EQ (code, STILL_ACTIVE);
    EXPECT_EQ (WaitForSingleObject (thread, 0), WAIT_TIMEOUT);

    SetEvent (go);
    EXPECT_EQ (WaitForSingleObject (thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ (WaitForSingleObject (thread, 0), WAIT_OBJECT_0) << "an ended thread stays signalled";
    ASSERT_TRUE (GetExitCodeThread (thread, &code));
    EXPECT_EQ (code, 7u);

    // The value has its top bit set, so it would not survive a conversion that loses bits. The
    // thread is also created without asking for its id.
    HANDLE second = CreateThread (nullptr, 0, returnParameter,
                                  reinterpret_cast<LPVOID> (0xFFFFFFFEu), 0, nullptr);
    WaitForSingleObject (second, INFINITE);
    GetExitCodeThread (second, &code);
    EXPECT_EQ (code, 0xFFFFFFFEu) << "exit codes keep all 32 bits";

    CloseHandle (thread);
    CloseHandle (second);
    CloseHandle (go);
}

TEST_F (Kernel, ReportsHandlesLeftOpenAndHandlesClosedTwice)
{
    // Marks the present state, so handles opened earlier are not counted as left open.
    const auto mark = platform::handleCheckpoint();
    HANDLE event = CreateEventA (nullptr, TRUE, FALSE, nullptr);
    EXPECT_THAT (platform::handlesOpenSince (mark),
                 ElementsAre (HasSubstr ("event (manual reset)")));

    EXPECT_TRUE (CloseHandle (event));
    EXPECT_FALSE (CloseHandle (event));
    EXPECT_EQ (GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE (CloseHandle (reinterpret_cast<HANDLE> (std::uintptr_t (0x7ff000000000))));
    // Two faults in the order they occurred: the second close still names the kind of object,
    // while the made-up value was never a handle at all.
    EXPECT_THAT (platform::takeHandleFaults(),
                 ElementsAre (HasSubstr ("event"), HasSubstr ("not an open handle")));
    EXPECT_THAT (platform::handlesOpenSince (mark), ::testing::IsEmpty());

    // Handle values are never reused, so a stale handle never closes a newer object.
    HANDLE newer = CreateEventA (nullptr, TRUE, FALSE, nullptr);
    EXPECT_NE (newer, event);
    CloseHandle (newer);
}

namespace
{
// Gives each test an open test device and an overlapped record with its own event. The device
// keeps a request pending until the test ends it.
class OverlappedIo : public test::StandInTest
{
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        // The device must be registered before the path is opened, or nothing would answer to it.
        platform::addPendingTestDevice (path);
        file = CreateFileA (path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
        ASSERT_NE (file, INVALID_HANDLE_VALUE);
        // Starts signalled on purpose: only then can a test see that starting a request resets the
        // event.
        overlapped.hEvent = CreateEventA (nullptr, FALSE, TRUE, nullptr);
    }

    void TearDown() override
    {
        CloseHandle (overlapped.hEvent);
        CloseHandle (file);
        StandInTest::TearDown();
    }

public:
    // Public, like the members below, because other threads reach them through a plain
    // OverlappedIo pointer, which protected access would not allow.
    BOOL issue (LPOVERLAPPED record)
    {
        return DeviceIoControl (file, 0x2F4017, nullptr, 0, buffer, sizeof (buffer), nullptr,
                                record);
    }

    static constexpr const char* path = "\\\\?\\test#pending#device";
    HANDLE file = INVALID_HANDLE_VALUE;
    OVERLAPPED overlapped{};
    char buffer[16]{};
};
} // namespace

TEST_F (OverlappedIo, APendingRequestResetsItsEventAndSetsItOnCompletion)
{
    EXPECT_FALSE (issue (&overlapped));
    EXPECT_EQ (GetLastError(), ERROR_IO_PENDING);
    EXPECT_EQ (WaitForSingleObject (overlapped.hEvent, 0), WAIT_TIMEOUT)
        << "the event, signalled before, was reset when the request started";

    DWORD bytes = 99;
    EXPECT_FALSE (GetOverlappedResult (file, &overlapped, &bytes, FALSE));
    EXPECT_EQ (GetLastError(), ERROR_IO_INCOMPLETE);

    ASSERT_TRUE (platform::completeTestDeviceRequest (path, ERROR_SUCCESS, 12));
    // The wait takes the auto-reset signal, yet the result can still be read afterwards because it
    // is kept in the record.
    EXPECT_EQ (WaitForSingleObject (overlapped.hEvent, 0), WAIT_OBJECT_0);
    EXPECT_TRUE (GetOverlappedResult (file, &overlapped, &bytes, FALSE));
    EXPECT_EQ (bytes, 12u);

    // A completion with an error reaches GetOverlappedResult as that error.
    issue (&overlapped);
    platform::completeTestDeviceRequest (path, ERROR_GEN_FAILURE, 0);
    EXPECT_FALSE (GetOverlappedResult (file, &overlapped, &bytes, TRUE));
    EXPECT_EQ (GetLastError(), ERROR_GEN_FAILURE);
}

TEST_F (OverlappedIo, TheEventHandleMayCarryTheCompletionPortFlagInItsLowBit)
{
    OVERLAPPED tagged{};
    // On Windows a set low bit keeps the completion from being queued to a completion port. The
    // bit is not part of the handle, so the real event must still be signalled, and the test waits
    // on the untagged handle.
    tagged.hEvent =
        reinterpret_cast<HANDLE> (reinterpret_cast<std::uintptr_t> (overlapped.hEvent) | 1);
    issue (&tagged);
    platform::completeTestDeviceRequest (path, ERROR_SUCCESS, 3);
    EXPECT_EQ (WaitForSingleObject (overlapped.hEvent, 0), WAIT_OBJECT_0);
}

TEST_F (OverlappedIo, CancelIoCancelsOnlyTheCallingThreadsRequestsAndCancelIoExAnyThreads)
{
    issue (&overlapped);

    // A request issued by another thread survives CancelIo here, as on Windows.
    struct Other
    {
        OverlappedIo* test;
        OVERLAPPED record{};
    } other{ this, {} };
    other.record.hEvent = CreateEventA (nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread (
        nullptr, 0,
        [] (LPVOID p) -> DWORD
        {
            auto* o = static_cast<Other*> (p);
            // The last error belongs to the calling thread, so it is checked here and passed out
            // as the exit code: 1 means the request is pending.
            return o->test->issue (&o->record) == FALSE && GetLastError() == ERROR_IO_PENDING;
        },
        &other, 0, nullptr);
    WaitForSingleObject (thread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread (thread, &code);
    EXPECT_EQ (code, 1u);
    CloseHandle (thread);
    // The second thread has already ended, and its request still counts as pending.
    EXPECT_EQ (platform::pendingTestDeviceRequests (path), 2);

    EXPECT_TRUE (CancelIo (file));
    EXPECT_EQ (platform::pendingTestDeviceRequests (path), 1);
    DWORD bytes = 0;
    EXPECT_FALSE (GetOverlappedResult (file, &overlapped, &bytes, TRUE));
    EXPECT_EQ (GetLastError(), ERROR_OPERATION_ABORTED);
    EXPECT_EQ (WaitForSingleObject (overlapped.hEvent, 0), WAIT_OBJECT_0)
        << "a cancelled request is complete";
    EXPECT_EQ (WaitForSingleObject (other.record.hEvent, 0), WAIT_TIMEOUT);

    // Naming the record cancels the other thread's request from this thread, which CancelIo could
    // not do.
    EXPECT_TRUE (CancelIoEx (file, &other.record));
    EXPECT_EQ (WaitForSingleObject (other.record.hEvent, 0), WAIT_OBJECT_0);
    // Without a record the call covers every request on the file; none is left, so it reports that
    // it found nothing.
    EXPECT_FALSE (CancelIoEx (file, nullptr));
    EXPECT_EQ (GetLastError(), ERROR_NOT_FOUND);
    CloseHandle (other.record.hEvent);
}

TEST_F (OverlappedIo, ClosingTheFileCancelsWhatIsStillPending)
{
    issue (&overlapped);
    CloseHandle (file);
    DWORD bytes = 0;
    // The handle is closed, but the outcome is still read from the record, where the cancellation
    // was stored.
    EXPECT_FALSE (GetOverlappedResult (file, &overlapped, &bytes, TRUE));
    EXPECT_EQ (GetLastError(), ERROR_OPERATION_ABORTED);
    // Opened again so that TearDown has an open handle to close; otherwise it would close the old
    // one a second time.
    file =
        CreateFileA (path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
}

TEST_F (OverlappedIo, ARequestWithoutARecordWaitsUntilItCompletes)
{
    // Atomic because the thread sets it while the test reads it.
    std::atomic<bool> returned{ false };
    struct Call
    {
        OverlappedIo* test;
        std::atomic<bool>* returned;
    } call{ this, &returned };
    HANDLE thread = CreateThread (
        nullptr, 0,
        [] (LPVOID p) -> DWORD
        {
            auto* c = static_cast<Call*> (p);
            DWORD bytes = 0;
            const auto ok =
                DeviceIoControl (c->test->file, 1, nullptr, 0, nullptr, 0, &bytes, nullptr);
            *c->returned = true;
            // 1000 stands for failure and cannot be confused with the 5 bytes the test reports.
            return ok ? bytes : 1000;
        },
        &call, 0, nullptr);

    // The call blocks until the request completes; completing it is what lets it return.
    ASSERT_TRUE (platform::waitForPendingTestDeviceRequests (path, 1, 10000));
    // The request is known to be pending at this point, so the call in the other thread must not
    // have returned yet.
    EXPECT_FALSE (returned);
    platform::completeTestDeviceRequest (path, ERROR_SUCCESS, 5);
    WaitForSingleObject (thread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread (thread, &code);
    EXPECT_EQ (code, 5u);
    EXPECT_TRUE (returned);
    CloseHandle (thread);
}

TEST_F (Kernel, OpeningAPathThatNoDeviceAnswersFails)
{
    EXPECT_EQ (CreateFileA ("\\\\?\\usb#vid_1235&pid_001e#none", GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr),
               INVALID_HANDLE_VALUE);
    EXPECT_EQ (GetLastError(), ERROR_FILE_NOT_FOUND);
    DWORD bytes = 0;
    // A request on the value that a failed open returns must fail as well, with its own error.
    EXPECT_FALSE (
        DeviceIoControl (INVALID_HANDLE_VALUE, 0, nullptr, 0, nullptr, 0, &bytes, nullptr));
    EXPECT_EQ (GetLastError(), ERROR_INVALID_HANDLE);
}
