#include "hidi/ClientConnection.h"

#include "hidi/ClientDevice.h"
#include "hidi/PresentMidiFilters.h"

#include <cstring>
#include <new>

static_assert (sizeof (DEV_BROADCAST_DEVICEINTERFACE_A) == 32);

namespace
{
/** The class belongs to the host program's module, not to this library's. */
HINSTANCE hostModule()
{
    return GetModuleHandleA (nullptr);
}
} // namespace

ClientConnection::ClientConnection (QuorlanHiddenMIDI::DeviceChangeCallback changeCallback,
                                    void* changeContext)
    : callback (changeCallback)
    , context (changeContext)
{
}

void ClientConnection::startNotifications()
{
    WNDCLASSEXA windowClass;
    std::memset (&windowClass, 0, sizeof (windowClass));
    windowClass.cbSize = sizeof (windowClass);
    windowClass.lpfnWndProc = &ClientConnection::notifyWindowProc;
    windowClass.hInstance = hostModule();
    windowClass.lpszClassName = windowClassName;
    // Fails when an earlier connection's class is still registered; that one serves as well.
    RegisterClassExA (&windowClass);

    window = CreateWindowExA (0, windowClassName, nullptr, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, HWND_MESSAGE, nullptr, hostModule(),
                              nullptr);
    if (window == nullptr)
        return;

    SetWindowLongPtrA (window, GWLP_USERDATA, reinterpret_cast<LONG_PTR> (this));

    DEV_BROADCAST_DEVICEINTERFACE_A filter;
    std::memset (&filter, 0, sizeof (filter));
    filter.dbcc_size = sizeof (filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = KSCATEGORY_AUDIO;
    notification = RegisterDeviceNotificationA (window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

ClientConnection::~ClientConnection()
{
    if (notification != nullptr)
        UnregisterDeviceNotification (notification);
    notification = nullptr;

    if (window != nullptr)
    {
        // The window forgets this object first: should it outlive it (destroyed from another
        // thread, which fails), its procedure finds nothing to call.
        SetWindowLongPtrA (window, GWLP_USERDATA, 0);
        DestroyWindow (window);
    }
    window = nullptr;

    // Fails while another connection's window exists; the class then stays for it.
    UnregisterClassA (windowClassName, hostModule());
}

LRESULT CALLBACK ClientConnection::notifyWindowProc (HWND window, UINT message, WPARAM wParam,
                                                     LPARAM lParam)
{
    auto* connection =
        reinterpret_cast<ClientConnection*> (GetWindowLongPtrA (window, GWLP_USERDATA));

    // Messages come before the pointer is stored (creation) and after it is cleared
    // (destruction); only a connection that owns this very window is called.
    if (message == WM_DEVICECHANGE
        && (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)
        && connection != nullptr && connection->window == window && connection->callback != nullptr)
    {
        // The host may destroy the connection, and this window with it, inside the callback:
        // nothing of the connection is touched afterwards.
        connection->callback (connection->context);
    }
    return DefWindowProcA (window, message, wParam, lParam);
}

std::int32_t ClientConnection::getNumDevices()
{
    return hidi::PresentMidiFilters().count();
}

QuorlanHiddenMIDI::Device* ClientConnection::getDevice (std::int32_t index)
{
    if (index < 0)
        return nullptr;

    auto* filter = hidi::PresentMidiFilters().takeAt (index);
    if (filter == nullptr)
        return nullptr;

    auto* device = new (std::nothrow) ClientDevice (filter, index);
    if (device == nullptr)
        filter->Release();
    return device;
}
