#pragma once

// Files opened with CreateFileA and the requests sent to them with DeviceIoControl. A device
// (the simulated driver) implements `FileObject`; the request machinery here gives it the
// Windows behaviour of overlapped I/O: the event reset when a request starts and set when it
// completes, ERROR_IO_PENDING, GetOverlappedResult, CancelIo for the calling thread's requests.

#include "platform/src/ObjectTable.h"

#include <functional>

namespace tarvell::platform::detail
{
struct IoRequest
{
    LPOVERLAPPED overlapped = nullptr;
    HANDLE event = nullptr; // the OVERLAPPED's event with its tag bits cleared, or null
    DWORD issuingThread = 0;
    DWORD code = 0;
    bool done = false;
    DWORD error = ERROR_SUCCESS;
    DWORD bytes = 0;
};

struct IoOutcome
{
    bool pending = false;
    DWORD error = ERROR_SUCCESS;
    DWORD bytes = 0;

    static IoOutcome completed (DWORD error, DWORD bytes = 0) { return { false, error, bytes }; }
    static IoOutcome pendingRequest() { return { true, ERROR_SUCCESS, 0 }; }
};

struct FileObject : Object
{
    ObjectKind kind() const override { return ObjectKind::file; }

    /** Runs a request under `lock()`. A pending request must later be completed with
        `completeRequest`, or it stays pending until cancelled. */
    virtual IoOutcome control (const std::shared_ptr<IoRequest>& request, DWORD code, void* input,
                               DWORD inputSize, void* output, DWORD outputSize) = 0;
    /** A pending request is being cancelled: forget it (under `lock()`). */
    virtual void forget (const std::shared_ptr<IoRequest>&) {}
    /** The handle was closed and every pending request cancelled (under `lock()`). */
    virtual void closed() {}

    bool overlappedIo = false;
    std::vector<std::shared_ptr<IoRequest>> pending;
};

/** Finishes a pending request of `file` (under `lock()`): fills the OVERLAPPED record, sets its
    event and wakes every waiter. */
void completeRequest (FileObject& file, const std::shared_ptr<IoRequest>& request, DWORD error,
                      DWORD bytes);

/** Cancels the pending requests of `file` that `which` selects (under `lock()`); returns how
    many. */
int cancelRequests (FileObject& file, const std::function<bool (const IoRequest&)>& which);

/** An opener of device paths for CreateFileA. Runs under `lock()`; returns null when the path
    is not its own, and may set `error` to say why. Openers are asked in the order added. */
using DeviceOpener = std::function<std::shared_ptr<FileObject> (const std::string& path,
                                                                DWORD access, DWORD& error)>;
void addDeviceOpener (DeviceOpener opener);

/** Sets an event (under `lock()`). */
bool signalEvent (HANDLE event);
} // namespace tarvell::platform::detail
