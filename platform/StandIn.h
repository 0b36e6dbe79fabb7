#pragma once

// What tests and the editor's Linux start-up see of the stand-in beyond the Windows functions:
// capturing the debugger output, the shell requests, reloading the registry store, reports of
// leaked handles and handles closed twice, and the hand-over of window messages to a message
// loop that is not the stand-in's own. Not for system code.

#include "platform/Win32.h"

#if !defined(_WIN32)

    #include <cstdint>
    #include <functional>
    #include <string>
    #include <vector>

namespace tarvell::platform
{
// Debugger output ---------------------------------------------------------------------------

/** Receives each OutputDebugStringA/W text (UTF-8) instead of standard error; an empty hook
    sends the texts to standard error again. May be called on any thread. Returns the previous
    hook. */
using DebugOutputHook = std::function<void (const std::string& text)>;
TARVELL_PLATFORM_API DebugOutputHook setDebugOutputHook (DebugOutputHook hook);

// Shell --------------------------------------------------------------------------------------

struct ShellRequest
{
    std::string operation, file, parameters, directory;
    int show = 0;
};

/** Every ShellExecuteA call so far, in order. Nothing is started. */
TARVELL_PLATFORM_API std::vector<ShellRequest> shellRequests();
TARVELL_PLATFORM_API void clearShellRequests();

/** Decides what ShellExecuteA returns (a value above 32 means started). Without a handler it
    returns 42 when the file exists (in the given folder, when there is one) and SE_ERR_FNF
    otherwise. A test may create the started program's windows here. Returns the previous. */
using ShellHandler = std::function<INT_PTR (const ShellRequest& request)>;
TARVELL_PLATFORM_API ShellHandler setShellHandler (ShellHandler handler);

// Registry -----------------------------------------------------------------------------------

/** Reads the store again from the file that TARVELL_REGISTRY names now (an empty store when
    the variable is unset or the file does not exist). Open key handles keep their paths. */
TARVELL_PLATFORM_API void reloadRegistry();
/** The store's file, or an empty text when the store lives in memory only. */
TARVELL_PLATFORM_API std::string registryFile();

// Handles ------------------------------------------------------------------------------------

/** A mark in the sequence of handles: everything opened later is new. */
TARVELL_PLATFORM_API std::uint64_t handleCheckpoint();
/** Handles opened after `checkpoint` that are still open, one line each (kind, what, value).
    Covers kernel objects, files, registry keys, device information sets and device
    notifications. */
TARVELL_PLATFORM_API std::vector<std::string> handlesOpenSince (std::uint64_t checkpoint);
/** Handles closed twice or closed while not open, since the last call. Each is also written to
    standard error when it happens. */
TARVELL_PLATFORM_API std::vector<std::string> takeHandleFaults();
/** Windows that still exist, created after the mark (windows are counted with the handles). */
TARVELL_PLATFORM_API std::vector<std::string> windowsCreatedSince (std::uint64_t checkpoint);

// A device for tests of overlapped I/O ------------------------------------------------------

/** Makes CreateFileA open `path` as a device on which every DeviceIoControl request stays
    pending until `completeTestDeviceRequests` or a cancellation. */
TARVELL_PLATFORM_API void addPendingTestDevice (const std::string& path);
/** Completes the oldest pending request on the device at `path` with that status and byte
    count; false when none is pending. */
TARVELL_PLATFORM_API bool completeTestDeviceRequest (const std::string& path, DWORD error,
                                                     DWORD bytes);
TARVELL_PLATFORM_API int pendingTestDeviceRequests (const std::string& path);
/** Waits until at least `count` requests are pending there; false when `timeoutMs` passed. */
TARVELL_PLATFORM_API bool waitForPendingTestDeviceRequests (const std::string& path, int count,
                                                            DWORD timeoutMs);

// Window messages ----------------------------------------------------------------------------

/** The calling thread's message queue as a file descriptor that is readable while messages
    wait for it; a message loop that is not the stand-in's own watches it and then calls
    `dispatchPendingMessages` on the same thread. */
TARVELL_PLATFORM_API int messageQueueDescriptor();

/** Delivers every message that waits for the calling thread's windows: sent messages (device
    broadcasts, SendMessageA from other threads), then the posted ones queued so far. */
TARVELL_PLATFORM_API void dispatchPendingMessages();

/** One message that PostMessageA queued for a window, with the window's class and title as they
    were then. */
struct PostedMessage
{
    HWND window = nullptr;
    std::string windowClass, windowTitle;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

/** Every message posted to a window so far, in order (a broadcast counts once per window it
    reached), whether or not it has been delivered yet. */
TARVELL_PLATFORM_API std::vector<PostedMessage> postedMessages();
TARVELL_PLATFORM_API void clearPostedMessages();

/** Called on a thread when it creates its first window, with that thread's queue descriptor;
    returns true when it takes over the delivery of that thread's messages (a JUCE message
    thread does this; see platform/JuceMessageThread.h). */
using WindowThreadHook = bool (*) (int queueDescriptor);
TARVELL_PLATFORM_API void setWindowThreadHook (WindowThreadHook hook);
} // namespace tarvell::platform

#endif
