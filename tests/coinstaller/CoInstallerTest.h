/*
 * Loads the co-installer for each test, calls its exports and reads and writes the registry lists
 * they work on. SetUp keeps the library's handle in module, which exported and run use unless they
 * are given another one. The functions set, get and remove open the list key on each call and
 * expect to find it, so createListKey has to run before them. Contents travel as Value, a registry
 * type with the raw bytes.
 */
#pragma once

// The co-installer loaded as device setup and the command-line runner load it: by path, its
// exports found by name, on a stand-in machine with an empty registry of its own.

#include "../platform/StandInTest.h"

#include "platform/Win32.h"

#include <optional>
#include <ostream>
#include <string>

namespace tarvell::test
{
/** A registry value as the tests compare it. */
struct Value
{
    // Lists are the usual case; get overwrites this with the type it finds.
    DWORD type = REG_MULTI_SZ;
    std::string bytes;

    // The type counts as well: the same bytes stored as REG_SZ are a different value.
    bool operator== (const Value& other) const
    {
        return type == other.type && bytes == other.bytes;
    }
};

// Used by the test framework to print a mismatch. Zeros are written out as \0, since a missing
// closing zero would otherwise not be seen.
inline std::ostream& operator<< (std::ostream& out, const Value& value)
{
    out << "type " << value.type << " \"";
    for (char c : value.bytes)
        out << (c == 0 ? std::string ("\\0") : std::string (1, c));
    return out << '"';
}

// Adds no zeros: the caller supplies the one after each entry and the closing one.
inline Value list (const std::string& entries)
{
    return { REG_MULTI_SZ, entries };
}

class CoInstallerTest : public StandInTest
{
protected:
    using CommandLineEntry = void (CALLBACK*) (HWND, HINSTANCE, LPSTR, int);
    using InstallerEntry = DWORD (CALLBACK*) (DI_FUNCTION, HDEVINFO, PSP_DEVINFO_DATA,
                                              PCOINSTALLER_CONTEXT_DATA);
    using LoadEntry = BOOL (WINAPI*) (HINSTANCE, DWORD, LPVOID);

    void SetUp() override
    {
        StandInTest::SetUp();
        module = LoadLibraryA (TARVELL_COINSTALLER_PATH);
        // A failure here leaves only this function. The SetUp of a derived fixture still goes on,
        // but the test body is not run.
        ASSERT_NE (module, nullptr);
    }

    template <typename Function>
    Function exported (const char* name, HMODULE from = nullptr)
    {
        auto* address = GetProcAddress (from != nullptr ? from : module, name);
        // ASSERT cannot be used in a function that returns a value, so a missing export is
        // reported here and the caller gets null, which it has to check before calling.
        EXPECT_NE (address, nullptr) << name;
        return reinterpret_cast<Function> (reinterpret_cast<void*> (address));
    }

    /** Calls "ClassCoInstaller_<call>" as the command-line runner does. */
    void run (const std::string& call, const std::string& commandLine, HMODULE from = nullptr)
    {
        std::string text = commandLine; // the runner hands over a writable copy
        auto entry = exported<CommandLineEntry> (("ClassCoInstaller_" + call).c_str(), from);
        ASSERT_NE (entry, nullptr);
        entry (nullptr, nullptr, text.data(), SW_SHOWNORMAL);
    }

    static constexpr const char* listKey = "SYSTEM\\CurrentControlSet\\Control\\CoDeviceInstallers";

    void createListKey()
    {
        HKEY key = nullptr;
        ASSERT_EQ (RegCreateKeyExA (HKEY_LOCAL_MACHINE, listKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr),
                   ERROR_SUCCESS);
        RegCloseKey (key);
    }

    void set (const std::string& name, const Value& value)
    {
        HKEY key = nullptr;
        ASSERT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE, listKey, 0, KEY_SET_VALUE, &key),
                   ERROR_SUCCESS);
        // The bytes are stored exactly as given, so a test decides itself which zeros a value has.
        EXPECT_EQ (RegSetValueExA (key, name.c_str(), 0, value.type,
                                   reinterpret_cast<const BYTE*> (value.bytes.data()),
                                   static_cast<DWORD> (value.bytes.size())),
                   ERROR_SUCCESS);
        RegCloseKey (key);
    }

    void remove (const std::string& name)
    {
        HKEY key = nullptr;
        ASSERT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE, listKey, 0, KEY_SET_VALUE, &key),
                   ERROR_SUCCESS);
        // The result is not checked, because a test may clean up a value that the library has
        // already deleted.
        RegDeleteValueA (key, name.c_str());
        RegCloseKey (key);
    }

    // Returns nothing when the value does not exist; any other error fails the test.
    std::optional<Value> get (const std::string& name)
    {
        HKEY key = nullptr;
        EXPECT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE, listKey, 0, KEY_QUERY_VALUE, &key),
                   ERROR_SUCCESS);
        Value value;
        DWORD size = 0;
        // The first query has no buffer and asks for type and size alone; the second one reads
        // into a buffer of that size.
        const LONG sized =
            RegQueryValueExA (key, name.c_str(), nullptr, &value.type, nullptr, &size);
        std::optional<Value> result;

        if (sized == ERROR_SUCCESS)
        {
            value.bytes.assign (size, '\0');
            EXPECT_EQ (RegQueryValueExA (key, name.c_str(), nullptr, &value.type,
                                         reinterpret_cast<BYTE*> (value.bytes.data()), &size),
                       ERROR_SUCCESS);
            value.bytes.resize (size);
            result = value;
        }
        else
        {
            EXPECT_EQ (sized, ERROR_FILE_NOT_FOUND);
        }

        RegCloseKey (key);
        return result;
    }

    HMODULE module = nullptr;
};
} // namespace tarvell::test
