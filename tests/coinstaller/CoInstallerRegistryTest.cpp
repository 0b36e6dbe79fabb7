// Registration and unregistration through the library's exports, as the command-line runner
// calls them, against the stand-in's registry.

#include "CoInstallerTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace std::string_literals;
using tarvell::test::list;
using tarvell::test::Value;

namespace
{
// Each of these is passed as the command line and is also the name of the registry value that
// holds that class's list.
const std::string classA = "{4d36e96c-e325-11ce-bfc1-08002be10318}";
const std::string classB = "{c166523c-fe0c-4a94-a586-f1a80cfbbf3e}";
// Register adds this entry and Unregister takes it out; the older one below is touched by
// UnregisterOld alone.
const std::string ownEntry = "QuorlanUsbMidiCoinstaller.dll,ClassCoInstaller_Entry";
const std::string olderEntry = "qlnusbaudio_coinst.dll,ClassCoInstaller_Entry";

// More than the 1,024 bytes the first versions of the tool read.
std::string longList()
{
    // Two-digit numbers give every entry the same 19 bytes with its zero, so the 60 entries make
    // 1,140 bytes. The closing zero of the list is left to the caller.
    std::string value;
    for (int i = 10; i < 70; ++i)
        value += "coinst" + std::to_string (i) + ".dll,Entry" + '\0';
    return value;
}

class CoInstallerRegistry : public tarvell::test::CoInstallerTest
{
protected:
    void SetUp() override
    {
        CoInstallerTest::SetUp();
        // The library does not create this key itself, as the last test shows, so the fixture has
        // to.
        createListKey();
    }
};

// An empty optional means that the value does not exist, which differs from a list without
// entries.
struct Case
{
    const char* what;
    std::optional<Value> before;
    const char* call;
    std::string commandLine;
    std::optional<Value> after;
};
} // namespace

TEST_F (CoInstallerRegistry, ChangesTheClassListOnlyAsEachCommandLineAsks)
{
    // Every piece brings the zero that ends its own entry; the further '\0' in the cases below
    // closes the list.
    const std::string a = "a.dll,A"s + '\0';
    const std::string b = "b.dll,B"s + '\0';
    const std::string own = ownEntry + '\0';
    const std::string older = olderEntry + '\0';
    const std::string lookalike = "QuorlanUsbAudio.dll,Entry"s + '\0';

    // Taking out the last entry deletes the value instead of leaving an empty list. A value of
    // another type stays as it is, and UnregisterOld takes out every entry of the older file,
    // whatever its case or entry point.
    const Case cases[] = {
        { "register without a value", {}, "Register", classA, list (own + '\0') },
        { "register when listed", list (a + own + '\0'), "Register", classA,
          list (a + own + '\0') },
        { "register after others", list (a + b + '\0'), "Register", classA,
          list (a + b + own + '\0') },
        { "register after a list larger than 1,024 bytes", list (longList() + '\0'), "Register",
          classA, list (longList() + own + '\0') },
        { "register with text after the brace", {}, "Register", classA + " x", list (own + '\0') },
        { "register into a value that is no list", Value{ REG_SZ, a }, "Register", classA,
          Value{ REG_SZ, a } },
        { "unregister the last entry", list (own + '\0'), "Unregister", classA, {} },
        { "unregister among others", list (a + own + b + '\0'), "Unregister", classA,
          list (a + b + '\0') },
        { "unregister keeps a file sharing the first 8 characters", list (lookalike + own + '\0'),
          "Unregister", classA, list (lookalike + '\0') },
        { "unregister from a list larger than 1,024 bytes", list (own + longList() + '\0'),
          "Unregister", classA, list (longList() + '\0') },
        { "unregister without a value", {}, "Unregister", classA, {} },
        { "unregister the older file only",
          list (a + older + own + "QLNUSBAUDIO_COINST.DLL,X"s + '\0' + '\0'), "UnregisterOld",
          classA, list (a + own + '\0') },
        { "unregister the older file when absent", list (a + own + '\0'), "UnregisterOld", classA,
          list (a + own + '\0') },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Text after the closing brace belongs to the name too: the case with " x" finds its list
        // under classA followed by " x".
        const auto valueName = c.commandLine;

        if (c.before)
            set (valueName, *c.before);

        run (c.call, c.commandLine);
        EXPECT_EQ (get (valueName), c.after);
        // Nearly all cases use classA, so a value left here would become the starting state of the
        // next one.
        remove (valueName);
    }
}

TEST_F (CoInstallerRegistry, RegistersOnceForEachClass)
{
    run ("Register", classA);
    // The second call must find the entry already listed; if it appended again, the list below
    // would hold it twice.
    run ("Register", classA);
    run ("Register", classB);

    EXPECT_EQ (get (classA), list (ownEntry + '\0' + '\0'));
    EXPECT_EQ (get (classB), list (ownEntry + '\0' + '\0'));
}

TEST_F (CoInstallerRegistry, IgnoresACommandLineThatIsNoClassIdentifier)
{
    // Were the text taken, registering would add to the first list and unregistering would
    // take from the second.
    const Value others = list ("a.dll,A"s + '\0' + '\0');
    const Value ours = list ("a.dll,A"s + '\0' + ownEntry + '\0' + olderEntry + '\0' + '\0');

    // In turn: no opening brace, the closing brace ahead of the opening one, and no closing brace.
    for (const std::string& bad :
         { "4d36e96c-e325-11ce-bfc1-08002be10318}"s, "}{4d36e96c-e325-11ce-bfc1-08002be10318"s,
           "{4d36e96c-e325-11ce-bfc1-08002be10318"s })
    {
        SCOPED_TRACE (bad);
        set (bad, others);
        run ("Register", bad);
        EXPECT_EQ (get (bad), others);

        set (bad, ours);
        run ("Unregister", bad);
        run ("UnregisterOld", bad);
        EXPECT_EQ (get (bad), ours);
    }
}

using CoInstallerWithoutList = tarvell::test::CoInstallerTest;

// This fixture is the base class itself, whose SetUp leaves the list key out.
TEST_F (CoInstallerWithoutList, NeitherCreatesTheKeyNorWritesAnything)
{
    run ("Register", classA);
    run ("Unregister", classA);

    HKEY key = nullptr;
    // The key is opened directly because get expects it to exist. "Not found" shows that neither
    // call created it.
    EXPECT_EQ (RegOpenKeyExA (HKEY_LOCAL_MACHINE, listKey, 0, KEY_READ, &key),
               ERROR_FILE_NOT_FOUND);
}
