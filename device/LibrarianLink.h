#pragma once

#include <cstdint>
#include <functional>

/*  The link to the Tarvell Librarian, a separate program: it is started when its window is not
    found, and commands reach it as a window message to its command window. Message thread only;
    sending to a librarian that was only just started blocks the thread for up to about 4 s while
    its command window appears.
*/

namespace quorlan
{
/** The four characters' byte codes, the first in the most significant byte. */
constexpr std::uint32_t fourCharacterCode (const char (&code)[5])
{
    return (std::uint32_t (std::uint8_t (code[0])) << 24)
           | (std::uint32_t (std::uint8_t (code[1])) << 16)
           | (std::uint32_t (std::uint8_t (code[2])) << 8) | std::uint32_t (std::uint8_t (code[3]));
}

/** The window message that carries a command (as wParam; lParam is 0). */
constexpr unsigned int librarianCommandMessage = 19313;
/** Take the patch that is in the synthesizer now. */
constexpr std::uint32_t librarianSendPatchCode = fourCharacterCode ("KpGr");
/** Come to the front. */
constexpr std::uint32_t librarianShowCode = fourCharacterCode ("KpSh");

/** How often, and how far apart, a freshly started librarian is looked for. */
constexpr int librarianWindowLooks = 40;
constexpr int librarianWindowLookIntervalMs = 100;

/** Waits between two looks for the command window; empty means the system's own sleep. Tests
    pass one that returns at once. */
using LibrarianPause = std::function<void (int milliseconds)>;

/** 0 when the librarian's window exists; otherwise starts the librarian from the folder in the
    registry and returns 1 when it started, -1 when it did not or the folder is unusable. */
int launchLibrarian();

/** Starts the librarian when needed, waits for its command window when it has just been
    started, and asks it to take the current patch. Does nothing more when the start failed or
    the window never came. */
void sendToLibrarian (const LibrarianPause& pause = {});

/** Starts the librarian when needed (without waiting) and asks a running one to come to the
    front; a librarian that was only just started comes up by being started. */
void showLibrarian();

/** Posts `code` to the command window; false when there is no such window or the post failed. */
bool postToLibrarian (std::uint32_t code);

/** Looks for the command window up to `count` times, pausing `milliseconds` after each look
    that finds nothing; the window's handle (an HWND), or null when it never came. */
void* waitForLibrarianWindow (int count, int milliseconds, const LibrarianPause& pause = {});
} // namespace quorlan
