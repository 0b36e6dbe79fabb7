/*
 * Starts the librarian program when no window with its title exists, and posts commands to a
 * separate command window found by class and title. sendToLibrarian and showLibrarian both launch
 * first and post afterwards; only the former waits in between. No window handle is kept: each post
 * looks the window up again, so a librarian that was closed meanwhile makes the post return false.
 */
#include "device/LibrarianLink.h"

#include "device/MachineRegistry.h"
#include "platform/Win32.h"

#include <algorithm>
#include <string>
#include <utility>

namespace quorlan
{
namespace
{
constexpr const char* librarianWindowTitle = "Tarvell Librarian";
constexpr const char* librarianProgram = "PatchVault.exe";
constexpr const char* librarianKeyPath = "Software\\Quorlan\\Tarvell";
constexpr const char* librarianFolderValue = "InstallDir";
constexpr std::size_t librarianFolderMaxBytes = 256;
constexpr const char* commandWindowClass = "BigPlover";
constexpr const char* commandWindowTitle = "PloverWindow";

HWND findCommandWindow()
{
    return FindWindowExA (nullptr, nullptr, commandWindowClass, commandWindowTitle);
}

void pauseFor (const LibrarianPause& pause, int milliseconds)
{
    if (pause)
        pause (milliseconds);
    else
        Sleep (static_cast<DWORD> (milliseconds));
}

/** The librarian's program by its absolute path. A bare file name would be looked up along the
    shell's search path, which can start another program of that name, so a folder that is
    missing or not absolute gives nothing. */
std::optional<std::pair<std::string, std::string>> librarianProgramAndFolder()
{
    auto folder = readMachineString (librarianKeyPath, librarianFolderValue, RegistryView::wow32,
                                     librarianFolderMaxBytes);
    if (!folder || !isAbsoluteWindowsPath (*folder))
        return std::nullopt;

    auto program = *folder;
    // The absolute-path check demands at least three characters, so back() has one to read. A
    // folder such as "C:\" keeps its single separator.
    if (program.back() != '\\' && program.back() != '/')
        program += '\\';
    program += librarianProgram;
    return std::make_pair (std::move (program), std::move (*folder));
}
} // namespace

int launchLibrarian()
{
    if (FindWindowA (nullptr, librarianWindowTitle) != nullptr)
        return 0;

    const auto start = librarianProgramAndFolder();
    if (!start)
        return -1;

    const auto result = ShellExecuteA (nullptr, "open", start->first.c_str(), nullptr,
                                       start->second.c_str(), SW_SHOWNORMAL);
    // The shell's old contract: a value above 32 means the program was started.
    return reinterpret_cast<INT_PTR> (result) > 32 ? 1 : -1;
}

void sendToLibrarian (const LibrarianPause& pause)
{
    // Only a fresh start waits. The handle found is dropped, because postToLibrarian searches
    // again and gives up by itself when there is no window.
    if (launchLibrarian() > 0)
        waitForLibrarianWindow (librarianWindowLooks, librarianWindowLookIntervalMs, pause);

    postToLibrarian (librarianSendPatchCode);
}

void showLibrarian()
{
    launchLibrarian();
    postToLibrarian (librarianShowCode);
}

bool postToLibrarian (std::uint32_t code)
{
    const auto window = findCommandWindow();
    if (window == nullptr)
        return false;

    // Posting only queues the message: true does not mean that the librarian has acted on it.
    return PostMessageA (window, librarianCommandMessage, static_cast<WPARAM> (code), 0) != FALSE;
}

void* waitForLibrarianWindow (int count, int milliseconds, const LibrarianPause& pause)
{
    for (int look = 0; look < count; ++look)
    {
        if (const auto window = findCommandWindow())
            return window;
        // A negative interval would turn into a huge DWORD in Sleep (-1 is INFINITE), so it is
        // raised to 0.
        pauseFor (pause, std::max (milliseconds, 0));
    }
    return nullptr;
}
} // namespace quorlan
