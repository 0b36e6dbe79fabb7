// Device-interface enumeration, driver selection and pin creation on a machine without
// devices: every enumeration is empty.

#include "platform/Win32.h"

#include "platform/src/ObjectTable.h"

using namespace tarvell::platform::detail;

namespace
{
// Carries no data, because a machine without devices has nothing to list. Only the kind matters:
// it lets the table tell such a handle from an event or a registry key.
struct DeviceInfoSet final : Object
{
    ObjectKind kind() const override { return ObjectKind::deviceInfoSet; }
};

// Both creating functions end here, and each call adds a new object, so two lists have separate
// handles and separate lifetimes. The lock is taken because the table expects it; a caller that
// already held it would deadlock, since the mutex is not recursive.
HDEVINFO newSet()
{
    std::lock_guard held (lock());
    return ObjectTable::get().add (std::make_shared<DeviceInfoSet>());
}

// The lock covers the lookup alone and is released before the caller sets its error. Null, a
// closed handle and a handle of another kind all give false.
bool isSet (HDEVINFO set)
{
    std::lock_guard held (lock());
    return ObjectTable::get().findAs<DeviceInfoSet> (set, ObjectKind::deviceInfoSet) != nullptr;
}

BOOL failWith (DWORD error)
{
    SetLastError (error);
    return FALSE;
}
} // namespace

extern "C"
{
    HDEVINFO WINAPI SetupDiGetClassDevsA (const GUID*, PCSTR, HWND, DWORD) { return newSet(); }

    HDEVINFO WINAPI SetupDiCreateDeviceInfoList (const GUID*, HWND) { return newSet(); }

    BOOL WINAPI SetupDiDestroyDeviceInfoList (HDEVINFO DeviceInfoSet)
    {
        std::lock_guard held (lock());
        // A handle closed twice or of the wrong kind is also recorded as a fault under this name;
        // null and INVALID_HANDLE_VALUE fail without a record.
        if (ObjectTable::get().remove (DeviceInfoSet, ObjectKind::deviceInfoSet,
                                       "SetupDiDestroyDeviceInfoList")
            == nullptr)
            return failWith (ERROR_INVALID_HANDLE);
        return TRUE;
    }

    BOOL WINAPI SetupDiEnumDeviceInterfaces (HDEVINFO set, PSP_DEVINFO_DATA, const GUID*, DWORD,
                                             PSP_DEVICE_INTERFACE_DATA)
    {
        // Index 0 is already past the end, so a caller's enumeration loop finishes without one
        // pass. A bad handle gets a different error, so it does not look like an empty list.
        return failWith (isSet (set) ? ERROR_NO_MORE_ITEMS : ERROR_INVALID_HANDLE);
    }

    BOOL WINAPI SetupDiGetDeviceInterfaceDetailA (HDEVINFO set, PSP_DEVICE_INTERFACE_DATA,
                                                  PSP_DEVICE_INTERFACE_DETAIL_DATA_A, DWORD,
                                                  PDWORD, PSP_DEVINFO_DATA)
    {
        // No enumeration here ever yields an interface record, so whatever record is passed cannot
        // belong to the set.
        return failWith (isSet (set) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    }

    BOOL WINAPI SetupDiOpenDeviceInterfaceA (HDEVINFO set, PCSTR, DWORD, PSP_DEVICE_INTERFACE_DATA)
    {
        return failWith (isSet (set) ? ERROR_NO_SUCH_DEVICE_INTERFACE : ERROR_INVALID_HANDLE);
    }

    HKEY WINAPI SetupDiOpenDeviceInterfaceRegKey (HDEVINFO set, PSP_DEVICE_INTERFACE_DATA, DWORD,
                                                  REGSAM)
    {
        // Used for the last error only. Failure is reported as INVALID_HANDLE_VALUE, not null, as
        // SetupAPI does for this function.
        failWith (isSet (set) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return static_cast<HKEY> (INVALID_HANDLE_VALUE);
    }

    BOOL WINAPI SetupDiGetDeviceRegistryPropertyA (HDEVINFO set, PSP_DEVINFO_DATA, DWORD, PDWORD,
                                                   PBYTE, DWORD, PDWORD)
    {
        return failWith (isSet (set) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    }

    BOOL WINAPI SetupDiEnumDriverInfoA (HDEVINFO set, PSP_DEVINFO_DATA, DWORD, DWORD,
                                        PSP_DRVINFO_DATA_A)
    {
        return failWith (isSet (set) ? ERROR_NO_MORE_ITEMS : ERROR_INVALID_HANDLE);
    }

    BOOL WINAPI SetupDiGetDriverInfoDetailA (HDEVINFO set, PSP_DEVINFO_DATA, PSP_DRVINFO_DATA_A,
                                             PSP_DRVINFO_DETAIL_DATA_A, DWORD, PDWORD)
    {
        return failWith (isSet (set) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    }

    BOOL WINAPI SetupDiGetDriverInstallParamsA (HDEVINFO set, PSP_DEVINFO_DATA, PSP_DRVINFO_DATA_A,
                                                PSP_DRVINSTALL_PARAMS)
    {
        return failWith (isSet (set) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    }

    BOOL WINAPI SetupDiSetDriverInstallParamsA (HDEVINFO set, PSP_DEVINFO_DATA, PSP_DRVINFO_DATA_A,
                                                PSP_DRVINSTALL_PARAMS)
    {
        return failWith (isSet (set) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    }

    DWORD WINAPI KsCreatePin (HANDLE, PKSPIN_CONNECT, ACCESS_MASK, PHANDLE ConnectionHandle)
    {
        // The error is the return value here, not the thread's last error.
        if (ConnectionHandle != nullptr)
            *ConnectionHandle = INVALID_HANDLE_VALUE;
        return ERROR_INVALID_HANDLE;
    }
}
