// Profile strings and the shell.

#include "platform/StandIn.h"

#include "platform/src/IniText.h"
#include "platform/src/ObjectTable.h"
#include "platform/src/Text.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace tarvell::platform;
using namespace tarvell::platform::detail;

namespace
{
/** Copies a list of names, each zero-terminated, with one more zero at the end; a list that
    does not fit is cut and ends with two zeros, and the result is then size - 2. */
DWORD copyList (const std::vector<std::string>& names, LPSTR buffer, DWORD size)
{
    // Each name keeps its own zero, so "a" and "bc" make the five bytes a, 0, b, c, 0.
    std::string list;
    for (const auto& name : names)
        list += name + '\0';
    // The extra byte is the closing zero, which the result does not count: the five-byte list
    // above needs a buffer of six and returns 5. An empty list writes a single zero and returns 0.
    if (list.size() + 1 <= size)
    {
        std::memcpy (buffer, list.data(), list.size());
        buffer[list.size()] = 0;
        return static_cast<DWORD> (list.size());
    }
    // With one byte there is no room for two zeros, and size - 2 would wrap round because DWORD is
    // unsigned.
    if (size < 2)
    {
        buffer[0] = 0;
        return 0;
    }
    // Here size - 2 is below the length of the list, so the copy stays inside it. With size 5, the
    // example above keeps three bytes and returns 3.
    std::memcpy (buffer, list.data(), size - 2);
    buffer[size - 2] = 0;
    buffer[size - 1] = 0;
    return size - 2;
}

// Copies as much text as fits before a closing zero and returns the length without that zero. The
// size must be at least 1, since size - 1 would wrap at 0; GetPrivateProfileStringA returns early
// in that case.
DWORD copyText (const std::string& text, LPSTR buffer, DWORD size)
{
    const auto length = std::min<std::size_t> (text.size(), size - 1);
    std::memcpy (buffer, text.data(), length);
    buffer[length] = 0;
    return static_cast<DWORD> (length);
}

struct Shell
{
    std::vector<ShellRequest> requests;
    ShellHandler handler;
};

// The instance is never deleted, so it stays usable while other static objects are destroyed at
// exit. Callers hold lock() while they touch it.
Shell& shell()
{
    static auto* instance = new Shell();
    return *instance;
}

bool isFile (const std::string& path)
{
    struct stat info
    {
    };
    return stat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode);
}

// Stands in for a handler when none is set. ShellExecute reports success with a value above 32,
// hence 42 for an existing regular file; a folder or a missing file gives SE_ERR_FNF.
INT_PTR defaultShellResult (const ShellRequest& request)
{
    // Only a relative file is joined to the directory: "a.txt" in "/tmp" becomes "/tmp/a.txt",
    // while "/b.txt" stays as it is.
    auto path = request.file;
    if (!request.directory.empty() && !path.empty() && path[0] != '/')
        path = request.directory + "/" + path;
    return isFile (path) ? 42 : SE_ERR_FNF;
}
} // namespace

namespace tarvell::platform
{
std::vector<ShellRequest> shellRequests()
{
    std::lock_guard held (lock());
    return shell().requests;
}

void clearShellRequests()
{
    std::lock_guard held (lock());
    shell().requests.clear();
}

ShellHandler setShellHandler (ShellHandler handler)
{
    std::lock_guard held (lock());
    auto previous = std::move (shell().handler);
    shell().handler = std::move (handler);
    return previous;
}
} // namespace tarvell::platform

extern "C"
{
    DWORD WINAPI GetPrivateProfileStringA (LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                           LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName)
    {
        if (lpReturnedString == nullptr || nSize == 0)
            return 0;

        std::string fallback = lpDefault != nullptr ? lpDefault : "";
        // If the text is empty or all blanks, find_last_not_of gives npos, and npos + 1 wraps to
        // 0, so everything is erased.
        fallback.erase (fallback.find_last_not_of (' ') + 1);

        std::ifstream in (lpFileName != nullptr ? lpFileName : "", std::ios::binary);
        if (!in)
        {
            SetLastError (ERROR_FILE_NOT_FOUND);
            if (lpAppName == nullptr || lpKeyName == nullptr)
                return copyList ({}, lpReturnedString, nSize);
            return copyText (fallback, lpReturnedString, nSize);
        }
        std::stringstream bytes;
        bytes << in.rdbuf();
        const IniText ini (textFromFileBytes (bytes.str()));

        // The section is tested before the key, so a null section lists the sections even when a
        // key is given.
        if (lpAppName == nullptr)
            return copyList (ini.sectionNames(), lpReturnedString, nSize);
        if (lpKeyName == nullptr)
            return copyList (ini.keys (lpAppName), lpReturnedString, nSize);
        if (const auto value = ini.value (lpAppName, lpKeyName))
            return copyText (*value, lpReturnedString, nSize);
        SetLastError (ERROR_FILE_NOT_FOUND);
        return copyText (fallback, lpReturnedString, nSize);
    }

    HINSTANCE WINAPI ShellExecuteA (HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                    LPCSTR lpDirectory, INT nShowCmd)
    {
        ShellRequest request;
        request.operation = lpOperation != nullptr ? lpOperation : "";
        request.file = lpFile != nullptr ? lpFile : "";
        request.parameters = lpParameters != nullptr ? lpParameters : "";
        request.directory = lpDirectory != nullptr ? lpDirectory : "";
        request.show = nShowCmd;

        // The handler is copied under the lock, so another thread may replace it during the call.
        // The request is recorded first, so the handler already finds it in shellRequests().
        ShellHandler handler;
        {
            std::lock_guard held (lock());
            shell().requests.push_back (request);
            handler = shell().handler;
        }
        // The handler may create windows or post messages, so it runs without the lock.
        const auto result = handler ? handler (request) : defaultShellResult (request);
        return reinterpret_cast<HINSTANCE> (result);
    }
}
