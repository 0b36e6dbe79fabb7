// The Windows side of the editor's on-screen check under wine (editor-window.sh):
//
//   windows_editor_window --no-port-library   before the editor starts: makes sure the registry
//                                             names no KS-MIDI port library, so that the editor
//                                             runs on its empty connection
//   windows_editor_window --port-library <dll>
//                                             before the editor starts: names that port library
//                                             in the registry, as its installer does
//   windows_editor_window --run <exe> <log>   runs the editor as a debugger would, writes each
//                                             line of its debugger output to <log>, and a line
//                                             "loaded: <path>" for every library it loads, and
//                                             ends with the editor's exit code (the editor's
//                                             diagnostics go to the debugger output only)
//   windows_editor_window                     while it runs: finds its main window, checks the
//                                             title, the native title bar and the client size,
//                                             then closes it as its close button does
#include "platform/Win32.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr const char* title = "Tarvell Editor";
constexpr LONG clientWidth = 1067;
constexpr LONG clientHeight = 600;

int removePortLibraryLocation()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA (HKEY_LOCAL_MACHINE, "Software\\Quorlan\\Hidi", 0, KEY_SET_VALUE, &key)
        != ERROR_SUCCESS)
        return 0;

    const LONG result = RegDeleteValueA (key, "Location");
    RegCloseKey (key);

    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND)
    {
        std::fprintf (stderr, "cannot remove the port library's location (%ld)\n", result);
        return 1;
    }
    return 0;
}

std::string readDebugString (HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info)
{
    const SIZE_T units = info.nDebugStringLength;
    if (units == 0)
        return {};

    if (info.fUnicode == 0)
    {
        std::string text (units, '\0');
        SIZE_T read = 0;
        ReadProcessMemory (process, info.lpDebugStringData, text.data(), units, &read);
        text.resize (std::strlen (text.c_str()));
        return text;
    }

    std::vector<wchar_t> wide (units + 1, L'\0');
    SIZE_T read = 0;
    ReadProcessMemory (process, info.lpDebugStringData, wide.data(), units * sizeof (wchar_t),
                       &read);
    const int length =
        WideCharToMultiByte (CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
    std::string text (static_cast<size_t> (length > 0 ? length : 1), '\0');
    WideCharToMultiByte (CP_UTF8, 0, wide.data(), -1, text.data(), length, nullptr, nullptr);
    text.resize (std::strlen (text.c_str()));
    return text;
}

int runWithDebuggerOutput (const char* program, const char* logPath)
{
    FILE* log = std::fopen (logPath, "wb");
    if (log == nullptr)
    {
        std::fprintf (stderr, "cannot write %s\n", logPath);
        return 1;
    }

    std::string commandLine = std::string ("\"") + program + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof (startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA (nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                         DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr, &startup, &process))
    {
        std::fprintf (stderr, "cannot start %s (%lu)\n", program, GetLastError());
        std::fclose (log);
        return 1;
    }

    // Killing this program (the check's time limit) ends the editor with it.
    DWORD exitCode = 1;
    bool initialBreakpointSeen = false;

    for (;;)
    {
        DEBUG_EVENT event = {};
        if (!WaitForDebugEvent (&event, INFINITE))
            break;

        DWORD continuation = DBG_CONTINUE;
        switch (event.dwDebugEventCode)
        {
            case OUTPUT_DEBUG_STRING_EVENT:
            {
                auto text = readDebugString (process.hProcess, event.u.DebugString);
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                    text.pop_back();
                std::fprintf (log, "%s\n", text.c_str());
                std::fflush (log);
                break;
            }
            case EXCEPTION_DEBUG_EVENT:
                // The system stops every debuggee once at start; any other exception is the
                // editor's to handle.
                if (event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT
                    && !initialBreakpointSeen)
                    initialBreakpointSeen = true;
                else
                    continuation = DBG_EXCEPTION_NOT_HANDLED;
                break;
            case CREATE_PROCESS_DEBUG_EVENT:
                if (event.u.CreateProcessInfo.hFile != nullptr)
                    CloseHandle (event.u.CreateProcessInfo.hFile);
                break;
            case LOAD_DLL_DEBUG_EVENT:
                if (event.u.LoadDll.hFile != nullptr)
                {
                    char path[MAX_PATH] = {};
                    if (GetFinalPathNameByHandleA (event.u.LoadDll.hFile, path, MAX_PATH, 0) > 0)
                        std::fprintf (log, "loaded: %s\n", path);
                    CloseHandle (event.u.LoadDll.hFile);
                }
                break;
            case EXIT_PROCESS_DEBUG_EVENT:
                exitCode = event.u.ExitProcess.dwExitCode;
                break;
            default:
                break;
        }

        ContinueDebugEvent (event.dwProcessId, event.dwThreadId, continuation);
        if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
            break;
    }

    CloseHandle (process.hThread);
    CloseHandle (process.hProcess);
    std::fclose (log);
    return static_cast<int> (exitCode);
}

int setPortLibraryLocation (const char* path)
{
    HKEY key = nullptr;
    LONG result = RegCreateKeyExA (HKEY_LOCAL_MACHINE, "Software\\Quorlan\\Hidi", 0, nullptr, 0,
                                   KEY_SET_VALUE, nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS)
    {
        result = RegSetValueExA (key, "Location", 0, REG_SZ, reinterpret_cast<const BYTE*> (path),
                                 static_cast<DWORD> (std::strlen (path) + 1));
        RegCloseKey (key);
    }
    if (result != ERROR_SUCCESS)
    {
        std::fprintf (stderr, "cannot name the port library in the registry (%ld)\n", result);
        return 1;
    }
    return 0;
}

struct Search
{
    HWND found = nullptr;
    int count = 0;
};

BOOL CALLBACK visitWindow (HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<Search*> (context);
    char text[64] = {};
    GetWindowTextA (window, text, sizeof (text));

    if (IsWindowVisible (window) && std::strcmp (text, title) == 0)
    {
        search.found = window;
        ++search.count;
    }
    return TRUE;
}

int checkAndCloseMainWindow()
{
    Search search;
    EnumWindows (visitWindow, reinterpret_cast<LPARAM> (&search));

    if (search.count != 1)
    {
        std::fprintf (stderr, "%d visible windows are titled \"%s\"\n", search.count, title);
        return 1;
    }

    const HWND window = search.found;
    int failures = 0;

    const auto style = static_cast<DWORD> (GetWindowLongA (window, GWL_STYLE));
    if ((style & WS_CAPTION) != WS_CAPTION || (style & WS_SYSMENU) == 0)
    {
        std::fprintf (stderr, "the window has no native title bar (style %#lx)\n",
                      static_cast<unsigned long> (style));
        ++failures;
    }

    RECT client = {};
    GetClientRect (window, &client);
    const LONG width = client.right - client.left;
    const LONG height = client.bottom - client.top;
    if (width != clientWidth || height != clientHeight)
    {
        std::fprintf (stderr, "the client area is %ld x %ld\n", width, height);
        ++failures;
    }

    // What the title bar's close button sends.
    if (PostMessageA (window, WM_SYSCOMMAND, SC_CLOSE, 0) == 0)
    {
        std::fprintf (stderr, "cannot post the close command\n");
        ++failures;
    }

    if (failures == 0)
        std::printf ("\"%s\": native title bar, client area %ld x %ld; asked to close\n", title,
                     width, height);
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc == 2 && std::strcmp (argv[1], "--no-port-library") == 0)
        return removePortLibraryLocation();
    if (argc == 3 && std::strcmp (argv[1], "--port-library") == 0)
        return setPortLibraryLocation (argv[2]);
    if (argc == 4 && std::strcmp (argv[1], "--run") == 0)
        return runWithDebuggerOutput (argv[2], argv[3]);
    if (argc == 1)
        return checkAndCloseMainWindow();

    std::fprintf (stderr,
                  "usage: %s [--no-port-library | --port-library <dll> | --run <program> <log>]\n",
                  argv[0]);
    return 2;
}
