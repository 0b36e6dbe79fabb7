// Kernel objects of the stand-in: last error, events, threads, waits, files and overlapped I/O.

#include "platform/src/Files.h"
#include "platform/src/Windows.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace tarvell::platform::detail;

namespace
{
// One value per thread, so a failure on one thread does not overwrite the code another is about to
// read.
thread_local DWORD lastError = ERROR_SUCCESS;

struct Event final : Object
{
    ObjectKind kind() const override { return ObjectKind::event; }
    std::string describe() const override
    {
        return manualReset ? "event (manual reset)" : "event (auto reset)";
    }

    bool manualReset = false;
    // Once the event is in the object table, read and written only under lock().
    bool signalled = false;
};

struct Thread final : Object
{
    ObjectKind kind() const override { return ObjectKind::thread; }
    std::string describe() const override { return "thread " + std::to_string (id); }

    DWORD id = 0;
    bool finished = false;
    // Holds STILL_ACTIVE until the thread function has returned, which is what GetExitCodeThread
    // reports for a running thread.
    DWORD exitCode = STILL_ACTIVE;
};

std::vector<DeviceOpener>& deviceOpeners()
{
    static auto* openers = new std::vector<DeviceOpener>();
    return *openers;
}

// Must be checked before isSignalled(), which casts whatever is not an event to Thread.
bool isWaitable (const std::shared_ptr<Object>& object)
{
    return object != nullptr
           && (object->kind() == ObjectKind::event || object->kind() == ObjectKind::thread);
}

bool isSignalled (const Object& object)
{
    if (object.kind() == ObjectKind::event)
        return static_cast<const Event&> (object).signalled;
    return static_cast<const Thread&> (object).finished;
}

// A satisfied wait takes the signal of an auto-reset event.
void consume (Object& object)
{
    // Only events are altered: a finished thread stays signalled, so any number of waits on it
    // succeed.
    if (object.kind() == ObjectKind::event)
    {
        auto& event = static_cast<Event&> (object);
        if (!event.manualReset)
            event.signalled = false;
    }
}

using Clock = std::chrono::steady_clock;

/** Waits on `changed()` until `ready` holds or the time is up; returns whether it held. */
template <typename Predicate>
bool waitFor (std::unique_lock<std::mutex>& held, DWORD milliseconds, Predicate ready)
{
    // INFINITE needs its own branch, since as a plain number of milliseconds it would be a timeout
    // of about 49.7 days.
    if (milliseconds == INFINITE)
    {
        changed().wait (held, ready);
        return true;
    }
    // The deadline is computed once, so wakeups for unrelated changes do not lengthen the wait.
    // The predicate is tested before sleeping, which makes a timeout of 0 a poll. It is not called
    // again after returning true, so it may consume signals at that moment.
    return changed().wait_until (held, Clock::now() + std::chrono::milliseconds (milliseconds),
                                 ready);
}

// Returns the code so that callers can write "return fail (error), FALSE", where the comma
// operator sets the last error and then yields the API's own failure value.
DWORD fail (DWORD error)
{
    lastError = error;
    return error;
}
} // namespace

namespace tarvell::platform::detail
{
// Takes no lock itself, because callers such as completeRequest() already hold it and the mutex is
// not recursive. Signals are not counted: setting an auto-reset event twice before a wait releases
// one wait, not two.
bool signalEvent (HANDLE handle)
{
    auto event = ObjectTable::get().findAs<Event> (handle, ObjectKind::event);
    if (event == nullptr)
        return false;
    event->signalled = true;
    notifyChanged();
    return true;
}

void completeRequest (FileObject& file, const std::shared_ptr<IoRequest>& request, DWORD error,
                      DWORD bytes)
{
    // Makes a second completion harmless, for example when a device finishes a request that was
    // already cancelled.
    if (request->done)
        return;
    request->done = true;
    request->error = error;
    request->bytes = bytes;
    if (request->overlapped != nullptr)
    {
        // Moving Internal away from statusPending is what ends a wait in GetOverlappedResult. The
        // lock is held throughout, so that waiter sees the status and the byte count together.
        request->overlapped->Internal = ntStatusFromError (error);
        request->overlapped->InternalHigh = bytes;
    }
    if (request->event != nullptr)
        signalEvent (request->event);
    file.pending.erase (std::remove (file.pending.begin(), file.pending.end(), request),
                        file.pending.end());
    // Needed even though signalEvent() also notifies: a request without an event may have a thread
    // blocked on it in DeviceIoControl or GetOverlappedResult.
    notifyChanged();
}

int cancelRequests (FileObject& file, const std::function<bool (const IoRequest&)>& which)
{
    // Iterates over a copy because completeRequest() erases from file.pending, which would
    // invalidate the loop. The copy also keeps each request alive until its turn is over.
    auto pending = file.pending;
    int count = 0;
    for (auto& request : pending)
    {
        if (!which (*request))
            continue;
        // The device drops the request first, while it is still unfinished; only then do waiters
        // learn that it was aborted.
        file.forget (request);
        completeRequest (file, request, ERROR_OPERATION_ABORTED, 0);
        ++count;
    }
    return count;
}

void addDeviceOpener (DeviceOpener opener)
{
    // Takes the lock itself, so it must not be called from an opener or any other code that
    // already holds it.
    std::lock_guard held (lock());
    deviceOpeners().push_back (std::move (opener));
}
} // namespace tarvell::platform::detail

extern "C"
{
    DWORD WINAPI GetLastError()
    {
        return lastError;
    }

    void WINAPI SetLastError (DWORD dwErrCode)
    {
        lastError = dwErrCode;
    }

    DWORD WINAPI GetCurrentThreadId()
    {
        return currentThreadId();
    }

    void WINAPI Sleep (DWORD dwMilliseconds)
    {
        if (dwMilliseconds == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for (std::chrono::milliseconds (dwMilliseconds));
    }

    HANDLE WINAPI CreateEventA (LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState,
                                LPCSTR lpName)
    {
        if (lpName != nullptr && *lpName != 0)
        {
            // Named events are shared between processes on Windows; nothing here needs them.
            fail (ERROR_NOT_SUPPORTED);
            return nullptr;
        }
        auto event = std::make_shared<Event>();
        event->manualReset = bManualReset != FALSE;
        event->signalled = bInitialState != FALSE;
        std::lock_guard held (lock());
        // The event is filled in before it enters the table, so no other thread can see it half
        // set up.
        return ObjectTable::get().add (event);
    }

    BOOL WINAPI SetEvent (HANDLE hEvent)
    {
        std::lock_guard held (lock());
        if (!signalEvent (hEvent))
            return fail (ERROR_INVALID_HANDLE), FALSE;
        return TRUE;
    }

    BOOL WINAPI ResetEvent (HANDLE hEvent)
    {
        std::lock_guard held (lock());
        auto event = ObjectTable::get().findAs<Event> (hEvent, ObjectKind::event);
        if (event == nullptr)
            return fail (ERROR_INVALID_HANDLE), FALSE;
        event->signalled = false;
        return TRUE;
    }

    DWORD WINAPI WaitForMultipleObjects (DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                         DWORD dwMilliseconds)
    {
        // Rejects an empty or oversized list before any handle is read.
        if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || lpHandles == nullptr)
            return fail (ERROR_INVALID_PARAMETER), WAIT_FAILED;

        std::unique_lock held (lock());
        // Handles are looked up once. The shared pointers keep the objects alive while the wait
        // sleeps, even if another thread closes a handle in the meantime.
        std::vector<std::shared_ptr<Object>> objects;
        for (DWORD i = 0; i < nCount; ++i)
        {
            auto object = ObjectTable::get().find (lpHandles[i]);
            if (!isWaitable (object))
                return fail (ERROR_INVALID_HANDLE), WAIT_FAILED;
            objects.push_back (std::move (object));
        }

        // Changed only when the predicate succeeds, so the value returned by waitFor() is not
        // needed.
        DWORD result = WAIT_TIMEOUT;
        const auto ready = [&]
        {
            if (bWaitAll)
            {
                // Two passes, so that nothing is consumed until everything is signalled. With A
                // set and B not, the first pass stops at B and A keeps its signal for other
                // waiters.
                for (auto& object : objects)
                    if (!isSignalled (*object))
                        return false;
                for (auto& object : objects)
                    consume (*object);
                result = WAIT_OBJECT_0;
                return true;
            }
            // The lowest signalled index wins and only that object is consumed. If objects 1 and 2
            // are set, the result is WAIT_OBJECT_0 + 1 and object 2 stays set.
            for (DWORD i = 0; i < nCount; ++i)
            {
                if (isSignalled (*objects[i]))
                {
                    consume (*objects[i]);
                    result = WAIT_OBJECT_0 + i;
                    return true;
                }
            }
            return false;
        };
        waitFor (held, dwMilliseconds, ready);
        return result;
    }

    DWORD WINAPI WaitForSingleObject (HANDLE hHandle, DWORD dwMilliseconds)
    {
        return WaitForMultipleObjects (1, &hHandle, FALSE, dwMilliseconds);
    }

    HANDLE WINAPI CreateThread (LPSECURITY_ATTRIBUTES, SIZE_T,
                                LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                                DWORD dwCreationFlags, LPDWORD lpThreadId)
    {
        if (lpStartAddress == nullptr)
            return fail (ERROR_INVALID_PARAMETER), nullptr;
        if ((dwCreationFlags & CREATE_SUSPENDED) != 0)
            return fail (ERROR_NOT_SUPPORTED), nullptr;

        auto thread = std::make_shared<Thread>();
        // Chosen here and not by the new thread, so that the id can be handed to the caller before
        // the thread starts.
        thread->id = allocateThreadId();
        HANDLE handle = nullptr;
        {
            std::lock_guard held (lock());
            handle = ObjectTable::get().add (thread);
        }
        // Stored before the thread is started, so the thread function can already read it through
        // its parameter.
        if (lpThreadId != nullptr)
            *lpThreadId = thread->id;

        // The thread object lives on with the running thread after its handle is closed, as a
        // Windows thread does; its end is what a wait on the handle sees.
        std::thread (
            [thread, lpStartAddress, lpParameter]
            {
                // Comes before the caller's function, so that requests issued there carry the id
                // that CancelIo compares.
                setCurrentThreadId (thread->id);
                const auto code = lpStartAddress (lpParameter);
                // A thread's windows are gone by the time a wait sees it end.
                releaseThreadWindows (thread->id);
                // The exit code and the finished flag change under one hold of the lock, so
                // whoever sees the thread ended also reads its real code, not STILL_ACTIVE.
                std::lock_guard held (lock());
                thread->exitCode = code;
                thread->finished = true;
                notifyChanged();
            })
            .detach();
        return handle;
    }

    BOOL WINAPI GetExitCodeThread (HANDLE hThread, LPDWORD lpExitCode)
    {
        std::lock_guard held (lock());
        auto thread = ObjectTable::get().findAs<Thread> (hThread, ObjectKind::thread);
        // A bad handle takes precedence over a null output pointer when both are wrong. A thread
        // that returned 259 itself looks the same as a running one here.
        if (thread == nullptr || lpExitCode == nullptr)
            return fail (thread == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER), FALSE;
        *lpExitCode = thread->exitCode;
        return TRUE;
    }

    BOOL WINAPI CloseHandle (HANDLE hObject)
    {
        std::lock_guard held (lock());
        auto& table = ObjectTable::get();
        auto object = table.find (hObject);
        if (object == nullptr || object->kind() == ObjectKind::registryKey
            || object->kind() == ObjectKind::deviceInfoSet
            || object->kind() == ObjectKind::deviceNotification)
        {
            // Not a kernel object: report it as a thread or file handle would be reported.
            table.remove (hObject, ObjectKind::file, "CloseHandle");
            return fail (ERROR_INVALID_HANDLE), FALSE;
        }

        // The local shared pointer keeps the object alive after the table lets go of it, which the
        // cancelling below relies on.
        table.remove (hObject, object->kind(), "CloseHandle");
        if (object->kind() == ObjectKind::file)
        {
            // Closing a file cancels whatever is still pending on it, from any thread.
            auto& file = static_cast<FileObject&> (*object);
            // Cancelling comes before closed(), which FileObject promises will run with no request
            // left pending.
            cancelRequests (file, [] (const IoRequest&) { return true; });
            file.closed();
        }
        return TRUE;
    }

    HANDLE WINAPI CreateFileA (LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD,
                               LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition,
                               DWORD dwFlagsAndAttributes, HANDLE)
    {
        if (lpFileName == nullptr)
            return fail (ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
        // Only existing devices can be opened, so any disposition that might create or truncate a
        // file is refused.
        if (dwCreationDisposition != OPEN_EXISTING)
            return fail (ERROR_ACCESS_DENIED), INVALID_HANDLE_VALUE;

        std::lock_guard held (lock());
        // The default when no opener claims the path. Openers share this variable, so if several
        // set it, the last one asked decides what the caller sees.
        DWORD error = ERROR_FILE_NOT_FOUND;
        std::shared_ptr<FileObject> file;
        for (auto& opener : deviceOpeners())
            if ((file = opener (lpFileName, dwDesiredAccess, error)) != nullptr)
                break;
        if (file == nullptr)
            return fail (error), INVALID_HANDLE_VALUE;
        // Decides later whether a pending request returns to the caller at once or blocks inside
        // DeviceIoControl.
        file->overlappedIo = (dwFlagsAndAttributes & FILE_FLAG_OVERLAPPED) != 0;
        return ObjectTable::get().add (file);
    }

    BOOL WINAPI DeviceIoControl (HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer,
                                 DWORD nInBufferSize, LPVOID lpOutBuffer, DWORD nOutBufferSize,
                                 LPDWORD lpBytesReturned, LPOVERLAPPED lpOverlapped)
    {
        // A unique_lock, because the wait for a pending request below has to release it. The
        // device's control() runs with it held.
        std::unique_lock held (lock());
        auto file = ObjectTable::get().findAs<FileObject> (hDevice, ObjectKind::file);
        if (file == nullptr)
            return fail (ERROR_INVALID_HANDLE), FALSE;
        // Without an OVERLAPPED record the byte count has nowhere else to go.
        if (lpOverlapped == nullptr && lpBytesReturned == nullptr)
            return fail (ERROR_INVALID_PARAMETER), FALSE;

        auto request = std::make_shared<IoRequest>();
        request->overlapped = lpOverlapped;
        request->issuingThread = currentThreadId();
        request->code = dwIoControlCode;
        if (lpOverlapped != nullptr)
        {
            // Bit 0 of the event handle only keeps the completion off a completion port.
            request->event = reinterpret_cast<HANDLE> (
                reinterpret_cast<std::uintptr_t> (lpOverlapped->hEvent) & ~std::uintptr_t (3));
            // GetOverlappedResult judges a request by this field alone, so a reused record must
            // lose its old status before the device runs.
            lpOverlapped->Internal = statusPending;
            lpOverlapped->InternalHigh = 0;
            // Clearing the event keeps a signal left from an earlier request from passing for this
            // one's completion. A value that names no event is dropped, so completion will not try
            // to set it.
            if (auto event = ObjectTable::get().findAs<Event> (request->event, ObjectKind::event))
                event->signalled = false;
            else
                request->event = nullptr;
        }

        // The device receives the shared request so that it can keep it and pass it to
        // completeRequest() later.
        auto outcome = file->control (request, dwIoControlCode, lpInBuffer, nInBufferSize,
                                      lpOutBuffer, nOutBufferSize);
        const bool asynchronous = file->overlappedIo && lpOverlapped != nullptr;
        if (outcome.pending)
        {
            // Cancelling walks this list, so the request has to be on it. The lock has been held
            // since control() was called, so no other thread taking that lock can complete or
            // cancel the request before it is listed.
            file->pending.push_back (request);
            notifyChanged();
            // On this path lpBytesReturned is left untouched; the count arrives later through the
            // OVERLAPPED record.
            if (asynchronous)
                return fail (ERROR_IO_PENDING), FALSE;
            // Also reached when an OVERLAPPED record is used on a file opened without
            // FILE_FLAG_OVERLAPPED. Waiting releases the lock, which lets the device complete the
            // request or another thread cancel it. A cancelled request returns here with
            // ERROR_OPERATION_ABORTED.
            changed().wait (held, [&] { return request->done; });
            outcome = IoOutcome::completed (request->error, request->bytes);
        }
        else
        {
            // A stray completeRequest() for this request then returns without touching the
            // caller's record again.
            request->done = true;
            if (lpOverlapped != nullptr)
            {
                lpOverlapped->Internal = ntStatusFromError (outcome.error);
                lpOverlapped->InternalHigh = outcome.bytes;
            }
            // A request that fails at once leaves the event alone; one that succeeds, or ends
            // with a warning such as "more data", sets it.
            if (request->event != nullptr
                && (outcome.error == ERROR_SUCCESS || outcome.error == ERROR_MORE_DATA))
                signalEvent (request->event);
        }

        // Stored on failure too, so a request ending in ERROR_MORE_DATA with 24 bytes returns
        // FALSE and still reports 24.
        if (lpBytesReturned != nullptr)
            *lpBytesReturned = outcome.bytes;
        if (outcome.error != ERROR_SUCCESS)
            return fail (outcome.error), FALSE;
        return TRUE;
    }

    BOOL WINAPI GetOverlappedResult (HANDLE, LPOVERLAPPED lpOverlapped,
                                     LPDWORD lpNumberOfBytesTransferred, BOOL bWait)
    {
        if (lpOverlapped == nullptr || lpNumberOfBytesTransferred == nullptr)
            return fail (ERROR_INVALID_PARAMETER), FALSE;

        // The file handle plays no part: the result comes from the OVERLAPPED record alone, which
        // must therefore stay valid until the request ends.
        std::unique_lock held (lock());
        if (lpOverlapped->Internal == statusPending)
        {
            if (!bWait)
                return fail (ERROR_IO_INCOMPLETE), FALSE;
            // Waits for the status and not for the event, so it works without an event and does
            // not consume an auto-reset signal.
            changed().wait (held, [&] { return lpOverlapped->Internal != statusPending; });
        }
        *lpNumberOfBytesTransferred = static_cast<DWORD> (lpOverlapped->InternalHigh);
        // Turns the stored status back into a Win32 error. The byte count is already written by
        // now, so an aborted request reports 0 bytes along with its failure.
        const auto error = errorFromNtStatus (lpOverlapped->Internal);
        if (error != ERROR_SUCCESS)
            return fail (error), FALSE;
        return TRUE;
    }

    BOOL WINAPI CancelIo (HANDLE hFile)
    {
        std::lock_guard held (lock());
        auto file = ObjectTable::get().findAs<FileObject> (hFile, ObjectKind::file);
        if (file == nullptr)
            return fail (ERROR_INVALID_HANDLE), FALSE;
        // Only the requests that the calling thread issued, as on Windows.
        const auto me = currentThreadId();
        cancelRequests (*file, [me] (const IoRequest& r) { return r.issuingThread == me; });
        // Succeeds even if the thread had nothing pending, whereas CancelIoEx reports
        // ERROR_NOT_FOUND in that case.
        return TRUE;
    }

    BOOL WINAPI CancelIoEx (HANDLE hFile, LPOVERLAPPED lpOverlapped)
    {
        std::lock_guard held (lock());
        auto file = ObjectTable::get().findAs<FileObject> (hFile, ObjectKind::file);
        if (file == nullptr)
            return fail (ERROR_INVALID_HANDLE), FALSE;
        // Selects by record and not by thread, so one thread can cancel another's request. A null
        // record selects everything pending on the file.
        const auto count =
            cancelRequests (*file, [lpOverlapped] (const IoRequest& r)
                            { return lpOverlapped == nullptr || r.overlapped == lpOverlapped; });
        if (count == 0)
            return fail (ERROR_NOT_FOUND), FALSE;
        return TRUE;
    }
}
