/*
 * Connects device setup and the registry to decisions made elsewhere. Loading the library stores
 * its own path in `ownPath`, and the exports rely on the file name inside it. The register and
 * unregister exports follow one path: check the class identifier, open the list key, read the
 * value with `readList`, let a plan function choose the change, and carry it out with
 * `applyChange`. The device-setup export works on a device's compatible drivers instead, first
 * looking for one whose INF names this library and then re-ranking them all.
 */
#include "coinstaller/CoInstaller.h"

#include "coinstaller/InfFile.h"
#include "coinstaller/ListUpdate.h"
#include "coinstaller/LoadReasons.h"

#include <cstring>
#include <string_view>

namespace
{
constexpr const char* listKeyPath = "SYSTEM\\CurrentControlSet\\Control\\CoDeviceInstallers";
constexpr const char* olderCoInstaller = "qlnusbaudio_coinst.dll";

// The key is only opened, never created: registering on a machine without it does nothing.
constexpr REGSAM listKeyAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// The value can change between the size query and the read; a few rounds settle that.
constexpr int readAttempts = 8;

// Written only while the library is loaded or unloaded, when no export runs.
char ownPath[MAX_PATH] = {};
const char* ownFileName = ownPath;

// Leaves `ownFileName` pointing at an empty string, which the entry builder, the removal plan and
// the INF check each take as an unknown name and refuse to act on.
void forgetOwnPath()
{
    std::memset (ownPath, 0, sizeof (ownPath));
    ownFileName = ownPath;
}

// Windows paths use '\\'; the stand-in's are the host's, with '/'. Neither can be part of a
// file name.
const char* fileNamePart (const char* path)
{
    // The result points into `path` and is no copy, so it lives as long as that buffer.
    // "C:\\dir\\a.dll" gives "a.dll"; a path without separators comes back whole.
    const char* name = path;

    for (const char* c = path; *c != 0; ++c)
        if (*c == '\\' || *c == '/')
            name = c + 1;

    return name;
}

// Reads the value in two steps, size first and then bytes. `read.status` starts as failed, so a
// return that does not set it tells the plan functions that the list is unknown and must be left
// alone.
coinstaller::ListRead readList (HKEY key, const char* valueName)
{
    using Status = coinstaller::ListRead::Status;
    coinstaller::ListRead read;

    for (int attempt = 0; attempt < readAttempts; ++attempt)
    {
        DWORD type = 0;
        DWORD size = 0;
        LONG result = RegQueryValueExA (key, valueName, nullptr, &type, nullptr, &size);

        if (result == ERROR_FILE_NOT_FOUND)
        {
            read.status = Status::notFound;
            return read;
        }

        if (result != ERROR_SUCCESS)
            return read;

        read.bytes.assign (size, 0);
        DWORD received = size;

        // An empty value needs no second query: `result` is still ERROR_SUCCESS and `received` is
        // 0, so it counts as found with no bytes.
        if (size > 0)
            result =
                RegQueryValueExA (key, valueName, nullptr, &type, read.bytes.data(), &received);

        // The value grew after its size was taken, so the next round asks for the size again.
        if (result == ERROR_MORE_DATA)
            continue;

        // The value was deleted between the two queries, which is the same as never having
        // existed.
        if (result == ERROR_FILE_NOT_FOUND)
        {
            read.bytes.clear();
            read.status = Status::notFound;
            return read;
        }

        if (result != ERROR_SUCCESS || received > size)
        {
            read.bytes.clear();
            return read;
        }

        // The value may have shrunk since the size query; without this the unused zeros at the end
        // would pass for list content.
        read.bytes.resize (received);
        read.status = Status::found;
        read.isMultiString = type == REG_MULTI_SZ;
        return read;
    }

    // Every attempt met a value that had grown. The status is still failed, so nothing gets
    // rewritten from a partial read.
    read.bytes.clear();
    return read;
}

// A change whose action is keep matches neither branch and leaves the registry untouched.
void applyChange (HKEY key, const char* valueName, const coinstaller::ListChange& change)
{
    using Action = coinstaller::ListChange::Action;

    if (change.action == Action::write)
        RegSetValueExA (key, valueName, 0, REG_MULTI_SZ, change.bytes.data(),
                        static_cast<DWORD> (change.bytes.size()));
    else if (change.action == Action::remove)
        RegDeleteValueA (key, valueName);
}

// Shared by both unregister exports, which differ only in the file name they pass. A failed read
// needs no check here, because `planRemoval` answers it with keep.
LONG removeCoInstallerEntry (const char* valueName, const char* fileName)
{
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExA (HKEY_LOCAL_MACHINE, listKeyPath, 0, listKeyAccess, &key);

    if (opened != ERROR_SUCCESS)
        return opened;

    applyChange (key, valueName, coinstaller::planRemoval (readList (key, valueName), fileName));
    return RegCloseKey (key);
}

bool usesThisCoInstaller (HDEVINFO set, PSP_DEVINFO_DATA device, PSP_DRVINFO_DATA_A driver)
{
    // The hardware IDs follow the fixed part and rarely fit; the INF file name in the fixed
    // part is filled all the same.
    SP_DRVINFO_DETAIL_DATA_A detail;
    std::memset (&detail, 0, sizeof (detail));
    // The setup functions recognise the structure's version by `cbSize`, so it must be set after
    // the clearing and before the call.
    detail.cbSize = sizeof (detail);
    DWORD required = 0;

    if (!SetupDiGetDriverInfoDetailA (set, device, driver, &detail, sizeof (detail), &required)
        && GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return false;

    // The name is handed on as a C string, so it must be non-empty and have its zero inside the
    // array.
    if (detail.InfFileName[0] == 0
        || std::memchr (detail.InfFileName, 0, sizeof (detail.InfFileName)) == nullptr)
        return false;

    // Only the INF decides; whether the hardware IDs happened to fit says nothing about
    // which co-installer the driver was written for.
    return coinstaller::infFileNamesCoInstaller (detail.InfFileName, ownFileName);
}

// Calls `visit` with each compatible driver of the device, from the first, until the
// enumeration ends or `visit` returns false.
template <typename Visit>
void forEachCompatibleDriver (HDEVINFO set, PSP_DEVINFO_DATA device, Visit&& visit)
{
    SP_DRVINFO_DATA_V2_A driver;

    for (DWORD index = 0;; ++index)
    {
        // Cleared and sized again for each index, so nothing from the previous driver carries over
        // into the next call.
        std::memset (&driver, 0, sizeof (driver));
        driver.cbSize = sizeof (driver);

        if (!SetupDiEnumDriverInfoA (set, device, SPDIT_COMPATDRIVER, index, &driver)
            || !visit (driver))
            return;
    }
}

bool anyCompatibleDriverUsesThis (HDEVINFO set, PSP_DEVINFO_DATA device)
{
    bool found = false;

    forEachCompatibleDriver (set, device,
                             [&] (SP_DRVINFO_DATA_V2_A& driver)
                             {
                                 // Returning false at the first match ends the enumeration, which
                                 // saves reading the remaining INF files.
                                 found = usesThisCoInstaller (set, device, &driver);
                                 return !found;
                             });
    return found;
}

// Call this only after `anyCompatibleDriverUsesThis` has returned true. With no matching driver,
// each one whose parameters can be read would be marked bad and device setup would have no good
// candidate left.
void preferDriversUsingThis (HDEVINFO set, PSP_DEVINFO_DATA device)
{
    forEachCompatibleDriver (set, device,
                             [&] (SP_DRVINFO_DATA_V2_A& driver)
                             {
                                 SP_DRVINSTALL_PARAMS params;
                                 std::memset (&params, 0, sizeof (params));
                                 params.cbSize = sizeof (params);

                                 // The parameters are read first so that only rank and flags
                                 // change and the other fields go back as they were. A driver
                                 // whose parameters cannot be read is skipped, and the enumeration
                                 // goes on.
                                 if (SetupDiGetDriverInstallParamsA (set, device, &driver, &params))
                                 {
                                     const auto ranking = coinstaller::rankForSelection (
                                         { params.Rank, params.Flags },
                                         usesThisCoInstaller (set, device, &driver));
                                     params.Rank = ranking.rank;
                                     params.Flags = ranking.flags;
                                     SetupDiSetDriverInstallParamsA (set, device, &driver, &params);
                                 }

                                 return true;
                             });
}
} // namespace

BOOL WINAPI DllMain (HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
    {
        // On a cut path the function returns the full buffer size, so a length of MAX_PATH means
        // cut and at most MAX_PATH - 1 characters are a whole path.
        const DWORD length = GetModuleFileNameA (instance, ownPath, MAX_PATH);

        // A cut path would give a wrong file name, and with it entries that name no file.
        if (length == 0 || length >= MAX_PATH)
        {
            forgetOwnPath();
            return FALSE;
        }

        ownFileName = fileNamePart (ownPath);
    }
    else if (reason == DLL_PROCESS_DETACH)
    {
        forgetOwnPath();
    }

    return TRUE;
}

DWORD CALLBACK ClassCoInstaller_Entry (DI_FUNCTION installFunction, HDEVINFO deviceInfoSet,
                                       PSP_DEVINFO_DATA deviceInfoData, PCOINSTALLER_CONTEXT_DATA)
{
    if (installFunction == DIF_SELECTBESTCOMPATDRV
        && anyCompatibleDriverUsesThis (deviceInfoSet, deviceInfoData))
        preferDriversUsingThis (deviceInfoSet, deviceInfoData);

    return NO_ERROR;
}

void CALLBACK ClassCoInstaller_Register (HWND, HINSTANCE, LPSTR commandLine, int)
{
    // This check also covers a null command line, so the text can be used below as the value name.
    if (!coinstaller::isClassIdentifier (commandLine))
        return;

    // Built before the key is opened, so an unknown or overlong file name ends the call without
    // touching the registry.
    const auto entry = coinstaller::buildEntry (ownFileName);

    if (entry.empty())
        return;

    HKEY key = nullptr;

    if (RegOpenKeyExA (HKEY_LOCAL_MACHINE, listKeyPath, 0, listKeyAccess, &key) != ERROR_SUCCESS)
        return;

    applyChange (key, commandLine,
                 coinstaller::planRegistration (readList (key, commandLine), entry));
    RegCloseKey (key);
}

void CALLBACK ClassCoInstaller_Unregister (HWND, HINSTANCE, LPSTR commandLine, int)
{
    if (coinstaller::isClassIdentifier (commandLine))
        removeCoInstallerEntry (commandLine, ownFileName);
}

void CALLBACK ClassCoInstaller_UnregisterOld (HWND, HINSTANCE, LPSTR commandLine, int)
{
    // Takes the fixed older name instead of `ownFileName`, so this library's own entries stay in
    // the list.
    if (coinstaller::isClassIdentifier (commandLine))
        removeCoInstallerEntry (commandLine, olderCoInstaller);
}
