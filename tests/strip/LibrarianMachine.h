#pragma once

// The librarian as the stand-in shows it to the librarian link: its install folder in the
// registry, the windows a running librarian has, and what the link posted to them.

#include "platform/StandIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvell::test
{
constexpr const char* librarianKey = "Software\\Quorlan\\Tarvell";
constexpr const char* librarianFolder = "C:\\Program Files (x86)\\Quorlan\\Tarvell";

/** A top-level window of the given class and title, created on the calling thread and
    destroyed with this object. */
class ScopedWindow
{
public:
    ScopedWindow (const char* className, const char* title)
    {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof (windowClass);
        windowClass.lpfnWndProc = recordingProcedure;
        windowClass.lpszClassName = className;
        RegisterClassExA (&windowClass); // a second registration of the class fails harmlessly
        handle = CreateWindowExA (0, className, title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                  nullptr, nullptr, nullptr);
        EXPECT_NE (handle, nullptr);
    }

    ~ScopedWindow() { DestroyWindow (handle); }

    ScopedWindow (const ScopedWindow&) = delete;
    ScopedWindow& operator= (const ScopedWindow&) = delete;

    HWND handle = nullptr;

    /** Messages that reached any such window's procedure (not creation and destruction). */
    static std::vector<MSG>& delivered()
    {
        static std::vector<MSG> messages;
        return messages;
    }

private:
    static LRESULT CALLBACK recordingProcedure (HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam)
    {
        if (message >= WM_USER)
            delivered().push_back ({ window, message, wParam, lParam, 0, {} });
        return DefWindowProcA (window, message, wParam, lParam);
    }
};

/** The librarian's main window, by which the link sees that it runs. */
struct RunningLibrarianWindow : ScopedWindow
{
    RunningLibrarianWindow()
        : ScopedWindow ("LibrarianMain", "Tarvell Librarian")
    {
    }
};

/** The window that takes the librarian's commands. */
struct LibrarianCommandWindow : ScopedWindow
{
    LibrarianCommandWindow()
        : ScopedWindow ("BigPlover", "PloverWindow")
    {
    }
};

/** Writes "InstallDir" with any type and bytes, in the view of the registry that 32-bit
    programs see (or, with `view32` false, only in the native one). */
inline void storeInstallDir (DWORD type, const std::string& bytes, bool view32 = true)
{
    HKEY key = nullptr;
    ASSERT_EQ (RegCreateKeyExA (HKEY_LOCAL_MACHINE, librarianKey, 0, nullptr, 0,
                                KEY_WRITE | (view32 ? KEY_WOW64_32KEY : 0u), nullptr, &key,
                                nullptr),
               ERROR_SUCCESS);
    EXPECT_EQ (RegSetValueExA (key, "InstallDir", 0, type,
                               reinterpret_cast<const BYTE*> (bytes.data()),
                               static_cast<DWORD> (bytes.size())),
               ERROR_SUCCESS);
    RegCloseKey (key);
}

/** "InstallDir" as an installer writes it: a terminated REG_SZ text. */
inline void storeInstallFolder (const std::string& folder)
{
    storeInstallDir (REG_SZ, folder + '\0');
}

/** The messages posted to windows of the command window's class. */
inline std::vector<platform::PostedMessage> postedToCommandWindow()
{
    std::vector<platform::PostedMessage> result;
    for (const auto& message : platform::postedMessages())
        if (message.windowClass == "BigPlover" && message.windowTitle == "PloverWindow")
            result.push_back (message);
    return result;
}
} // namespace tarvell::test
