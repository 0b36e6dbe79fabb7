// The Windows side of the editor's on-screen check under wine (editor-window.sh):
//
//   windows_editor_window --no-port-library   before the editor starts: makes sure the registry
//                                             names no KS-MIDI port library, so that the editor
//                                             finds no synthesizer and runs on its empty
//                                             connection
//   windows_editor_window                     while it runs: finds its main window, checks the
//                                             title, the native title bar and the client size,
//                                             then closes it as its close button does
#include "platform/Win32.h"

#include <cstdio>
#include <cstring>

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
    if (argc == 1)
        return checkAndCloseMainWindow();

    std::fprintf (stderr, "usage: %s [--no-port-library]\n", argv[0]);
    return 2;
}
