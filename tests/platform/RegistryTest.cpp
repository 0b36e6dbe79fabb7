/*
 * Checks the registry calls against a store kept as a text file, whose name is read from the
 * TARVELL_REGISTRY environment variable. Data goes round in two directions: some tests set values
 * through the API, reload the store and read them back, others write the file by hand, reload and
 * read the result. The fixture's store file, the variable and the loaded registry are shared
 * state, so a change to the file or the variable has to be followed by platform::reloadRegistry
 * before it can be seen. Tests that point the variable elsewhere set it back and reload before
 * they end.
 */
#include "StandInTest.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/stat.h>

using namespace tarvell;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace
{
using Bytes = std::vector<BYTE>;

class Registry : public test::StandInTest
{
protected:
    // Opens the key or makes it if it is absent; the two cases look alike to the caller because
    // the disposition is not asked for. A failure is recorded without ending the test. The caller
    // owns the returned handle and has to close it.
    HKEY create (const char* path, REGSAM access = KEY_ALL_ACCESS, DWORD options = 0)
    {
        HKEY key = nullptr;
        EXPECT_EQ (RegCreateKeyExA (HKEY_LOCAL_MACHINE, path, 0, nullptr, options, access, nullptr,
                                    &key, nullptr),
                   ERROR_SUCCESS);
        return key;
    }

    // Replaces the whole store, then makes the registry read it, so nothing set earlier through
    // the API survives this call.
    void writeStore (const std::string& text)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reload below reads it.
        std::ofstream (storeFile, std::ios::binary) << text;
        platform::reloadRegistry();
    }

    // Returns the file as it stands on disk, without a reload. A file that cannot be opened gives
    // an empty string, so a check that some text is absent needs a second check that other text is
    // present.
    std::string readStore()
    {
        std::ifstream in (storeFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /** The value's type and bytes, read with a size query first, as system code does. */
    static std::pair<DWORD, Bytes> read (HKEY key, const char* name)
    {
        DWORD type = 0, size = 0;
        EXPECT_EQ (RegQueryValueExA (key, name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        Bytes data (size);
        // The size from the query is exactly the capacity of the buffer here, so this call would
        // fail if the two calls disagreed by a byte.
        EXPECT_EQ (RegQueryValueExA (key, name, nullptr, nullptr, data.data(), &size),
                   ERROR_SUCCESS);
        return { type, data };
    }
};

// Goes by the string's length, so zero bytes inside the text are kept. No terminator is added;
// callers append one where the stored value should have it.
Bytes bytesOf (const std::string& text)
{
    return Bytes (text.begin(), text.end());
}
} // namespace

// The values are awkward to keep as text: strings with and without a terminator, quotes and
// backslashes, a dword of two bytes, control and high bytes, and a value with an empty name. The
// bytes 1e 00 00 80 are the dword 0x8000001e, lowest byte first.
TEST_F (Registry, KeepsEveryValueTypeByteForByteAcrossAReloadOfTheStore)
{
    const struct
    {
        const char* name;
        DWORD type;
        Bytes data;
    } cases[] = {
        { "Location", REG_SZ, bytesOf (std::string ("/opt/lib/libhidi.so") + '\0') },
        { "", REG_SZ, bytesOf (std::string ("default \"quoted\" \\ value") + '\0') },
        { "Entries", REG_MULTI_SZ, bytesOf (std::string ("a.dll,Entry\0b.dll,Entry\0\0", 26)) },
        { "Empty list", REG_MULTI_SZ, Bytes{ 0 } },
        { "Count", REG_DWORD, Bytes{ 0x1e, 0, 0, 0x80 } },
        { "No terminator", REG_SZ, bytesOf ("abc") },
        { "Short dword", REG_DWORD, Bytes{ 1, 2 } },
        { "Binary", REG_BINARY, Bytes{ 0, 0xff, '\n', '"' } },
        { "Control bytes", REG_SZ, Bytes{ 'a', '\t', 0x7f, 0xc3, 0xa9, 0 } },
    };

    HKEY key = create ("Software\\Quorlan\\Hidi");
    for (const auto& c : cases)
        ASSERT_EQ (RegSetValueExA (key, c.name, 0, c.type, c.data.data(),
                                   static_cast<DWORD> (c.data.size())),
                   ERROR_SUCCESS);
    RegCloseKey (key);

    // Drops what is held in memory, so the values read below can come from the file alone.
    platform::reloadRegistry();
    ASSERT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE, "Software\\Quorlan\\Hidi", 0, KEY_READ, &key),
               ERROR_SUCCESS);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto [type, data] = read (key, c.name);
        EXPECT_EQ (type, c.type);
        // Compares the length as well as the bytes, so a terminator added to "abc" or a short
        // dword filled up to four bytes would fail.
        EXPECT_THAT (data, ElementsAreArray (c.data));
    }
    RegCloseKey (key);
}

TEST_F (Registry, AnswersSizeQueriesAndShortBuffersAsWindowsDoes)
{
    HKEY key = create ("Software\\Quorlan\\Tarvell");
    const std::string folder = "C:\\Program Files\\Tarvell";
    // The size counts the terminator: the path has 24 characters, so 25 bytes are stored, and 25
    // is the size expected from the queries below.
    RegSetValueExA (key, "InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*> (folder.c_str()),
                    static_cast<DWORD> (folder.size() + 1));

    DWORD type = 0, size = 0;
    EXPECT_EQ (RegQueryValueExA (key, "InstallDir", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ (size, folder.size() + 1);
    EXPECT_EQ (type, REG_SZ);

    // Seven letters and a terminator fill the eight bytes, so a partial copy of the path would
    // show in the comparison below.
    char shortBuffer[8] = "xxxxxxx";
    size = sizeof (shortBuffer);
    EXPECT_EQ (RegQueryValueExA (key, "InstallDir", nullptr, nullptr,
                                 reinterpret_cast<BYTE*> (shortBuffer), &size),
               ERROR_MORE_DATA);
    EXPECT_EQ (size, folder.size() + 1) << "the size needed";
    EXPECT_STREQ (shortBuffer, "xxxxxxx") << "nothing is written into a short buffer";

    char buffer[256]{};
    // The size is both input and output. It still holds 25 from the failed call and has to be set
    // to the real capacity again.
    size = sizeof (buffer);
    EXPECT_EQ (RegQueryValueExA (key, "installdir", nullptr, nullptr,
                                 reinterpret_cast<BYTE*> (buffer), &size),
               ERROR_SUCCESS)
        << "value names compare without case";
    EXPECT_EQ (folder, buffer);

    EXPECT_EQ (RegQueryValueExA (key, "Missing", nullptr, nullptr, nullptr, &size),
               ERROR_FILE_NOT_FOUND);
    // A buffer without a size is refused, since its capacity would be unknown.
    EXPECT_EQ (RegQueryValueExA (key, "InstallDir", nullptr, nullptr,
                                 reinterpret_cast<BYTE*> (buffer), nullptr),
               ERROR_INVALID_PARAMETER);
    EXPECT_EQ (RegDeleteValueA (key, "Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ (RegDeleteValueA (key, "INSTALLDIR"), ERROR_SUCCESS);
    // Confirms that the deletion in capitals removed the value that was stored in mixed case.
    EXPECT_EQ (RegQueryValueExA (key, "InstallDir", nullptr, nullptr, nullptr, &size),
               ERROR_FILE_NOT_FOUND);
    RegCloseKey (key);
}

TEST_F (Registry, RefusesMissingKeysMissingRightsAndClosedHandles)
{
    HKEY key = nullptr;
    EXPECT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE, "Software\\Quorlan\\Hidi", 0, KEY_READ, &key),
               ERROR_FILE_NOT_FOUND);
    // A failed open leaves the handle null, so a caller that tests the handle sees no key.
    EXPECT_EQ (key, nullptr);

    RegCloseKey (create ("SYSTEM\\CurrentControlSet\\Control\\CoDeviceInstallers"));
    ASSERT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE,
                              "system\\currentcontrolset\\control\\codeviceinstallers", 0, KEY_READ,
                              &key),
               ERROR_SUCCESS)
        << "key names compare without case";
    // Four bytes that make a well-formed dword, so the refusal below can be due only to the
    // handle, which was opened for reading.
    const BYTE data[] = { 1, 0, 0, 0 };
    EXPECT_EQ (RegSetValueExA (key, "x", 0, REG_DWORD, data, 4), ERROR_ACCESS_DENIED);
    // The value does not exist either, yet the answer is about access: the right is checked before
    // the name is looked up.
    EXPECT_EQ (RegDeleteValueA (key, "x"), ERROR_ACCESS_DENIED);

    // Asking for full access to the child does not help, because the parent handle was opened with
    // KEY_READ.
    HKEY child = nullptr;
    EXPECT_EQ (
        RegCreateKeyExA (key, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
        ERROR_ACCESS_DENIED)
        << "creating a sub-key needs that right on the parent";
    EXPECT_EQ (RegCloseKey (key), ERROR_SUCCESS);

    DWORD size = 0;
    EXPECT_EQ (RegQueryValueExA (key, "x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ (RegCloseKey (key), ERROR_INVALID_HANDLE);
    // Exactly one fault is expected: the second close is recorded, while the query through the
    // closed handle just returns its error.
    EXPECT_THAT (platform::takeHandleFaults(), ::testing::ElementsAre (HasSubstr ("registry key")));
}

TEST_F (Registry, TheThirtyTwoBitViewSeesTheWow6432NodeOfSoftwareOnly)
{
    HKEY key = create ("SOFTWARE\\Wow6432Node\\Quorlan\\Tarvell");
    const char folder[] = "/opt/librarian";
    RegSetValueExA (key, "InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*> (folder),
                    sizeof (folder));
    RegCloseKey (key);

    EXPECT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE, "Software\\Quorlan\\Tarvell", 0, KEY_READ, &key),
               ERROR_FILE_NOT_FOUND)
        << "the 64-bit view does not see it";
    // With the 32-bit flag, Software\Quorlan\Tarvell leads to
    // Software\Wow6432Node\Quorlan\Tarvell, the key made above under its full path.
    ASSERT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE, "Software\\Quorlan\\Tarvell", 0,
                              KEY_READ | KEY_WOW64_32KEY, &key),
               ERROR_SUCCESS);
    const auto [type, data] = read (key, "InstallDir");
    // The string is built up to the first zero, which is present because the value was stored with
    // sizeof, terminator included.
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (data.data())), folder);
    RegCloseKey (key);

    // Outside HKEY_LOCAL_MACHINE\Software the views are the same key.
    RegCloseKey (create ("SYSTEM\\Setup"));
    ASSERT_EQ (
        RegOpenKeyExA (HKEY_LOCAL_MACHINE, "SYSTEM\\Setup", 0, KEY_READ | KEY_WOW64_32KEY, &key),
        ERROR_SUCCESS);
    RegCloseKey (key);
}

// A malformed value line costs just that value, but a malformed heading also costs the values
// after it, up to the next good heading. Otherwise "Lost" would end up in the key that was open
// before.
TEST_F (Registry, ReadsAHandWrittenStoreAndSkipsOnlyItsMalformedLines)
{
    // Among the bad lines, the dword has nine hex digits where eight fit, and 0g is not a hex
    // byte. Line ends are mixed, the last line has none, and the short root name hklm leads back
    // to the key that was begun under the long name.
    writeStore ("; written by hand\r\n"
                "\"Orphan\"=sz:\"no key yet\"\n"
                "[HKEY_LOCAL_MACHINE\\Software\\Quorlan\\Hidi]\n"
                "\"Location\"=sz:\"/opt/libQuorlanUsbHidi64.so\"\n"
                "\"Unterminated\"=sz:\"abc\n"
                "\"BadDword\"=dword:123456789\n"
                "\"BadHex\"=hex(3):0g\n"
                "\"TrailingComma\"=multi_sz:\"a\",\n"
                "\"NoEquals\" sz:\"x\"\n"
                "Unquoted=sz:\"x\"\n"
                "\"Level\"=dword:2a\n"
                "[HKLM\\Software\\Broken\n"
                "[NOT_A_ROOT\\Key]\n"
                "\"Lost\"=sz:\"value after a bad key\"\n"
                "[hklm\\Software\\Quorlan\\Hidi]\n"
                "\"List\"=multi_sz:\"x\",\"y\"\n"
                "\"Escapes\"=sz:\"\\x41\\\\\\\"\"");

    HKEY key = nullptr;
    ASSERT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE, "Software\\Quorlan\\Hidi", 0, KEY_READ, &key),
               ERROR_SUCCESS);
    EXPECT_EQ (read (key, "Location").second,
               bytesOf (std::string ("/opt/libQuorlanUsbHidi64.so") + '\0'));
    // The number in the file is hexadecimal: 2a becomes 42, stored lowest byte first.
    EXPECT_EQ (read (key, "Level").second, (Bytes{ 0x2a, 0, 0, 0 }));
    // The length of 5 is given because a plain literal would stop at its first zero: two entries
    // of one letter and a zero each, then the zero that ends the list.
    EXPECT_EQ (read (key, "List").second, bytesOf (std::string ("x\0y\0\0", 5)));
    // In the file the text is \x41, then an escaped backslash and an escaped quote, which gives
    // the three characters A, backslash and quote.
    EXPECT_EQ (read (key, "Escapes").second, bytesOf (std::string ("A\\\"") + '\0'));
    DWORD size = 0;
    for (const char* skipped : { "Unterminated", "BadDword", "BadHex", "TrailingComma", "NoEquals",
                                 "Unquoted", "Lost", "Orphan" })
        EXPECT_EQ (RegQueryValueExA (key, skipped, nullptr, nullptr, nullptr, &size),
                   ERROR_FILE_NOT_FOUND)
            << skipped;
    RegCloseKey (key);
}

// Both keys get the same value, so the volatile option is the one difference in how they are
// treated.
TEST_F (Registry, KeepsVolatileKeysOutOfTheStoreFile)
{
    HKEY kept = create ("Software\\Kept");
    HKEY passing = create ("Software\\Passing", KEY_ALL_ACCESS, REG_OPTION_VOLATILE);
    const BYTE one[] = { 1, 0, 0, 0 };
    RegSetValueExA (kept, "Value", 0, REG_DWORD, one, 4);
    RegSetValueExA (passing, "Value", 0, REG_DWORD, one, 4);
    RegCloseKey (kept);
    RegCloseKey (passing);

    // No call here asks for a save, so the file must have been written by the registry calls
    // themselves. Finding this key also shows that the file is not empty, which gives the check
    // for the absent one its meaning.
    EXPECT_THAT (readStore(), HasSubstr ("[HKEY_LOCAL_MACHINE\\Software\\Kept]"));
    EXPECT_THAT (readStore(), ::testing::Not (HasSubstr ("Passing")));
}

TEST_F (Registry, LivesInMemoryWhenNoStoreIsNamed)
{
    // The variable has to be gone before the reload, which looks for the store's name again.
    unsetenv ("TARVELL_REGISTRY");
    platform::reloadRegistry();
    EXPECT_EQ (platform::registryFile(), "");
    HKEY key = create ("Software\\InMemory");
    RegCloseKey (key);
    EXPECT_FALSE (std::filesystem::exists (storeFile));

    setenv ("TARVELL_REGISTRY", storeFile.c_str(), 1);
    platform::reloadRegistry();
    // The key was never written anywhere, so going back to the file loses it. The open fails and
    // leaves no handle to close.
    EXPECT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE, "Software\\InMemory", 0, KEY_READ, &key),
               ERROR_FILE_NOT_FOUND);
}

TEST_F (Registry, ReadsEightMegabytesOfValuesInOneKey)
{
    // Too slow to wait for while every line searched the key's values read so far; the time
    // itself is measured by bench_registry.
    std::string text = "[HKEY_LOCAL_MACHINE\\Software\\Big]\n";
    // Numbers the values. Each line takes 74 characters plus its digits, so reaching 8 MB takes
    // about 106,000 values in the one key.
    int count = 0;
    while (text.size() < (8u << 20))
        text += "\"Value" + std::to_string (count++) + "\"=sz:\"" + std::string (60, 'x') + "\"\n";
    // A name seen again replaces the value in its place, whatever its letter case.
    text += "\"VALUE0\"=dword:00000001\n";
    writeStore (text);

    HKEY key = nullptr;
    ASSERT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE, "Software\\Big", 0, KEY_READ, &key),
               ERROR_SUCCESS);
    // The later line changes the type as well as the data, from a string of 60 letters to a dword.
    EXPECT_EQ (read (key, "Value0"), (std::pair<DWORD, Bytes> (REG_DWORD, Bytes{ 1, 0, 0, 0 })));
    // The counter was raised after each use, so the last name written carries count - 1, and the
    // name with count itself must be missing.
    const auto last = "Value" + std::to_string (count - 1);
    EXPECT_EQ (read (key, last.c_str()).second, bytesOf (std::string (60, 'x') + '\0'));
    const auto beyond = "Value" + std::to_string (count);
    DWORD size = 0;
    EXPECT_EQ (RegQueryValueExA (key, beyond.c_str(), nullptr, nullptr, nullptr, &size),
               ERROR_FILE_NOT_FOUND);
    RegCloseKey (key);
}

// Each bad store has to be turned down before it is read: /dev/zero has no end, and an ordinary
// open of a pipe without a writer would block the test for good.
TEST_F (Registry, StartsEmptyWithOneMessageFromAStoreTooLargeOrNotAFileAndNeverWritesOverIt)
{
    const auto large = (folder / "large.reg").string();
    {
        std::ofstream out (large, std::ios::binary);
        out << "[HKEY_LOCAL_MACHINE\\Software\\Large]\n\"Kept\"=dword:00000001\n";
    }
    // The file keeps its readable heading and grows with zeros to 50 MB. If its beginning were
    // read, the key Software\Large would be found below.
    std::filesystem::resize_file (large, 50u << 20);
    const auto justTooLarge = (folder / "just-too-large.reg").string();
    std::ofstream (justTooLarge, std::ios::binary) << "[HKEY_LOCAL_MACHINE\\Software\\Large]\n";
    // One byte above 16 MB, to pin down the limit itself.
    std::filesystem::resize_file (justTooLarge, (16u << 20) + 1);
    const auto pipe = (folder / "pipe.reg").string();
    ASSERT_EQ (mkfifo (pipe.c_str(), 0600), 0);

    struct Case
    {
        std::string file;
        const char* reason;
    };
    const Case cases[] = {
        { "/dev/zero", "not a regular file" },     { large, "larger than 16 MB" },
        { justTooLarge, "larger than 16 MB" },     { pipe, "not a regular file" },
        { folder.string(), "not a regular file" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        // Only regular files have a size to compare. The device, the pipe and the directory get 0,
        // which skips the comparison at the end.
        const auto sizeBefore =
            std::filesystem::is_regular_file (c.file) ? std::filesystem::file_size (c.file) : 0;
        setenv ("TARVELL_REGISTRY", c.file.c_str(), 1);
        ::testing::internal::CaptureStderr();
        platform::reloadRegistry();
        HKEY key = nullptr;
        EXPECT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE, "Software\\Large", 0, KEY_READ, &key),
                   ERROR_FILE_NOT_FOUND);
        // A change lives on in memory only.
        HKEY created = create ("Software\\Changed");
        RegCloseKey (created);
        EXPECT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE, "Software\\Changed", 0, KEY_READ, &key),
                   ERROR_SUCCESS);
        RegCloseKey (key);
        const auto output = ::testing::internal::GetCapturedStderr();

        // The capture spans the reload and the key creation after it, so one line in total means
        // that the change that could not be saved prints nothing more.
        EXPECT_EQ (std::count (output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_THAT (output, HasSubstr ("registry store " + c.file + " not read"));
        EXPECT_THAT (output, HasSubstr (c.reason));
        EXPECT_THAT (output, HasSubstr ("starts empty"));
        if (sizeBefore > 0)
        {
            EXPECT_EQ (std::filesystem::file_size (c.file), sizeBefore);
        }
        // No file with this added ending may be left beside the refused store.
        EXPECT_FALSE (std::filesystem::exists (c.file + ".writing"));
    }
    // Puts the fixture's own store back in force, since the variable belongs to the whole process.
    setenv ("TARVELL_REGISTRY", storeFile.c_str(), 1);
    platform::reloadRegistry();
}
