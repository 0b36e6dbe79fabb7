#pragma once

// A thread that owns one window and runs a Windows message loop, as a host program's window
// thread does. Records the thread on which each message reached the window.

#include "platform/Win32.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace tarvell::test
{
class WindowThread
{
public:
    struct Delivery
    {
        UINT message;
        WPARAM wParam;
        DWORD thread;
        std::string broadcastName; // for device-interface broadcasts
    };

    /** Starts the thread; returns once the window exists. `className` must be registered. */
    WindowThread (const char* className, const char* title, HWND parent)
        : className (className)
        , title (title)
        , parent (parent)
    {
        ready = CreateEventA (nullptr, TRUE, FALSE, nullptr);
        thread = CreateThread (nullptr, 0, &WindowThread::run, this, 0, &threadId);
        WaitForSingleObject (ready, INFINITE);
    }

    ~WindowThread()
    {
        stop();
        CloseHandle (ready);
    }

    /** Ends the loop once every message posted before has been taken (the window is destroyed
        on its thread) and joins the thread. */
    void stop()
    {
        if (thread == nullptr)
            return;
        PostMessageA (window, WM_QUIT, 0, 0);
        WaitForSingleObject (thread, INFINITE);
        CloseHandle (thread);
        thread = nullptr;
    }

    std::vector<Delivery> deliveries()
    {
        std::lock_guard held (mutex);
        return received;
    }

    /** The procedure for the registered class: records and hands the rest to DefWindowProcA. */
    static LRESULT CALLBACK procedure (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<WindowThread*> (GetWindowLongPtrA (window, GWLP_USERDATA));
        if (self != nullptr && message >= WM_USER)
            return self->record (message, wParam, lParam);
        if (self != nullptr && message == WM_DEVICECHANGE)
            return self->record (message, wParam, lParam);
        return DefWindowProcA (window, message, wParam, lParam);
    }

    HWND window = nullptr;
    DWORD threadId = 0;

private:
    static DWORD WINAPI run (LPVOID parameter)
    {
        auto* self = static_cast<WindowThread*> (parameter);
        self->window = CreateWindowExA (0, self->className, self->title, 0, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, self->parent,
                                        nullptr, GetModuleHandleA (nullptr), nullptr);
        SetWindowLongPtrA (self->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR> (self));
        SetEvent (self->ready);
        MSG message{};
        while (GetMessageA (&message, nullptr, 0, 0) > 0)
            DispatchMessageA (&message);
        DestroyWindow (self->window);
        return 0;
    }

    LRESULT record (UINT message, WPARAM wParam, LPARAM lParam)
    {
        Delivery delivery{ message, wParam, GetCurrentThreadId(), {} };
        if (message == WM_DEVICECHANGE && lParam != 0)
        {
            const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*> (lParam);
            if (header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE)
                delivery.broadcastName =
                    reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_A*> (lParam)->dbcc_name;
        }
        std::lock_guard held (mutex);
        received.push_back (delivery);
        return static_cast<LRESULT> (wParam) + 1;
    }

    const char* className;
    const char* title;
    HWND parent;
    HANDLE ready = nullptr;
    HANDLE thread = nullptr;
    std::mutex mutex;
    std::vector<Delivery> received;
};
} // namespace tarvell::test
