// The co-installer as Windows meets it: its version resource read through the system's version
// API, its exports found by name, and registration run by the system's command-line runner for
// library entry points (rundll32) against the system's registry.

#include "WineHost.h"

#include "platform/Win32.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace
{
const std::string libraryPath = tarvell::test::windowsPathOf (TARVELL_COINSTALLER_PATH);
constexpr const char* listKey = "SYSTEM\\CurrentControlSet\\Control\\CoDeviceInstallers";

// Reads the whole version resource into a buffer: the first call gives its size, the second fills
// it. An empty result means that one of the calls failed. The pointers that VerQueryValueA hands
// out point into this buffer, so it has to outlive them.
std::vector<char> versionResource()
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA (libraryPath.c_str(), &ignored);
    std::vector<char> data (size);
    if (size == 0 || !GetFileVersionInfoA (libraryPath.c_str(), 0, size, data.data()))
        data.clear();
    return data;
}

// Looks up one named string in two steps: the translation table gives the language and code page,
// and these form the path of the string block. Language 0x0409 with code page 0x04b0 would give
// \StringFileInfo\040904b0\FileVersion. Only the first translation is read, and a missing table or
// string gives nullopt.
std::optional<std::string> versionText (std::vector<char>& resource, const std::string& name)
{
    struct Translation
    {
        WORD language;
        WORD codePage;
    };
    Translation* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueA (resource.data(), "\\VarFileInfo\\Translation",
                         reinterpret_cast<void**> (&translation), &length)
        || length < sizeof (Translation))
        return std::nullopt;

    char path[128] = {};
    std::snprintf (path, sizeof (path), "\\StringFileInfo\\%04x%04x\\%s", translation->language,
                   translation->codePage, name.c_str());
    char* text = nullptr;
    if (!VerQueryValueA (resource.data(), path, reinterpret_cast<void**> (&text), &length))
        return std::nullopt;
    return std::string (text);
}

/** Runs "rundll32 <library>,ClassCoInstaller_<call> <commandLine>" with the 64-bit runner and
    waits for it. */
void runRegistration (const std::string& call, const std::string& commandLine)
{
    char system[MAX_PATH] = {};
    ASSERT_NE (GetSystemDirectoryA (system, MAX_PATH), 0u);
    // The quotes keep paths with spaces whole. rundll32 takes the text before the comma as the
    // library, the name after it as the entry point and the rest as that function's command line.
    std::string line = "\""s + system + "\\rundll32.exe\" \"" + libraryPath + "\",ClassCoInstaller_"
                       + call + " " + commandLine;

    STARTUPINFOA startup = {};
    startup.cb = sizeof (startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE (CreateProcessA (nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &process))
        << line;
    EXPECT_EQ (WaitForSingleObject (process.hProcess, 120000), WAIT_OBJECT_0) << line;
    // Starts as a failure, so that an exit code that could not be read is not taken for success.
    DWORD status = 1;
    GetExitCodeProcess (process.hProcess, &status);
    EXPECT_EQ (status, 0u) << line;
    CloseHandle (process.hThread);
    CloseHandle (process.hProcess);
}

struct Value
{
    DWORD type = REG_MULTI_SZ;
    std::string bytes;

    // The raw bytes are compared, closing zeros included, so a list with a wrong terminator counts
    // as different.
    bool operator== (const Value& other) const
    {
        return type == other.type && bytes == other.bytes;
    }
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. Zero bytes
// show as \0, which makes the borders between entries visible.
void PrintTo (const Value& value, std::ostream* out)
{
    *out << "type " << value.type << " \"";
    for (char c : value.bytes)
        *out << (c == 0 ? "\\0"s : std::string (1, c));
    *out << '"';
}

// Builds a REG_MULTI_SZ value from entries that each end in their own zero; the extra zero closes
// the list. "a.dll,A\0" becomes "a.dll,A\0\0".
Value list (const std::string& entries)
{
    return { REG_MULTI_SZ, entries + '\0' };
}

class CoInstallerRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Opens the key, or creates it where the registry lacks it, so the tests need no prepared
        // class list.
        ASSERT_EQ (RegCreateKeyExA (HKEY_LOCAL_MACHINE, listKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr),
                   ERROR_SUCCESS);
    }

    void TearDown() override { RegCloseKey (key); }

    void set (const std::string& name, const std::optional<Value>& value)
    {
        // The old value goes first, so an empty optional leaves the name absent. The result is
        // ignored because there may be nothing to delete.
        RegDeleteValueA (key, name.c_str());
        if (value)
        {
            ASSERT_EQ (RegSetValueExA (key, name.c_str(), 0, value->type,
                                       reinterpret_cast<const BYTE*> (value->bytes.data()),
                                       static_cast<DWORD> (value->bytes.size())),
                       ERROR_SUCCESS);
        }
    }

    // Asks for the size first and then for the data. Nullopt stands for a value that cannot be
    // queried, such as one that is absent.
    std::optional<Value> get (const std::string& name)
    {
        Value value;
        DWORD size = 0;
        if (RegQueryValueExA (key, name.c_str(), nullptr, &value.type, nullptr, &size)
            != ERROR_SUCCESS)
            return std::nullopt;
        value.bytes.assign (size, '\0');
        EXPECT_EQ (RegQueryValueExA (key, name.c_str(), nullptr, &value.type,
                                     reinterpret_cast<BYTE*> (value.bytes.data()), &size),
                   ERROR_SUCCESS);
        value.bytes.resize (size);
        return value;
    }

    HKEY key = nullptr;
};
} // namespace

TEST (CoInstallerFile, CarriesItsVersionResource)
{
    auto resource = versionResource();
    ASSERT_FALSE (resource.empty()) << libraryPath;

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE (
        VerQueryValueA (resource.data(), "\\", reinterpret_cast<void**> (&fixed), &length));
    ASSERT_GE (length, sizeof (VS_FIXEDFILEINFO));
    EXPECT_EQ (fixed->dwSignature, 0xfeef04bdu);
    // High word major, low word minor: 2.28 is 0x0002001c. The next field holds 1.3 in the same
    // way, and the product version ends in 1.0.
    EXPECT_EQ (fixed->dwFileVersionMS, (2u << 16) | 28u);
    EXPECT_EQ (fixed->dwFileVersionLS, (1u << 16) | 3u);
    EXPECT_EQ (fixed->dwProductVersionMS, (2u << 16) | 28u);
    EXPECT_EQ (fixed->dwProductVersionLS, (1u << 16) | 0u);
    EXPECT_EQ (fixed->dwFileType, static_cast<DWORD> (VFT_DLL));

    const std::pair<const char*, const char*> texts[] = {
        { "FileDescription", "Quorlan USB Midi Driver Co-Installer" },
        { "FileVersion", "2.28.1.3" },
        { "ProductVersion", "2.28.1" },
        { "OriginalFilename", "QuorlanUsbMidiCoinstaller.dll" },
    };
    for (const auto& [name, text] : texts)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (versionText (resource, name), std::optional<std::string> (text));
    }
}

TEST (CoInstallerFile, ExportsItsEntryPointsByName)
{
    const HMODULE library = LoadLibraryA (libraryPath.c_str());
    ASSERT_NE (library, nullptr) << libraryPath;

    for (const char* name : { "ClassCoInstaller_Entry", "ClassCoInstaller_Register",
                              "ClassCoInstaller_Unregister", "ClassCoInstaller_UnregisterOld" })
        EXPECT_NE (GetProcAddress (library, name), nullptr) << name;

    FreeLibrary (library);
}

TEST_F (CoInstallerRegistry, ChangesTheClassListAsEachCommandLineAsks)
{
    const std::string guid = "{6c9e2d51-3f0a-4b7e-9d28-a41c5e7b0f63}";
    const std::string own = "QuorlanUsbMidiCoinstaller.dll,ClassCoInstaller_Entry"s + '\0';
    const std::string older = "qlnusbaudio_coinst.dll,ClassCoInstaller_Entry"s + '\0';
    const std::string a = "a.dll,A"s + '\0';
    const std::string b = "b.dll,B"s + '\0';

    struct Case
    {
        const char* what;
        // Nullopt here and in after means that the registry value does not exist, which is not the
        // same as an empty list.
        std::optional<Value> before;
        const char* call;
        std::string commandLine;
        std::optional<Value> after;
    };
    // guid.substr (1) drops the opening brace, and that case expects the list untouched. Removing
    // the sole entry expects the value itself to go, not an empty list to stay.
    const Case cases[] = {
        { "register without a value", {}, "Register", guid, list (own) },
        { "register when listed already", list (a + own), "Register", guid, list (a + own) },
        { "register after others", list (a + b), "Register", guid, list (a + b + own) },
        { "register with text after the brace", {}, "Register", guid + " x", list (own) },
        { "register for no class identifier", list (a), "Register", guid.substr (1), list (a) },
        { "unregister the last entry", list (own), "Unregister", guid, {} },
        { "unregister among others", list (a + own + b), "Unregister", guid, list (a + b) },
        { "unregister without a value", {}, "Unregister", guid, {} },
        { "unregister the older file", list (a + older + own), "UnregisterOld", guid,
          list (a + own) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The command line doubles as the value's name, so the case with text after the brace is
        // read back under the guid followed by " x".
        set (c.commandLine, c.before);
        runRegistration (c.call, c.commandLine);
        EXPECT_EQ (get (c.commandLine), c.after);
        set (c.commandLine, std::nullopt);
    }
}
