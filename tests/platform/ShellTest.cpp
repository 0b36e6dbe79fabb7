/*
 * Tests the Windows calls that the platform layer stands in for: reading private profiles,
 * starting programs, debug output and loading libraries. The profile and loader tests write their
 * input into the fixture's folder, call the Windows function by its usual name and compare both
 * the result and the last error. The shell and debug tests instead look at what the platform
 * recorded or passed to a hook. Handlers and hooks belong to the process, not to a test, so a test
 * that installs one puts the previous one back before it ends.
 */
#include "StandInTest.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>

using namespace tarvell;
using ::testing::ElementsAre;

namespace
{
// Files are written in binary, so line ends, byte order marks and embedded zeros reach the reader
// exactly as a test spells them.
class ProfileStrings : public test::StandInTest
{
protected:
    std::string write (const std::string& name, const std::string& bytes)
    {
        const auto path = (folder / name).string();
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the caller gets the path.
        std::ofstream (path, std::ios::binary) << bytes;
        return path;
    }

    static std::string read (const std::string& file, const char* section, const char* key,
                             const char* fallback, DWORD size = 260)
    {
        // The buffer starts as 'x' rather than zeros, so a length that counts too many characters
        // shows up as stray letters. With the default size of 260 the longest value is 259
        // characters, since one place goes to the terminator.
        std::vector<char> buffer (size, 'x');
        const auto length =
            GetPrivateProfileStringA (section, key, fallback, buffer.data(), size, file.c_str());
        return std::string (buffer.data(), length);
    }
};

// The same section appears twice in different letter case, the first time with blanks inside and
// around the brackets. A commented-out copy of the key comes before the real one, so a reader that
// ignored the semicolon could answer commented.dll.
const char* const driverInf = "; A driver package\r\n"
                              "[Version]\r\n"
                              "Signature = \"$Windows NT$\"\r\n"
                              "\r\n"
                              "  [ CustomClassCoInstaller ]  \r\n"
                              "; UseClassCoInstaller = commented.dll\r\n"
                              "  UseClassCoInstaller  =  QuorlanUsbMidiCoinstaller.dll  \r\n"
                              "Quoted = 'single'\r\n"
                              "Inline = value ; not a comment here\r\n"
                              "Empty =\r\n"
                              "no equals sign\r\n"
                              "[customclasscoinstaller]\r\n"
                              "UseClassCoInstaller = second.dll\r\n"
                              "Later = only in the second section\r\n";
} // namespace

TEST_F (ProfileStrings, ReadsKeysWithDefaultsCaseAndComments)
{
    const auto inf = write ("driver.inf", driverInf);
    // A key with nothing after the equals sign exists, so it gives an empty string and not the
    // fallback. The fallback itself loses its trailing blanks, "NULL   " becoming "NULL", and a
    // null fallback counts as empty. A semicolon starts a comment only at the beginning of a line.
    const struct
    {
        const char* section;
        const char* key;
        const char* fallback;
        std::string expected;
    } cases[] = {
        { "CustomClassCoInstaller", "UseClassCoInstaller", "NULL",
          "QuorlanUsbMidiCoinstaller.dll" },
        { "customclasscoinstaller", "useclasscoinstaller", "NULL",
          "QuorlanUsbMidiCoinstaller.dll" },
        { "Version", "Signature", "", "$Windows NT$" },
        { "CustomClassCoInstaller", "Quoted", "", "single" },
        { "CustomClassCoInstaller", "Inline", "", "value ; not a comment here" },
        { "CustomClassCoInstaller", "Empty", "NULL", "" },
        { "CustomClassCoInstaller", "Later", "NULL", "NULL" }, // the first section counts
        { "CustomClassCoInstaller", "Missing", "NULL   ", "NULL" },
        { "Missing", "UseClassCoInstaller", nullptr, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.section) + "/" + c.key);
        EXPECT_EQ (read (inf, c.section, c.key, c.fallback), c.expected);
    }
}

TEST_F (ProfileStrings, CutsLongValuesAndListsToTheBuffer)
{
    const auto inf = write ("driver.inf", driverInf);
    // Eight bytes hold seven characters and the terminator, which leaves "Quorlan".
    EXPECT_EQ (read (inf, "CustomClassCoInstaller", "UseClassCoInstaller", "", 8), "Quorlan");

    std::vector<char> list (64, 'x');
    auto length = GetPrivateProfileStringA (nullptr, nullptr, "", list.data(), 64, inf.c_str());
    // The returned length leaves out the last of the two closing zeros: 8 + 23 + 23 = 54 for the
    // three names with their own zeros. Reading length + 1 brings in the 55th byte. Both spellings
    // of the repeated section are listed.
    EXPECT_EQ (std::string (list.data(), length + 1),
               std::string ("Version\0CustomClassCoInstaller\0customclasscoinstaller\0\0", 55));
    // The one key is "Signature". Six bytes leave room for "Sign" and the two zeros that end a
    // list, hence the length 4.
    length = GetPrivateProfileStringA ("Version", nullptr, "", list.data(), 6, inf.c_str());
    EXPECT_EQ (length, 4u) << "a cut list reports the buffer size less two";
    EXPECT_EQ (std::string (list.data(), 6), std::string ("Sign\0\0", 6));
}

TEST_F (ProfileStrings, ReadsUnicodeFilesAndFallsBackWhenTheFileIsMissing)
{
    const std::string text = "[Sect]\r\nKey=Wert \xc3\xa4\r\n";
    std::string utf16 = "\xff\xfe";
    for (unsigned char c : std::string ("[Sect]\r\nKey=Wert "))
        utf16 += static_cast<char> (c), utf16 += '\0';
    // The last character is U+00E4, low byte first, with no line end after it. It has to come back
    // as the two UTF-8 bytes c3 a4, and the unfinished last line still has to count.
    utf16 += "\xe4";
    utf16 += '\0';
    const auto unicode = write ("unicode.inf", utf16);
    EXPECT_EQ (read (unicode, "Sect", "Key", ""), "Wert \xc3\xa4");

    // Here the text is already UTF-8 behind a three-byte mark. If the mark stayed part of the
    // first line, the section header would not be recognized.
    const auto withMark = write ("mark.inf", "\xef\xbb\xbf" + text);
    EXPECT_EQ (read (withMark, "Sect", "Key", ""), "Wert \xc3\xa4");

    // Cleared first, so the error checked below can't be left over from an earlier call.
    SetLastError (0);
    EXPECT_EQ (read ((folder / "none.inf").string(), "Sect", "Key", "fallback"), "fallback");
    EXPECT_EQ (GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F (ProfileStrings, SurvivesMalformedFiles)
{
    // Strings with embedded zeros are given their length, because the constructor would otherwise
    // stop at the first zero.
    const std::string malformed[] = {
        "[unclosed section\nKey=1\n",
        std::string ("\xff\xfe[\0S\0]\0\n\0K\0=\0\x01", 14), // odd byte count
        std::string ("\xff\xfe\x00\xd8\x41\x00", 6),         // unpaired surrogate
        "=no key\n[S]\n=\n[\n]\n",
        std::string ("[S]\0Key=1\n", 10),
        "",
    };
    for (const auto& bytes : malformed)
    {
        const auto file = write ("bad.inf", bytes);
        const auto value = read (file, "S", "Key", "d");
        // What is read from such files is left open; the test asks that the call returns and that
        // the value fits the 260-byte buffer with its terminator.
        EXPECT_LE (value.size(), 259u);
    }
}

namespace
{
using Shell = test::StandInTest;
} // namespace

TEST_F (Shell, RecordsEveryRequestAndStartsNothing)
{
    // The record outlasts a single call, so leftovers from earlier requests would upset the count
    // of two below.
    platform::clearShellRequests();
    std::ofstream (folder / "PatchVault.exe") << "x";

    // Both calls name the same file and differ in the directory alone. ShellExecute reports
    // success as a value above 32, and the file is found just where the directory leads to it.
    const auto started = reinterpret_cast<INT_PTR> (
        ShellExecuteA (nullptr, "open", "PatchVault.exe", nullptr, folder.c_str(), SW_SHOWNORMAL));
    const auto missing = reinterpret_cast<INT_PTR> (
        ShellExecuteA (nullptr, "open", "PatchVault.exe", nullptr, "", SW_SHOWNORMAL));
    EXPECT_GT (started, 32);
    EXPECT_EQ (missing, SE_ERR_FNF);

    const auto requests = platform::shellRequests();
    // The request that failed is recorded as well.
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].operation, "open");
    EXPECT_EQ (requests[0].file, "PatchVault.exe");
    EXPECT_EQ (requests[0].directory, folder.string());
    EXPECT_EQ (requests[0].show, SW_SHOWNORMAL);
    EXPECT_EQ (requests[1].directory, "");

    // An installed handler decides the return value, here 5, even for a file that doesn't exist.
    auto previous =
        platform::setShellHandler ([] (const platform::ShellRequest&) -> INT_PTR { return 5; });
    EXPECT_EQ (
        reinterpret_cast<INT_PTR> (ShellExecuteA (nullptr, "open", "x", nullptr, nullptr, 0)), 5);
    platform::setShellHandler (previous);
    platform::clearShellRequests();
}

TEST_F (Shell, DebuggerOutputGoesToTheHookFromAnyThread)
{
    // Static variables let the hook work without captures. They survive a repeated run of the
    // test, so the list is cleared before use.
    static std::mutex mutex;
    static std::vector<std::string> lines;
    lines.clear();
    auto previous = platform::setDebugOutputHook (
        [] (const std::string& text)
        {
            std::lock_guard held (mutex);
            lines.push_back (text);
        });
    OutputDebugStringA ("Failed to Set Pin State");
    OutputDebugStringA ("\r\n");
    // A null string produces no line: five calls on this thread and the other one lead to four
    // entries.
    OutputDebugStringA (nullptr);
    // Wide text reaches the hook as UTF-8; the character beyond the 16-bit range becomes the four
    // bytes f0 9f 8e b9.
    OutputDebugStringW (L"1 devices found \u00e9\U0001F3B9");
    HANDLE thread = CreateThread (
        nullptr, 0,
        [] (LPVOID) -> DWORD
        {
            OutputDebugStringA ("from a reader");
            return 0;
        },
        nullptr, 0, nullptr);
    // The thread has to finish before the hook is replaced, or its line could miss the list. After
    // the wait the list can also be read without the lock.
    WaitForSingleObject (thread, INFINITE);
    CloseHandle (thread);
    platform::setDebugOutputHook (previous);

    EXPECT_THAT (lines, ElementsAre ("Failed to Set Pin State", "\r\n",
                                     "1 devices found \xc3\xa9\xf0\x9f\x8e\xb9", "from a reader"));
}

namespace
{
using Loader = test::StandInTest;
} // namespace

TEST_F (Loader, LoadsLibrariesAndFindsTheirExportsByName)
{
    HMODULE module = LoadLibraryA (TARVELL_TEST_MODULE);
    ASSERT_NE (module, nullptr);
    using Answer = int (*)();
    auto answer = reinterpret_cast<Answer> (
        reinterpret_cast<void*> (GetProcAddress (module, "tarvellTestModuleAnswer")));
    ASSERT_NE (answer, nullptr);
    EXPECT_EQ (answer(), 42);

    EXPECT_EQ (GetProcAddress (module, "missing"), nullptr);
    EXPECT_EQ (GetLastError(), ERROR_PROC_NOT_FOUND);
    // An ordinal travels as a small number in the name pointer, so it must be recognized before it
    // is read as a string.
    EXPECT_EQ (GetProcAddress (module, MAKEINTATOM (1)), nullptr) << "no export ordinals here";
    EXPECT_EQ (GetModuleHandleA (TARVELL_TEST_MODULE), module);

    char name[4096]{};
    const auto length = GetModuleFileNameA (module, name, sizeof (name));
    EXPECT_EQ (std::string (name, length), TARVELL_TEST_MODULE);
    // Any address inside the library names it too, as a module handle would on Windows.
    EXPECT_EQ (GetModuleFileNameA (reinterpret_cast<HMODULE> (reinterpret_cast<void*> (answer)),
                                   name, sizeof (name)),
               length);

    // Five bytes take four characters and a zero. A cut name returns the buffer size, 5, where a
    // whole one returns its length without the terminator.
    char shortName[5] = "xxxx";
    EXPECT_EQ (GetModuleFileNameA (module, shortName, sizeof (shortName)), 5u);
    EXPECT_EQ (GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ (std::string (shortName), std::string (TARVELL_TEST_MODULE).substr (0, 4));

    EXPECT_EQ (LoadLibraryA ("/no/such/library.so"), nullptr);
    EXPECT_EQ (GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_GT (GetModuleFileNameA (nullptr, name, sizeof (name)), 0u);
    EXPECT_NE (GetModuleHandleA (nullptr), nullptr);
}

#ifdef TARVELL_PORT_LIBRARY
TEST_F (Loader, RefusesAtOnceWhatIsNoWholeLibraryWithTheErrorWindowsGives)
{
    std::ifstream in (TARVELL_PORT_LIBRARY, std::ios::binary);
    const std::string library ((std::istreambuf_iterator<char> (in)),
                               std::istreambuf_iterator<char>());
    // The cuts below take up to 20000 bytes, so the library must be longer for them to be true
    // fragments.
    ASSERT_GT (library.size(), 20000u);
    std::string randomBytes (4096, 0);
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    for (auto& byte : randomBytes)
        byte = static_cast<char> ((seed = seed * 1103515245u + 12345u) >> 24);

    const auto write = [this] (const char* name, const std::string& bytes)
    {
        const auto path = (folder / name).string();
        std::ofstream (path, std::ios::binary) << bytes;
        return path;
    };
    // Opening a pipe for reading normally waits for a writer, and there is none here. A loader
    // that opened it like a file would hang the test.
    const auto pipe = (folder / "pipe.so").string();
    ASSERT_EQ (mkfifo (pipe.c_str(), 0600), 0);
    const auto directory = (folder / "folder.so").string();
    std::filesystem::create_directories (directory);

    // The rows are initialized in order, and the last one relies on empty.so having been written
    // by an earlier one: it uses that file as if it were a folder.
    const struct
    {
        std::string path;
        DWORD error;
    } cases[] = {
        { write ("first-1000.so", library.substr (0, 1000)), ERROR_BAD_EXE_FORMAT },
        { write ("first-20000.so", library.substr (0, 20000)), ERROR_BAD_EXE_FORMAT },
        { write ("header-only.so", library.substr (0, 64)), ERROR_BAD_EXE_FORMAT },
        { write ("empty.so", ""), ERROR_BAD_EXE_FORMAT },
        { write ("random.so", randomBytes), ERROR_BAD_EXE_FORMAT },
        { write ("text.so", "\x7f"
                            "ELF is how it starts, and then it is text\n"),
          ERROR_BAD_EXE_FORMAT },
        { pipe, ERROR_BAD_EXE_FORMAT },
        { directory, ERROR_ACCESS_DENIED },
        { (folder / "missing.so").string(), ERROR_MOD_NOT_FOUND },
        { (folder / "empty.so" / "below-a-file.so").string(), ERROR_PATH_NOT_FOUND },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        SetLastError (ERROR_SUCCESS);
        EXPECT_EQ (LoadLibraryA (c.path.c_str()), nullptr);
        EXPECT_EQ (GetLastError(), c.error);
    }
}
#endif

TEST_F (Loader, KsCreatePinIsReachedThroughKsuserDll)
{
    HMODULE ksuser = LoadLibraryA ("ksuser.dll");
    ASSERT_NE (ksuser, nullptr);
    // Letter case and a missing extension make no difference; the names lead to one handle.
    EXPECT_EQ (LoadLibraryA ("KSUSER"), ksuser);
    EXPECT_EQ (GetModuleHandleA ("ksuser.dll"), ksuser);
    const auto address = GetProcAddress (ksuser, "KsCreatePin");
    // The lookup must yield the very function this program links to, not a copy or wrapper.
    EXPECT_EQ (reinterpret_cast<void*> (address), reinterpret_cast<void*> (&KsCreatePin));
    EXPECT_EQ (GetProcAddress (ksuser, "KsCreateClock"), nullptr);
}
