/*
 * Checks how a co-installer list is read from the bytes of a registry value, edited and written
 * back. In those bytes a zero ends each entry and one more zero closes the list. Test strings
 * become bytes through bytesOf, and the results are compared as entries or again as bytes. The
 * strings carry the s suffix because a plain literal converted to std::string would end at its
 * first zero.
 */
#include "coinstaller/CoInstallerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using coinstaller::CoInstallerList;
using namespace std::string_literals;

namespace
{
// Each char becomes an unsigned byte, so '\xff' arrives as 255 whether or not char is signed.
std::vector<std::uint8_t> bytesOf (const std::string& text)
{
    return { text.begin(), text.end() };
}

// A list from its value's bytes, read from a buffer of exactly that size so that the sanitizer
// builds catch any read past the end.
CoInstallerList parsed (const std::string& value)
{
    const auto bytes = bytesOf (value);
    return CoInstallerList::parse (bytes.data(), bytes.size());
}

using Entries = std::vector<std::string>;
} // namespace

TEST (CoInstallerList, ReadsEveryEntryWithinTheBytesOfTheValue)
{
    struct Case
    {
        const char* what;
        std::string value;
        Entries entries;
    };

    // The s suffix counts the zeros written but not the literal's own terminator, so "\0"s is one
    // byte and "a.dll,A"s has no zero at all. The end of the bytes ends an entry as a zero does,
    // and empty text is skipped instead of ending the list: "a.dll,A\0\0b.dll,B\0\0" still gives
    // both entries.
    const Case cases[] = {
        { "no bytes", ""s, {} },
        { "only the closing zero", "\0"s, {} },
        { "an empty list", "\0\0"s, {} },
        { "one entry", "a.dll,Entry\0\0"s, { "a.dll,Entry" } },
        { "two entries", "a.dll,A\0b.dll,B\0\0"s, { "a.dll,A", "b.dll,B" } },
        { "closing zero missing", "a.dll,A\0b.dll,B\0"s, { "a.dll,A", "b.dll,B" } },
        { "last zero missing", "a.dll,A\0b.dll,B"s, { "a.dll,A", "b.dll,B" } },
        { "no zero at all", "a.dll,A"s, { "a.dll,A" } },
        { "empty text inside", "a.dll,A\0\0b.dll,B\0\0"s, { "a.dll,A", "b.dll,B" } },
        { "leading zeros", "\0\0a.dll,A\0\0"s, { "a.dll,A" } },
        { "bytes after the closing zero", "a.dll,A\0\0\0\0"s, { "a.dll,A" } },
        { "bytes that are not text", "\xff\x01,\x80\0\0"s, { "\xff\x01,\x80" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (parsed (c.value).entries(), c.entries);
    }
}

TEST (CoInstallerList, NeverReadsPastTheSizeItIsGiven)
{
    const auto bytes = bytesOf ("abc.dll,Entry"s);
    // The buffer goes on with ".dll", so the result "abc" shows that the size ended the entry and
    // not a zero.
    EXPECT_EQ (CoInstallerList::parse (bytes.data(), 3).entries(), Entries{ "abc" });
    EXPECT_TRUE (CoInstallerList::parse (bytes.data(), 0).isEmpty());
    // A null pointer gives an empty list even with a size that is not zero.
    EXPECT_TRUE (CoInstallerList::parse (nullptr, 10).isEmpty());
}

TEST (CoInstallerList, WritesEachEntryWithItsZeroAndOneClosingZero)
{
    // The input lacks its last two zeros and toBytes has to supply them: three entries of 7
    // characters with a zero each and the closing zero make 25 bytes.
    auto list = parsed ("a.dll,A\0b.dll,B"s);
    list.append ("c.dll,C");
    const auto bytes = list.toBytes();
    EXPECT_EQ (bytes, bytesOf ("a.dll,A\0b.dll,B\0c.dll,C\0\0"s));
    EXPECT_EQ (CoInstallerList::parse (bytes.data(), bytes.size()).entries(), list.entries());
}

TEST (CoInstallerList, RemovesOnlyEntriesWhoseFileNameIsTheOneGiven)
{
    struct Case
    {
        const char* what;
        Entries before;
        Entries after;
    };

    const std::string own = "QuorlanUsbMidiCoinstaller.dll";
    // The text before the comma is compared as a whole and without regard to case; what follows
    // the comma plays no part in the match.
    const Case cases[] = {
        { "the entry itself", { own + ",ClassCoInstaller_Entry" }, {} },
        { "other case", { "quorlanusbmidicoinstaller.DLL,ClassCoInstaller_Entry" }, {} },
        { "another entry point of the same file", { own + ",Other" }, {} },
        { "a bare file name", { own }, {} },
        { "every duplicate",
          { own + ",ClassCoInstaller_Entry", "x.dll,X", own + ",ClassCoInstaller_Entry" },
          { "x.dll,X" } },
        { "a file sharing the first eight characters",
          { "QuorlanUsbAudio.dll,Entry", own + ",ClassCoInstaller_Entry" },
          { "QuorlanUsbAudio.dll,Entry" } },
        { "a longer file name",
          { own + ".old,ClassCoInstaller_Entry" },
          { own + ".old,ClassCoInstaller_Entry" } },
        { "the name after the comma", { "x.dll," + own }, { "x.dll," + own } },
        { "other files keep their order",
          { "b.dll,B", own + ",E", "a.dll,A", "c.dll,C" },
          { "b.dll,B", "a.dll,A", "c.dll,C" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CoInstallerList list;
        for (const auto& e : c.before)
            list.append (e);

        // The return value is the number of entries removed: with the duplicates, three entries
        // before and one after give 2.
        EXPECT_EQ (list.removeFile (own), c.before.size() - c.after.size());
        EXPECT_EQ (list.entries(), c.after);
    }
}
