/*
 * Checks the decisions behind editing a co-installer list without touching a registry. A ListRead
 * built in memory goes into planRegistration or planRemoval, and the ListChange that comes back is
 * compared by its action and its exact bytes. The remaining tests cover the helpers around those
 * plans: building the entry text, accepting a class identifier and adjusting a driver's rank and
 * flags. The tests share nothing but constants, so they can run in any order.
 */
#include "coinstaller/ListUpdate.h"

#include <gtest/gtest.h>

#include <string>

using namespace coinstaller;
using namespace std::string_literals;

namespace
{
const std::string ownName = "QuorlanUsbMidiCoinstaller.dll";
const std::string ownEntry = ownName + ",ClassCoInstaller_Entry";

// Takes the bytes exactly as given, embedded zeros included, and adds no terminator, so a case can
// describe a list whose last zeros are missing.
ListRead found (const std::string& value, bool isMultiString = true)
{
    return { ListRead::Status::found, isMultiString, { value.begin(), value.end() } };
}

const ListRead notFound{ ListRead::Status::notFound, false, {} };
const ListRead failed{ ListRead::Status::failed, false, {} };

// Keeps the zeros in the text, so a comparison also covers the terminators. A change without bytes
// gives "".
std::string textOf (const ListChange& change)
{
    return { change.bytes.begin(), change.bytes.end() };
}

// A list of more than the 1,024 bytes the first versions of the tool read: 60 entries of
// "coinstNN.dll,Entry" (19 bytes with their zero).
std::string longList()
{
    std::string value;
    // Counting from 10 to 69 keeps every number at two digits, so the entries make 60 * 19 = 1,140
    // bytes and the closing zero brings the list to 1,141.
    for (int i = 10; i < 70; ++i)
        value += "coinst" + std::to_string (i) + ".dll,Entry" + '\0';
    return value + '\0';
}

struct Case
{
    const char* what;
    ListRead read;
    ListChange::Action action;
    // The whole value expected in the change, both closing zeros included; it is empty for the
    // keep and remove actions.
    std::string written;
};

template <typename Plan, std::size_t count>
void expectPlans (const Case (&cases)[count], Plan&& plan)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto change = plan (c.read);
        EXPECT_EQ (change.action, c.action);
        EXPECT_EQ (textOf (change), c.written);
    }
}
} // namespace

TEST (Registration, AppendsTheEntryOnceAndKeepsEverythingAlreadyListed)
{
    // Literals with inner zeros need the s suffix, since a plain literal would end at its first
    // zero when it becomes a string. The long case drops the list's closing zero before adding the
    // entry, because that zero has to come after the new last entry.
    const Case cases[] = {
        { "no value yet", notFound, ListChange::Action::write, ownEntry + '\0' + '\0' },
        { "an empty value", found (""), ListChange::Action::write, ownEntry + '\0' + '\0' },
        { "after other co-installers", found ("a.dll,A\0b.dll,B\0\0"s), ListChange::Action::write,
          "a.dll,A\0b.dll,B\0"s + ownEntry + '\0' + '\0' },
        { "after a last entry without its zero", found ("a.dll,A"s), ListChange::Action::write,
          "a.dll,A\0"s + ownEntry + '\0' + '\0' },
        { "already listed", found ("a.dll,A\0"s + ownEntry + '\0' + '\0'), ListChange::Action::keep,
          "" },
        { "listed in another case is another text",
          found ("quorlanusbmidicoinstaller.dll,ClassCoInstaller_Entry\0\0"s),
          ListChange::Action::write,
          "quorlanusbmidicoinstaller.dll,ClassCoInstaller_Entry\0"s + ownEntry + '\0' + '\0' },
        { "a list longer than 1,024 bytes", found (longList()), ListChange::Action::write,
          longList().substr (0, longList().size() - 1) + ownEntry + '\0' + '\0' },
        { "a read that failed", failed, ListChange::Action::keep, "" },
        { "a value that is not a list", found ("a.dll,A\0"s, false), ListChange::Action::keep, "" },
    };

    expectPlans (cases, [] (const ListRead& read) { return planRegistration (read, ownEntry); });

    // With no entry text there is nothing to add, so even a missing value is not created.
    EXPECT_EQ (planRegistration (notFound, "").action, ListChange::Action::keep);
}

TEST (Removal, DropsTheFilesEntriesAndDeletesAValueLeftEmpty)
{
    // Removal goes by the file name before the comma and takes out repeated entries too. A value
    // left without entries is removed rather than written empty, while a name that merely starts
    // alike, such as QuorlanUsbAudio.dll, stays.
    const Case cases[] = {
        { "the only entry", found (ownEntry + '\0' + '\0'), ListChange::Action::remove, "" },
        { "the only entry twice", found (ownEntry + '\0' + ownEntry + '\0' + '\0'),
          ListChange::Action::remove, "" },
        { "among others", found ("a.dll,A\0"s + ownEntry + "\0b.dll,B\0\0"s),
          ListChange::Action::write, "a.dll,A\0b.dll,B\0\0"s },
        { "others only", found ("a.dll,A\0QuorlanUsbAudio.dll,E\0\0"s), ListChange::Action::keep,
          "" },
        { "in a list longer than 1,024 bytes", found (ownEntry + '\0' + longList()),
          ListChange::Action::write, longList() },
        { "no value", notFound, ListChange::Action::keep, "" },
        { "a read that failed", failed, ListChange::Action::keep, "" },
        { "a value that is not a list", found (ownEntry + '\0', false), ListChange::Action::keep,
          "" },
    };

    expectPlans (cases, [] (const ListRead& read) { return planRemoval (read, ownName); });

    // The entry ",X" has an empty file name, yet an empty name to remove must not match it.
    EXPECT_EQ (planRemoval (found (",X\0\0"s), "").action, ListChange::Action::keep);
}

TEST (Registration, BuildsTheEntryWholeOrNotAtAll)
{
    EXPECT_EQ (buildEntry (ownName), ownEntry);
    EXPECT_EQ (buildEntry (""), "");

    // 236 characters + "," + the 22 of the entry point fill the 259 characters exactly.
    const std::string longest (236, 'n');
    EXPECT_EQ (buildEntry (longest), longest + ",ClassCoInstaller_Entry");
    EXPECT_EQ (buildEntry (longest + "n"), "");
    EXPECT_EQ (buildEntry (std::string (300, 'n')), "");
}

TEST (Registration, TakesOnlyAClassIdentifierInBraces)
{
    struct IdCase
    {
        const char* commandLine;
        bool accepted;
    };

    // The brace has to be the very first character and a closing one has to follow. What stands
    // between or after them is not examined, so "{}" and trailing text pass.
    const IdCase cases[] = {
        { "{4d36e96c-e325-11ce-bfc1-08002be10318}", true },
        { "{4d36e96c-e325-11ce-bfc1-08002be10318} trailing", true },
        { "{}", true },
        { "4d36e96c-e325-11ce-bfc1-08002be10318}", false },
        { "}{4d36e96c", false },
        { "{4d36e96c-e325-11ce-bfc1-08002be10318", false },
        { " {4d36e96c-e325-11ce-bfc1-08002be10318}", false },
        { "{", false },
        { "", false },
        { nullptr, false },
    };

    for (const auto& c : cases)
    {
        // A null command line is a case of its own and cannot be streamed as text, so the trace
        // names it.
        SCOPED_TRACE (c.commandLine == nullptr ? "(null)" : c.commandLine);
        EXPECT_EQ (isClassIdentifier (c.commandLine), c.accepted);
    }
}

TEST (DriverRanking, KeepsTheFlagsOfADriverUsingThisAndMarksOthersBad)
{
    // The rank starts with its top bit set, so the test can see it cleared for a driver that uses
    // this co-installer and left alone for another.
    const DriverRanking before{ 0x80ff1234u, 0x00000044u };

    const auto kept = rankForSelection (before, true);
    EXPECT_EQ (kept.rank, 0x00ff1234u);
    EXPECT_EQ (kept.flags, 0x00000044u);

    const auto marked = rankForSelection (before, false);
    EXPECT_EQ (marked.rank, 0x80ff1234u);
    // 0x44 with bit 0x800 added is 0x844; the flags that were already set stay.
    EXPECT_EQ (marked.flags, 0x00000844u);
}
