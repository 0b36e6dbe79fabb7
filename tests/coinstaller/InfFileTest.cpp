// The INF check on real INF text, read by the system's profile reader.

#include "coinstaller/InfFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
const char* const ownName = "QuorlanUsbMidiCoinstaller.dll";

// Stands before most cases so that the section looked for is not the first in the file. It names
// no co-installer, and on its own it must give false.
const std::string header = "[Version]\r\n"
                           "Signature=\"$Windows NT$\"\r\n"
                           "Class=MEDIA\r\n"
                           "ClassGuid={4d36e96c-e325-11ce-bfc1-08002be10318}\r\n"
                           "Provider=%Mfg%\r\n"
                           "\r\n";

struct InfCase
{
    const char* what;
    std::string text;
    // The answer expected when the file is asked for ownName.
    bool names;
};

// Each test has its own folder, so equal file names in two tests do not meet. A file left from an
// earlier run is overwritten.
std::filesystem::path writeInf (const std::string& name, const std::string& text)
{
    // Null outside a running test, so this function may be called from a test body only.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder =
        std::filesystem::temp_directory_path() / "tarvell-coinstaller-inf" / test->name();
    std::filesystem::create_directories (folder);
    const auto path = folder / name;
    // Binary mode keeps every byte, which the cases with bare line feeds and with zeros depend on.
    std::ofstream (path, std::ios::binary) << text;
    return path;
}
} // namespace

TEST (InfFile, NamesThisCoInstallerOnlyWhenItsSectionSaysSo)
{
    // Spaces, quotes and a comment after the name are not part of it, and case does not matter.
    // What remains must equal the name as a whole: with ".old" behind it, it is another file. The
    // 300 characters of comment overfill the reader's buffer, yet the name in front of them must
    // still be recognised. The last text is given with its length, 6, because it begins with a
    // zero and would otherwise be empty.
    const InfCase cases[] = {
        { "the key as a driver package writes it",
          header
              + "[CustomClassCoInstaller]\r\nUseClassCoInstaller=QuorlanUsbMidiCoinstaller.dll\r\n",
          true },
        { "other case and spaces",
          header
              + "[customclasscoinstaller]\r\n  useCLASScoinstaller  =  "
                "quorlanusbmidicoinstaller.DLL  \r\n",
          true },
        { "lines ending in a line feed only",
          "[CustomClassCoInstaller]\nUseClassCoInstaller=QuorlanUsbMidiCoinstaller.dll\n", true },
        { "a comment after the name",
          header
              + "[CustomClassCoInstaller]\r\nUseClassCoInstaller=QuorlanUsbMidiCoinstaller.dll ; "
                "ours\r\n",
          true },
        { "the name in quotes",
          header
              + "[CustomClassCoInstaller]\r\nUseClassCoInstaller=\"QuorlanUsbMidiCoinstaller."
                "dll\"\r\n",
          true },
        { "a comment longer than the reader's buffer",
          header
              + "[CustomClassCoInstaller]\r\nUseClassCoInstaller=QuorlanUsbMidiCoinstaller.dll ; "
              + std::string (300, 'x') + "\r\n",
          true },
        { "comment lines around the key",
          header
              + "; the class co-installer\r\n[CustomClassCoInstaller]\r\n; see the package "
                "notes\r\n"
                "UseClassCoInstaller=QuorlanUsbMidiCoinstaller.dll\r\n; end\r\n",
          true },
        { "the key only in a comment",
          header
              + "[CustomClassCoInstaller]\r\n;UseClassCoInstaller=QuorlanUsbMidiCoinstaller."
                "dll\r\n",
          false },
        { "another co-installer named",
          header + "[CustomClassCoInstaller]\r\nUseClassCoInstaller=qlnusbaudio_coinst.dll\r\n",
          false },
        { "a longer file name",
          header
              + "[CustomClassCoInstaller]\r\nUseClassCoInstaller=QuorlanUsbMidiCoinstaller.dll."
                "old\r\n",
          false },
        { "an empty value", header + "[CustomClassCoInstaller]\r\nUseClassCoInstaller=\r\n",
          false },
        { "the key in another section",
          header + "[Manufacturer]\r\nUseClassCoInstaller=QuorlanUsbMidiCoinstaller.dll\r\n",
          false },
        { "no such section", header, false },
        { "an empty file", "", false },
        { "no text file at all", std::string ("\0\x01\xff[\0\0", 6), false },
    };

    // Gives every case a file of its own, from case1.inf on, so that none reads text written for
    // another.
    int number = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto path = writeInf ("case" + std::to_string (++number) + ".inf", c.text);
        EXPECT_EQ (coinstaller::infFileNamesCoInstaller (path.string().c_str(), ownName), c.names);
    }
}

TEST (InfFile, NamesNothingWithoutAFileOrAnOwnName)
{
    const auto path = writeInf (
        "named.inf",
        "[CustomClassCoInstaller]\r\nUseClassCoInstaller=QuorlanUsbMidiCoinstaller.dll\r\n");
    // Establishes that this file and name give true, so each false below comes from the one
    // argument that was changed.
    ASSERT_TRUE (coinstaller::infFileNamesCoInstaller (path.string().c_str(), ownName));

    // An empty own name matches nothing, even though the file does name a co-installer.
    EXPECT_FALSE (coinstaller::infFileNamesCoInstaller (path.string().c_str(), ""));
    EXPECT_FALSE (
        coinstaller::infFileNamesCoInstaller ((path.string() + ".missing").c_str(), ownName));
    EXPECT_FALSE (coinstaller::infFileNamesCoInstaller ("", ownName));
    // A null path is a permitted argument and is answered like a missing file.
    EXPECT_FALSE (coinstaller::infFileNamesCoInstaller (nullptr, ownName));
}
