// Windows and window messages. A window belongs to the thread that created it: its procedure
// runs only on that thread, when the thread takes its messages (GetMessageA, PeekMessageA,
// dispatchPendingMessages) or sends to itself. Posted and sent messages wait in the owning
// thread's queue; sent messages are delivered before posted ones.

#include "platform/src/Windows.h"

#include "platform/StandIn.h"

#include <algorithm>
#include <deque>
#include <sys/eventfd.h>
#include <unistd.h>

using namespace tarvell::platform::detail;

namespace
{
// A registered class, shared by the class list and by its windows. Fields are read and changed
// under lock().
struct WindowClass
{
    std::string name;
    HINSTANCE instance = nullptr;
    // Taken from nextAtom. Callers may pass it in place of the name, see sameName.
    ATOM atom = 0;
    WNDPROC procedure = nullptr;
    UINT style = 0;
    // Bytes of extra storage each window of the class gets; RegisterClassExA keeps it between 0
    // and 40.
    int windowExtra = 0;
    // Windows alive now. CreateWindowExA adds one, destroyLocked and threadEnded take one off, and
    // UnregisterClassA refuses while it is above 0.
    int windowCount = 0;
};

// One window, held by the window table. Code that calls its procedure outside the lock keeps a
// shared_ptr or a copy of the procedure, because the table entry may go meanwhile.
struct Window
{
    HWND handle = nullptr;
    // Handed out by ObjectTable together with the handle; windowsCreatedSince compares it with a
    // checkpoint.
    std::uint64_t serial = 0;
    std::shared_ptr<WindowClass> windowClass;
    std::string title;
    DWORD thread = 0;
    // Copied from the class at creation, so replacing it through GWLP_WNDPROC affects this window
    // alone.
    WNDPROC procedure = nullptr;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr; // null: top level; HWND_MESSAGE: message-only
    std::vector<std::uint8_t> extra;
};

// A message on its way to another thread. The receiver's queue and a waiting sender share it;
// result and done are written under lock() once the procedure has returned.
struct SentMessage
{
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Owned by the message, because a broadcast does not wait: the bytes must live until the
    // receiver's procedure has run.
    std::vector<std::uint8_t> payload; // what lParam points to, for broadcasts
    bool done = false;
    LRESULT result = 0;
};

// The messages of one thread. It is made on first need by myQueue and removed by threadEnded.
struct Queue
{
    DWORD thread = 0;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    // An eventfd that becomes readable when wake adds to it, so an outside event loop can poll it.
    int descriptor = -1;
    // True once a hook has taken the queue over. The descriptor is then no longer closed by
    // threadEnded.
    bool external = false;
};

struct Notification final : Object
{
    ObjectKind kind() const override { return ObjectKind::deviceNotification; }
    // Kept as a handle and looked up at each broadcast, so a window destroyed in the meantime is
    // simply skipped.
    HWND window = nullptr;
    bool allClasses = false;
    GUID interfaceClass{};
};

struct WindowSystem
{
    std::vector<std::shared_ptr<WindowClass>> classes;
    std::map<std::uintptr_t, std::shared_ptr<Window>> windows; // in creation order
    std::map<DWORD, std::shared_ptr<Queue>> queues;
    // Weak, so that removing the handle from ObjectTable ends the registration; the dead entries
    // are cleared at the next broadcast.
    std::vector<std::weak_ptr<Notification>> notifications;
    // A record of messages posted to existing windows. It is separate from the queues: taking a
    // message does not shorten it, only clearPostedMessages empties it.
    std::vector<tarvell::platform::PostedMessage> posted;
    ATOM nextAtom = 0xC000;
    tarvell::platform::WindowThreadHook hook = nullptr;
};

// The state is allocated once and never deleted, so a thread that ends late, while statics are
// being destroyed, can still clean up through threadEnded. Callers hold lock() while they use it.
WindowSystem& windowSystem()
{
    static auto* instance = new WindowSystem();
    return *instance;
}

void threadEnded (DWORD thread);

// Its thread_local instance in myQueue is destroyed at thread exit, which is what triggers the
// cleanup of that thread's windows and queue.
struct QueueOwner
{
    DWORD thread = 0;
    ~QueueOwner()
    {
        if (thread != 0)
            threadEnded (thread);
    }
};

// Needs lock(). The returned pointer keeps the window alive even if it is taken out of the table
// afterwards; an unknown or null handle gives null.
std::shared_ptr<Window> findWindow (HWND handle)
{
    const auto found = windowSystem().windows.find (reinterpret_cast<std::uintptr_t> (handle));
    return found == windowSystem().windows.end() ? nullptr : found->second;
}

std::shared_ptr<Queue> queueOf (DWORD thread)
{
    const auto found = windowSystem().queues.find (thread);
    return found == windowSystem().queues.end() ? nullptr : found->second;
}

// The calling thread's queue, under lock(). With create false, a thread that never needed a queue
// gets null and none is made.
std::shared_ptr<Queue> myQueue (bool create)
{
    const auto me = currentThreadId();
    if (auto queue = queueOf (me); queue != nullptr || !create)
        return queue;
    auto queue = std::make_shared<Queue>();
    queue->thread = me;
    // Non-blocking, so that dispatchPendingMessages can read the counter when nothing has arrived
    // without getting stuck.
    queue->descriptor = eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
    windowSystem().queues[me] = queue;
    // Windows of a thread go when the thread ends.
    thread_local QueueOwner owner;
    // Reaching the declaration constructs the owner for this thread; the id set here tells its
    // destructor what to clean up.
    owner.thread = me;
    return queue;
}

// Serves both kinds of waiter: the eventfd wakes a loop that polls the descriptor, notifyChanged
// wakes GetMessageA and SendMessageA. Add the message to the queue before calling this, as the
// waiters look there.
void wake (Queue& queue)
{
    if (queue.descriptor >= 0)
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write (queue.descriptor, &one, sizeof (one));
    }
    notifyChanged();
}

// Removes what a thread owned without calling any window procedure, so no WM_DESTROY is seen. A
// second call for the same thread finds nothing left, which happens when releaseThreadWindows ran
// before the thread exits.
void threadEnded (DWORD thread)
{
    std::lock_guard held (lock());
    auto& s = windowSystem();
    for (auto it = s.windows.begin(); it != s.windows.end();)
    {
        if (it->second->thread == thread)
        {
            // The class must be counted down before the erase, which may drop the last reference
            // to the window.
            --it->second->windowClass->windowCount;
            it = s.windows.erase (it);
        }
        else
        {
            ++it;
        }
    }
    if (auto queue = queueOf (thread))
    {
        for (auto& message : queue->sent)
            message->done = true; // a sender waiting for this thread gets 0
        if (queue->descriptor >= 0 && !queue->external)
            close (queue->descriptor);
        s.queues.erase (thread);
    }
    notifyChanged();
}

// A class can be named by string or by atom. An atom travels in the low 16 bits of the pointer: a
// wanted value of 0xC001 is compared with the atom 0xC001 and never read as text.
bool sameName (const std::string& name, LPCSTR wanted, ATOM atom)
{
    if (IS_INTRESOURCE (wanted))
        return atom == static_cast<ATOM> (reinterpret_cast<ULONG_PTR> (wanted));
    return equalsIgnoringCase (name, wanted);
}

// An exact instance match is searched first, so a module's own class wins over a CS_GLOBALCLASS
// class of the same name. Registering and unregistering pass exactInstance, since they concern one
// module's class only.
std::shared_ptr<WindowClass> findClass (LPCSTR name, HINSTANCE instance, bool exactInstance)
{
    for (auto& c : windowSystem().classes)
        if (sameName (c->name, name, c->atom) && c->instance == instance)
            return c;
    if (!exactInstance)
        for (auto& c : windowSystem().classes)
            if (sameName (c->name, name, c->atom) && (c->style & CS_GLOBALCLASS) != 0)
                return c;
    return nullptr;
}

// The filter of GetMessageA and PeekMessageA. A null window accepts everything in the queue, -1
// only messages without a window, any other handle only its own messages.
bool matches (const MSG& message, HWND window, UINT first, UINT last)
{
    if (window == reinterpret_cast<HWND> (-1))
    {
        if (message.hwnd != nullptr)
            return false;
    }
    else if (window != nullptr && message.hwnd != window)
    {
        return false;
    }
    // Both limits 0 mean no range. Otherwise both ends count: 0x400 to 0x401 lets exactly these
    // two messages through.
    if (first == 0 && last == 0)
        return true;
    return message.message >= first && message.message <= last;
}

/** Delivers one sent message waiting for the calling thread; false when there is none. */
bool deliverOneSent()
{
    std::shared_ptr<SentMessage> message;
    WNDPROC procedure = nullptr;
    {
        std::lock_guard held (lock());
        auto queue = myQueue (false);
        if (queue == nullptr || queue->sent.empty())
            return false;
        message = queue->sent.front();
        queue->sent.pop_front();
        // Looked up at delivery, not when sent: a replaced procedure is honoured, and a window
        // destroyed while the message waited leaves null, which answers 0.
        if (auto window = findWindow (message->window))
            procedure = window->procedure;
    }
    // Called without the lock, because the procedure may itself send, post, create or destroy
    // windows, and other threads must be able to go on.
    const LRESULT result = procedure != nullptr ? procedure (message->window, message->message,
                                                             message->wParam, message->lParam)
                                                : 0;
    std::lock_guard held (lock());
    // The result is stored before done under one lock, so a sender that sees done also sees the
    // result.
    message->result = result;
    message->done = true;
    notifyChanged();
    return true;
}

// Looks at the queue afresh each time, so messages sent while a procedure runs are delivered too
// before this returns. Must be called without holding lock().
void deliverAllSent()
{
    while (deliverOneSent())
    {
    }
}

// Takes the oldest posted message that passes the filter and leaves the others in their order. The
// caller holds lock() and has delivered the sent messages first.
bool takePosted (LPMSG out, HWND window, UINT first, UINT last, bool remove)
{
    auto queue = myQueue (true);
    for (auto it = queue->posted.begin(); it != queue->posted.end(); ++it)
    {
        if (!matches (*it, window, first, last))
            continue;
        *out = *it;
        // The iterator is invalid after this, so the loop must be left at once.
        if (remove)
            queue->posted.erase (it);
        return true;
    }
    return false;
}

// The caller holds lock(). Only messages for an existing window are recorded in the log; thread
// messages, with a null window, go to the queue alone.
BOOL post (Queue& queue, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (auto target = findWindow (window))
        windowSystem().posted.push_back (
            { window, target->windowClass->name, target->title, message, wParam, lParam });

    MSG m{};
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    queue.posted.push_back (m);
    wake (queue);
    return TRUE;
}

// The caller holds lock() and must pass its own shared_ptr, not the one stored in the table: the
// erase destroys that one, and window is still used below. Sent messages stay queued and are
// answered with 0 by deliverOneSent.
void destroyLocked (const std::shared_ptr<Window>& window)
{
    auto& s = windowSystem();
    s.windows.erase (reinterpret_cast<std::uintptr_t> (window->handle));
    --window->windowClass->windowCount;
    // Messages still queued for the window go with it.
    if (auto queue = queueOf (window->thread))
        queue->posted.erase (std::remove_if (queue->posted.begin(), queue->posted.end(),
                                             [&] (const MSG& m)
                                             { return m.hwnd == window->handle; }),
                             queue->posted.end());
}
} // namespace

namespace tarvell::platform::detail
{
void releaseThreadWindows (DWORD thread)
{
    threadEnded (thread);
}

// Takes no lock itself, so the caller holds lock(). The message goes into each matching window's
// sent queue and nobody waits for the answer. It cannot be posted, as PostMessageA refuses events
// that carry a pointer.
void broadcastDeviceInterfaceChange (WPARAM event, const GUID& interfaceClass,
                                     const std::string& path)
{
    auto& s = windowSystem();
    // Clearing the expired entries first is what allows the loop below to use the locked pointer
    // without a null test.
    s.notifications.erase (std::remove_if (s.notifications.begin(), s.notifications.end(),
                                           [] (const auto& n) { return n.expired(); }),
                           s.notifications.end());
    for (const auto& weak : s.notifications)
    {
        auto notification = weak.lock();
        if (!notification->allClasses && notification->interfaceClass != interfaceClass)
            continue;
        auto window = findWindow (notification->window);
        if (window == nullptr)
            continue;
        auto queue = queueOf (window->thread);
        if (queue == nullptr)
            continue;

        auto message = std::make_shared<SentMessage>();
        // A path of 10 characters needs 11 bytes from dbcc_name on, with the final zero. A very
        // short path can come out below the size of the structure, so the buffer is at least that
        // large while dbcc_size keeps the exact length.
        const auto size = offsetof (DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name) + path.size() + 1;
        message->payload.assign (std::max (size, sizeof (DEV_BROADCAST_DEVICEINTERFACE_A)), 0);
        auto* broadcast =
            reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_A*> (message->payload.data());
        broadcast->dbcc_size = static_cast<DWORD> (size);
        broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        broadcast->dbcc_classguid = interfaceClass;
        std::memcpy (broadcast->dbcc_name, path.c_str(), path.size() + 1);
        message->window = window->handle;
        message->message = WM_DEVICECHANGE;
        message->wParam = event;
        // Points into the payload's own buffer, so the payload must not be resized from here on.
        message->lParam = reinterpret_cast<LPARAM> (message->payload.data());
        queue->sent.push_back (message);
        wake (*queue);
    }
}
} // namespace tarvell::platform::detail

namespace tarvell::platform
{
// Creates the queue if the thread has none yet, so it can be called before the first window. The
// descriptor is that of the calling thread.
int messageQueueDescriptor()
{
    std::lock_guard held (lock());
    return myQueue (true)->descriptor;
}

// For a thread whose loop polls the descriptor instead of calling GetMessageA. It never waits, and
// it must run on the thread that owns the windows.
void dispatchPendingMessages()
{
    std::size_t postedNow = 0;
    {
        std::lock_guard held (lock());
        auto queue = myQueue (true);
        std::uint64_t count = 0;
        // Reading sets the counter back to 0, however many wakes it holds. This comes before the
        // messages are taken: one that arrives later makes the descriptor readable again and is
        // not missed.
        [[maybe_unused]] const auto read = ::read (queue->descriptor, &count, sizeof (count));
        // With 3 messages posted and the first procedure posting a fourth, the loop runs 3 times.
        // The fourth stays queued and its wake keeps the descriptor readable.
        postedNow = queue->posted.size();
    }
    deliverAllSent();
    // Only what was posted before this call: a procedure that posts to itself runs again at
    // the next call, not in an endless loop here.
    for (std::size_t i = 0; i < postedNow; ++i)
    {
        MSG message{};
        {
            std::lock_guard held (lock());
            // Fewer may be left than were counted: a procedure can take messages itself or destroy
            // a window, which drops that window's messages.
            if (!takePosted (&message, nullptr, 0, 0, true))
                break;
        }
        // WM_QUIT is taken from the queue but ends nothing here; the remaining messages are still
        // dispatched.
        if (message.message != WM_QUIT)
            DispatchMessageA (&message);
        // Repeated after each posted message, so a thread blocked in SendMessageA need not wait
        // for the whole batch.
        deliverAllSent();
    }
}

// Returns a copy, so the caller can read it without the lock while others go on posting.
std::vector<PostedMessage> postedMessages()
{
    std::lock_guard held (lock());
    return windowSystem().posted;
}

void clearPostedMessages()
{
    std::lock_guard held (lock());
    windowSystem().posted.clear();
}

// Asked at the next window creation on a thread whose queue is not external yet; existing windows
// do not trigger it.
void setWindowThreadHook (WindowThreadHook hook)
{
    std::lock_guard held (lock());
    windowSystem().hook = hook;
}

// Lists windows that still exist and whose serial is at or above the checkpoint; those created and
// destroyed since do not appear.
std::vector<std::string> windowsCreatedSince (std::uint64_t checkpoint)
{
    std::lock_guard held (lock());
    std::vector<std::string> result;
    for (const auto& [value, window] : windowSystem().windows)
        if (window->serial >= checkpoint)
            result.push_back ("window of class " + window->windowClass->name + " "
                              + formatHandle (window->handle));
    return result;
}
} // namespace tarvell::platform

extern "C"
{
    ATOM WINAPI RegisterClassExA (const WNDCLASSEXA* lpwcx)
    {
        // The order matters: the pointer is tested for null and for being an atom before its first
        // character is read. New classes need a real, non-empty name.
        if (lpwcx == nullptr || lpwcx->cbSize != sizeof (WNDCLASSEXA)
            || lpwcx->lpszClassName == nullptr || IS_INTRESOURCE (lpwcx->lpszClassName)
            || *lpwcx->lpszClassName == 0 || lpwcx->lpfnWndProc == nullptr || lpwcx->cbWndExtra < 0
            || lpwcx->cbWndExtra > 40)
        {
            SetLastError (ERROR_INVALID_PARAMETER);
            return 0;
        }
        std::lock_guard held (lock());
        // Only the same name, ignoring case, under the same instance is a duplicate. Two modules
        // may each register the name.
        if (findClass (lpwcx->lpszClassName, lpwcx->hInstance, true) != nullptr)
        {
            SetLastError (ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
        auto windowClass = std::make_shared<WindowClass>();
        windowClass->name = lpwcx->lpszClassName;
        windowClass->instance = lpwcx->hInstance;
        // The first class gets 0xC000, the next 0xC001. Unregistering does not give a number back.
        windowClass->atom = windowSystem().nextAtom++;
        windowClass->procedure = lpwcx->lpfnWndProc;
        windowClass->style = lpwcx->style;
        windowClass->windowExtra = lpwcx->cbWndExtra;
        windowSystem().classes.push_back (windowClass);
        return windowClass->atom;
    }

    BOOL WINAPI UnregisterClassA (LPCSTR lpClassName, HINSTANCE hInstance)
    {
        if (lpClassName == nullptr)
        {
            SetLastError (ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::lock_guard held (lock());
        auto windowClass = findClass (lpClassName, hInstance, true);
        if (windowClass == nullptr)
        {
            SetLastError (ERROR_CLASS_DOES_NOT_EXIST);
            return FALSE;
        }
        // Windows keep the class alive by pointer, but without this test they would go on under a
        // class that can no longer be found.
        if (windowClass->windowCount > 0)
        {
            SetLastError (ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
        auto& classes = windowSystem().classes;
        classes.erase (std::find (classes.begin(), classes.end(), windowClass));
        return TRUE;
    }

    // Works in three steps: the window is entered in the table under the lock, its procedure gets
    // WM_NCCREATE and WM_CREATE without the lock, and the hook is called last. The procedure can
    // therefore already use the handle during creation.
    HWND WINAPI CreateWindowExA (DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                                 DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                                 HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
    {
        if (lpClassName == nullptr)
        {
            SetLastError (ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        std::shared_ptr<Window> window;
        tarvell::platform::WindowThreadHook hook = nullptr;
        int descriptor = -1;
        {
            std::lock_guard held (lock());
            auto windowClass = findClass (lpClassName, hInstance, false);
            if (windowClass == nullptr)
            {
                SetLastError (ERROR_CANNOT_FIND_WND_CLASS);
                return nullptr;
            }
            // HWND_MESSAGE is a marker and not a window in the table, so it has to be let through
            // before the lookup.
            if (hWndParent != nullptr && hWndParent != HWND_MESSAGE
                && findWindow (hWndParent) == nullptr)
            {
                SetLastError (ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            window = std::make_shared<Window>();
            const auto [value, serial] = ObjectTable::get().reserve();
            window->handle = reinterpret_cast<HWND> (value);
            window->serial = serial;
            window->windowClass = windowClass;
            window->title = lpWindowName != nullptr ? lpWindowName : "";
            window->thread = currentThreadId();
            window->procedure = windowClass->procedure;
            window->instance = hInstance;
            window->parent = hWndParent;
            // The menu argument doubles as the window's id, which GWLP_ID reads back.
            window->id = reinterpret_cast<LONG_PTR> (hMenu);
            window->extra.assign (static_cast<std::size_t> (windowClass->windowExtra), 0);
            ++windowClass->windowCount;
            windowSystem().windows[value] = window;

            // The queue must exist once the window is in the table: posting and sending look it up
            // by the window's thread, and making it also arranges the cleanup at thread exit.
            auto queue = myQueue (true);
            if (!queue->external && windowSystem().hook != nullptr)
            {
                // Copied so that the hook can be called after the lock is released.
                hook = windowSystem().hook;
                descriptor = queue->descriptor;
            }
        }

        // Lives on this stack frame, so the pointer in lParam is good only while the two creation
        // messages run.
        CREATESTRUCTA create{};
        create.lpCreateParams = lpParam;
        create.hInstance = hInstance;
        create.hMenu = hMenu;
        create.hwndParent = hWndParent;
        create.cx = nWidth;
        create.cy = nHeight;
        create.x = X;
        create.y = Y;
        create.style = static_cast<LONG> (dwStyle);
        create.lpszName = lpWindowName;
        create.lpszClass = lpClassName;
        create.dwExStyle = dwExStyle;
        const auto handle = window->handle;
        const auto lParam = reinterpret_cast<LPARAM> (&create);
        // A window that refuses WM_NCCREATE is removed directly and gets no WM_DESTROY.
        if (window->procedure (handle, WM_NCCREATE, 0, lParam) == FALSE)
        {
            std::lock_guard held (lock());
            destroyLocked (window);
            return nullptr;
        }
        // After an accepted WM_NCCREATE the normal way out is used, so a procedure that answers -1
        // still gets WM_DESTROY and WM_NCDESTROY to free what it set up.
        if (window->procedure (handle, WM_CREATE, 0, lParam) == -1)
        {
            DestroyWindow (handle);
            return nullptr;
        }

        if (hook != nullptr)
        {
            const bool takenOver = hook (descriptor);
            std::lock_guard held (lock());
            // The queue is looked up again because code ran without the lock. The or keeps a true
            // value that a window created inside the procedure or hook may have set.
            if (auto queue = myQueue (false))
                queue->external = queue->external || takenOver;
        }
        return handle;
    }

    // Destroys a window with all its descendants. If A holds B and B holds C, WM_DESTROY goes to
    // A, B, C and WM_NCDESTROY to C, B, A. The windows stay in the table until both rounds are
    // over, so their handles still work inside the procedures.
    BOOL WINAPI DestroyWindow (HWND hWnd)
    {
        std::vector<std::shared_ptr<Window>> doomed;
        {
            std::lock_guard held (lock());
            auto window = findWindow (hWnd);
            if (window == nullptr)
            {
                SetLastError (ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            if (window->thread != currentThreadId())
            {
                // Only the owning thread may destroy a window.
                SetLastError (ERROR_ACCESS_DENIED);
                return FALSE;
            }
            doomed.push_back (window);
            // The list grows while it is walked: children found for one entry are searched for
            // children in turn. The index stays valid when push_back moves the elements, an
            // iterator would not.
            for (std::size_t i = 0; i < doomed.size(); ++i)
                for (const auto& [value, w] : windowSystem().windows)
                    if (w->parent == doomed[i]->handle)
                        doomed.push_back (w);
        }
        for (const auto& window : doomed)
            window->procedure (window->handle, WM_DESTROY, 0, 0);
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
            (*it)->procedure ((*it)->handle, WM_NCDESTROY, 0, 0);
        std::lock_guard held (lock());
        for (const auto& window : doomed)
            if (findWindow (window->handle) != nullptr)
                destroyLocked (window);
        return TRUE;
    }

    BOOL WINAPI IsWindow (HWND hWnd)
    {
        std::lock_guard held (lock());
        return findWindow (hWnd) != nullptr ? TRUE : FALSE;
    }

    // Returns the former value. As that can be 0, a 0 alone does not tell of a failure; the last
    // error is set only when one occurs.
    LONG_PTR WINAPI SetWindowLongPtrA (HWND hWnd, int nIndex, LONG_PTR dwNewLong)
    {
        std::lock_guard held (lock());
        auto window = findWindow (hWnd);
        if (window == nullptr)
        {
            SetLastError (ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        LONG_PTR previous = 0;
        switch (nIndex)
        {
            case GWLP_USERDATA:
                previous = window->userData;
                window->userData = dwNewLong;
                return previous;
            case GWLP_WNDPROC:
                previous = reinterpret_cast<LONG_PTR> (window->procedure);
                // A null procedure is refused, because dispatching calls the stored pointer
                // directly.
                if (dwNewLong == 0)
                {
                    SetLastError (ERROR_INVALID_PARAMETER);
                    return 0;
                }
                // Takes effect at the next message; a call already running finishes in the old
                // procedure.
                window->procedure = reinterpret_cast<WNDPROC> (dwNewLong);
                return previous;
            case GWLP_ID:
                previous = window->id;
                window->id = dwNewLong;
                return previous;
            default:
                break;
        }
        // The whole value must fit. With 16 extra bytes and an 8-byte LONG_PTR, index 8 is the
        // last one accepted. Negative indexes are ruled out before the cast, which would turn them
        // into huge numbers.
        if (nIndex >= 0
            && static_cast<std::size_t> (nIndex) + sizeof (LONG_PTR) <= window->extra.size())
        {
            // memcpy, because the index need not be a multiple of the value's size.
            std::memcpy (&previous, window->extra.data() + nIndex, sizeof (previous));
            std::memcpy (window->extra.data() + nIndex, &dwNewLong, sizeof (dwNewLong));
            return previous;
        }
        SetLastError (ERROR_INVALID_INDEX);
        return 0;
    }

    LONG_PTR WINAPI GetWindowLongPtrA (HWND hWnd, int nIndex)
    {
        std::lock_guard held (lock());
        auto window = findWindow (hWnd);
        if (window == nullptr)
        {
            SetLastError (ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        switch (nIndex)
        {
            case GWLP_USERDATA:
                return window->userData;
            case GWLP_WNDPROC:
                return reinterpret_cast<LONG_PTR> (window->procedure);
            case GWLP_ID:
                return window->id;
            // Can be read but not set: SetWindowLongPtrA has no case for it and answers
            // ERROR_INVALID_INDEX.
            case GWLP_HINSTANCE:
                return reinterpret_cast<LONG_PTR> (window->instance);
            default:
                break;
        }
        if (nIndex >= 0
            && static_cast<std::size_t> (nIndex) + sizeof (LONG_PTR) <= window->extra.size())
        {
            LONG_PTR value = 0;
            std::memcpy (&value, window->extra.data() + nIndex, sizeof (value));
            return value;
        }
        SetLastError (ERROR_INVALID_INDEX);
        return 0;
    }

    LRESULT WINAPI DefWindowProcA (HWND hWnd, UINT Msg, WPARAM, LPARAM)
    {
        switch (Msg)
        {
            case WM_NCCREATE:
                // Without TRUE here, CreateWindowExA would drop any window whose procedure passes
                // this message on.
                return TRUE;
            case WM_CLOSE:
                DestroyWindow (hWnd);
                return 0;
            default:
                // For WM_CREATE this also means go on, since only -1 stops the creation.
                return 0;
        }
    }

    // A null parent searches top-level windows, HWND_MESSAGE the message-only ones. A null class
    // or title matches any, and hits come in creation order.
    HWND WINAPI FindWindowExA (HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass,
                               LPCSTR lpszWindow)
    {
        std::lock_guard held (lock());
        auto& windows = windowSystem().windows;
        auto it = windows.begin();
        if (hWndChildAfter != nullptr)
        {
            it = windows.find (reinterpret_cast<std::uintptr_t> (hWndChildAfter));
            if (it == windows.end())
            {
                SetLastError (ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            // The search resumes behind the given window, so passing each result back in walks
            // through all matches once.
            ++it;
        }
        for (; it != windows.end(); ++it)
        {
            const auto& w = *it->second;
            if (w.parent != hWndParent)
                continue;
            if (lpszClass != nullptr
                && !sameName (w.windowClass->name, lpszClass, w.windowClass->atom))
                continue;
            if (lpszWindow != nullptr && !equalsIgnoringCase (w.title, lpszWindow))
                continue;
            return w.handle;
        }
        // Lets the caller tell that nothing was found from the invalid handle error above.
        SetLastError (ERROR_SUCCESS);
        return nullptr;
    }

    HWND WINAPI FindWindowA (LPCSTR lpClassName, LPCSTR lpWindowName)
    {
        // Top-level windows only: message-only windows are not found this way.
        return FindWindowExA (nullptr, nullptr, lpClassName, lpWindowName);
    }

    // Queues the message and returns without waiting. A null window means the calling thread's own
    // queue, which is made if needed.
    BOOL WINAPI PostMessageA (HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
    {
        // Arrival and removal events carry a pointer, which a posted message cannot carry.
        if (Msg == WM_DEVICECHANGE && (wParam & 0x8000) != 0)
        {
            SetLastError (ERROR_MESSAGE_SYNC_ONLY);
            return FALSE;
        }
        std::lock_guard held (lock());
        if (hWnd == nullptr)
            return post (*myQueue (true), nullptr, Msg, wParam, lParam);
        if (hWnd == HWND_BROADCAST)
        {
            for (const auto& [value, window] : windowSystem().windows)
                if (window->parent == nullptr)
                    if (auto queue = queueOf (window->thread))
                        post (*queue, window->handle, Msg, wParam, lParam);
            return TRUE;
        }
        auto window = findWindow (hWnd);
        auto queue = window != nullptr ? queueOf (window->thread) : nullptr;
        if (queue == nullptr)
        {
            SetLastError (ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        return post (*queue, hWnd, Msg, wParam, lParam);
    }

    BOOL WINAPI PostThreadMessageA (DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
    {
        std::lock_guard held (lock());
        // The target thread must already have a queue; none is made on its behalf.
        auto queue = queueOf (idThread);
        if (queue == nullptr)
        {
            SetLastError (ERROR_INVALID_THREAD_ID);
            return FALSE;
        }
        return post (*queue, nullptr, Msg, wParam, lParam);
    }

    // WM_QUIT joins the end of the queue like any other message, so what was posted earlier is
    // still handled first.
    void WINAPI PostQuitMessage (int nExitCode)
    {
        std::lock_guard held (lock());
        post (*myQueue (true), nullptr, WM_QUIT, static_cast<WPARAM> (nExitCode), 0);
    }

    // Returns once the procedure has answered. Only the owning thread may run it, so for another
    // thread's window the message is queued there and this thread waits, without a time limit.
    LRESULT WINAPI SendMessageA (HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
    {
        auto message = std::make_shared<SentMessage>();
        WNDPROC sameThreadProcedure = nullptr;
        {
            std::lock_guard held (lock());
            auto window = findWindow (hWnd);
            if (window == nullptr)
            {
                SetLastError (ERROR_INVALID_WINDOW_HANDLE);
                return 0;
            }
            if (window->thread == currentThreadId())
            {
                sameThreadProcedure = window->procedure;
            }
            else
            {
                auto queue = queueOf (window->thread);
                if (queue == nullptr)
                    return 0;
                message->window = hWnd;
                message->message = Msg;
                message->wParam = wParam;
                message->lParam = lParam;
                queue->sent.push_back (message);
                wake (*queue);
            }
        }
        // A window of the sending thread is called at once, as a function.
        if (sameThreadProcedure != nullptr)
            return sameThreadProcedure (hWnd, Msg, wParam, lParam);

        // While it waits, the sending thread still takes what is sent to its own windows, so
        // two threads sending to each other do not lock up.
        for (;;)
        {
            // If the other thread's procedure sends back to this thread, the wait below ends with
            // done still false. This call then answers that message, the other procedure can
            // finish, and done becomes true.
            deliverAllSent();
            std::unique_lock held (lock());
            if (message->done)
                return message->result;
            changed().wait (held,
                            [&]
                            {
                                // A thread without a queue owns no windows and can be sent
                                // nothing, so none is made here.
                                auto queue = myQueue (false);
                                return message->done || (queue != nullptr && !queue->sent.empty());
                            });
            if (message->done)
                return message->result;
        }
    }

    // Blocks until a message passes the filter. FALSE stands for WM_QUIT and -1 for an error, so a
    // loop that tests only for nonzero would go on after an error.
    BOOL WINAPI GetMessageA (LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
    {
        if (lpMsg == nullptr)
        {
            SetLastError (ERROR_INVALID_PARAMETER);
            return -1;
        }
        for (;;)
        {
            deliverAllSent();
            std::unique_lock held (lock());
            // Tested again in each round, since a procedure run by deliverAllSent may have
            // destroyed the window.
            if (hWnd != nullptr && hWnd != reinterpret_cast<HWND> (-1)
                && findWindow (hWnd) == nullptr)
            {
                SetLastError (ERROR_INVALID_WINDOW_HANDLE);
                return -1;
            }
            if (takePosted (lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true))
                return lpMsg->message == WM_QUIT ? FALSE : TRUE;
            auto queue = myQueue (true);
            // The wait gives up the lock, so others can post. The condition only looks and takes
            // nothing: the next round delivers sent messages first, then takes the posted one.
            changed().wait (held,
                            [&]
                            {
                                if (!queue->sent.empty())
                                    return true;
                                for (const auto& m : queue->posted)
                                    if (matches (m, hWnd, wMsgFilterMin, wMsgFilterMax))
                                        return true;
                                return false;
                            });
        }
    }

    // Never waits. Sent messages are delivered even when no posted one is found, and WM_QUIT gives
    // TRUE like any other message, so the caller has to look for it.
    BOOL WINAPI PeekMessageA (LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                              UINT wRemoveMsg)
    {
        if (lpMsg == nullptr)
        {
            SetLastError (ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        deliverAllSent();
        std::lock_guard held (lock());
        return takePosted (lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0)
                   ? TRUE
                   : FALSE;
    }

    BOOL WINAPI TranslateMessage (const MSG*)
    {
        // No character messages are made from key messages.
        return FALSE;
    }

    LRESULT WINAPI DispatchMessageA (const MSG* lpMsg)
    {
        // Thread messages and WM_QUIT have no window; a loop that needs them must look at them
        // before dispatching.
        if (lpMsg == nullptr || lpMsg->hwnd == nullptr)
            return 0;
        WNDPROC procedure = nullptr;
        {
            std::lock_guard held (lock());
            auto window = findWindow (lpMsg->hwnd);
            // The window may have gone since the message was taken, and a procedure must not run
            // on a thread that does not own it.
            if (window == nullptr || window->thread != currentThreadId())
            {
                SetLastError (ERROR_INVALID_WINDOW_HANDLE);
                return 0;
            }
            procedure = window->procedure;
        }
        return procedure (lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
    }

    // Registers a window for broadcastDeviceInterfaceChange. Recipients are windows only, so a
    // service handle is refused.
    HDEVNOTIFY WINAPI RegisterDeviceNotificationA (HANDLE hRecipient, LPVOID NotificationFilter,
                                                   DWORD Flags)
    {
        if ((Flags & DEVICE_NOTIFY_SERVICE_HANDLE) != 0 || NotificationFilter == nullptr)
        {
            SetLastError (ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const auto* header = static_cast<const DEV_BROADCAST_HDR*> (NotificationFilter);
        // The common header is checked first, because the class GUID read further down exists only
        // in a device interface filter of full size.
        if (header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE
            || header->dbch_size < sizeof (DEV_BROADCAST_DEVICEINTERFACE_A))
        {
            SetLastError (ERROR_INVALID_DATA);
            return nullptr;
        }
        std::lock_guard held (lock());
        auto window = findWindow (static_cast<HWND> (hRecipient));
        if (window == nullptr)
        {
            SetLastError (ERROR_INVALID_HANDLE);
            return nullptr;
        }
        auto notification = std::make_shared<Notification>();
        notification->window = window->handle;
        // With this flag the GUID below is still stored but no longer compared.
        notification->allClasses = (Flags & DEVICE_NOTIFY_ALL_INTERFACE_CLASSES) != 0;
        notification->interfaceClass =
            static_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*> (NotificationFilter)
                ->dbcc_classguid;
        windowSystem().notifications.push_back (notification);
        // The table's reference is the one that keeps the registration alive after this returns;
        // the list above holds only a weak one.
        return ObjectTable::get().add (notification);
    }

    // Giving up the handle stops further broadcasts. Messages already queued own their payload and
    // are still delivered.
    BOOL WINAPI UnregisterDeviceNotification (HDEVNOTIFY Handle)
    {
        std::lock_guard held (lock());
        if (ObjectTable::get().remove (Handle, ObjectKind::deviceNotification,
                                       "UnregisterDeviceNotification")
            == nullptr)
        {
            SetLastError (ERROR_INVALID_HANDLE);
            return FALSE;
        }
        return TRUE;
    }
}
