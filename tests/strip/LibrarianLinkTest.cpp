// The librarian link on the stand-in: its registry, its shell (which records each start and starts
// nothing) and its windows, which the tests create where a started librarian would.

#include "LibrarianMachine.h"
#include "StandInTest.h"

#include "device/LibrarianLink.h"

#include <optional>

using namespace tarvell;
using namespace tarvell::test;

namespace
{
// The Windows shell reports a successful start by a value above 32; any such value would do here.
constexpr INT_PTR started = 42;

// Replaces the shell handler, so that each test decides what a start returns and what happens
// during it, and records the waits instead of sitting through them.
class LibrarianLink : public StandInTest
{
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        platform::clearShellRequests();
        platform::clearPostedMessages();
        // The list of delivered messages is static and would otherwise carry over from test to
        // test.
        ScopedWindow::delivered().clear();
        // The handler captures this fixture, so the previous one is kept and must be put back
        // before the fixture is destroyed.
        previousHandler = platform::setShellHandler (
            [this] (const platform::ShellRequest&)
            {
                // Runs before the result is returned, so a window it opens already exists when the
                // launch call comes back.
                if (onStart)
                    onStart();
                return shellResult;
            });
    }

    void TearDown() override
    {
        platform::setShellHandler (std::move (previousHandler));
        // Closed here because members live until the destructor, which runs after the base class
        // has been torn down.
        commandWindow.reset();
        StandInTest::TearDown();
    }

    /** A pause that returns at once; the command window appears during pause number
        `appearsDuringPause` (counted from 1; 0: never). */
    quorlan::LibrarianPause countingPause (int appearsDuringPause = 0)
    {
        return [this, appearsDuringPause] (int milliseconds)
        {
            // Recorded before the comparison, so the first pause has number 1 and 0 matches none.
            // The numbering comes from the size of `pauses`, so a test must clear the list before
            // it reuses this.
            pauses.push_back (milliseconds);
            if ((int) pauses.size() == appearsDuringPause)
                commandWindow.emplace();
        };
    }

    INT_PTR shellResult = started;
    std::function<void()> onStart;
    std::vector<int> pauses;
    std::optional<LibrarianCommandWindow> commandWindow;

private:
    platform::ShellHandler previousHandler;
};
} // namespace

TEST (LibrarianCommands, AreTheFourCharacterCodesAsThirtyTwoBitValues)
{
    EXPECT_EQ (quorlan::librarianSendPatchCode, 0x4B704772u);
    EXPECT_EQ (quorlan::librarianShowCode, 0x4B705368u);
    EXPECT_EQ (quorlan::librarianCommandMessage, 19313u);
}

TEST_F (LibrarianLink, StartsTheLibrarianByItsAbsolutePathFromTheThirtyTwoBitRegistryView)
{
    const struct
    {
        // A folder that ends in a backslash gets no second one. Forward slashes stay as they were
        // stored, and a network path counts as absolute.
        const char* folder;
        const char* program;
    } cases[] = {
        { librarianFolder, "C:\\Program Files (x86)\\Quorlan\\Tarvell\\PatchVault.exe" },
        { "D:\\Tarvell\\", "D:\\Tarvell\\PatchVault.exe" },
        { "C:/Tarvell", "C:/Tarvell\\PatchVault.exe" },
        { "\\\\studio\\apps\\Tarvell", "\\\\studio\\apps\\Tarvell\\PatchVault.exe" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.folder);
        platform::clearShellRequests();
        storeInstallFolder (c.folder);

        EXPECT_EQ (quorlan::launchLibrarian(), 1);
        const auto requests = platform::shellRequests();
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].operation, "open");
        EXPECT_EQ (requests[0].file, c.program);
        EXPECT_EQ (requests[0].parameters, "");
        // The working directory is the stored text unchanged, with any trailing backslash.
        EXPECT_EQ (requests[0].directory, c.folder);
        EXPECT_EQ (requests[0].show, SW_SHOWNORMAL);
    }
}

TEST_F (LibrarianLink, ReportsARunningLibrarianOrAFailedStart)
{
    storeInstallFolder (librarianFolder);
    {
        // The block closes this window again; if it stayed open, the starts below would return 0
        // and not reach the shell.
        RunningLibrarianWindow librarian;
        EXPECT_EQ (quorlan::launchLibrarian(), 0);
        EXPECT_TRUE (platform::shellRequests().empty()) << "a second instance was started";
    }

    // 32 is the highest result that means failure, and 33, tried after the loop, the lowest that
    // means success.
    for (const INT_PTR result : { INT_PTR (0), INT_PTR (SE_ERR_FNF), INT_PTR (32) })
    {
        SCOPED_TRACE (result);
        platform::clearShellRequests();
        shellResult = result;
        EXPECT_EQ (quorlan::launchLibrarian(), -1);
        // The start was tried once and not repeated after the failure.
        EXPECT_EQ (platform::shellRequests().size(), 1u);
    }
    shellResult = 33;
    EXPECT_EQ (quorlan::launchLibrarian(), 1);
}

TEST_F (LibrarianLink, StartsNothingWhenTheInstallFolderIsUnusable)
{
    // 3 characters for the drive and 252 more make 255, and the terminator brings the value to 256
    // bytes, the most that is accepted. One more "b" makes it 257 and it is refused.
    const std::string longest = "C:\\" + std::string (252, 'a'); // 255 characters and the zero
    const struct
    {
        const char* what;
        std::optional<DWORD> type; // none: no value at all
        // The raw value, terminator included. The explicit lengths below keep the zero byte, which
        // a plain literal would lose: "C:\Tarvell" is 10 characters, so 11 bytes.
        std::string bytes;
        // False stores the value in the 64-bit view alone, where the link does not look.
        bool view32 = true;
    } cases[] = {
        { "missing", std::nullopt, {} },
        { "empty", REG_SZ, std::string (1, '\0') },
        { "no bytes", REG_SZ, {} },
        { "relative", REG_SZ, std::string ("Quorlan\\Tarvell\0", 16) },
        { "rooted without a drive", REG_SZ, std::string ("\\Quorlan\\Tarvell\0", 17) },
        { "drive-relative", REG_SZ, std::string ("C:Tarvell\0", 10) },
        { "bare drive", REG_SZ, std::string ("C:\0", 3) },
        { "unterminated", REG_SZ, "C:\\Tarvell" },
        { "a number", REG_DWORD, std::string ("\x01\x00\x00\x00", 4) },
        { "binary", REG_BINARY, std::string ("C:\\Tarvell\0", 11) },
        { "expandable", REG_EXPAND_SZ, std::string ("C:\\Tarvell\0", 11) },
        { "longer than 256 bytes", REG_SZ, longest + "b" + '\0' },
        { "only in the 64-bit view", REG_SZ, std::string ("C:\\Tarvell\0", 11), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The file has to go before the reload, or the reload would bring back the value of the
        // previous case.
        std::filesystem::remove (storeFile);
        platform::reloadRegistry();
        platform::clearShellRequests();
        if (c.type)
            storeInstallDir (*c.type, c.bytes, c.view32);

        EXPECT_EQ (quorlan::launchLibrarian(), -1);
        EXPECT_TRUE (platform::shellRequests().empty());

        pauses.clear();
        quorlan::sendToLibrarian (countingPause());
        // With no start made there is no window to wait for, so the send gives up without a single
        // pause.
        EXPECT_TRUE (pauses.empty());
        EXPECT_TRUE (platform::postedMessages().empty());
    }

    // The longest folder that fits, and a folder followed by stray text after its terminator.
    platform::clearShellRequests();
    storeInstallFolder (longest);
    EXPECT_EQ (quorlan::launchLibrarian(), 1);
    // Just the text up to the first zero counts: 10 characters, a zero, "junk" and a final zero
    // make the 16 bytes.
    storeInstallDir (REG_SZ, std::string ("C:\\Tarvell\0junk\0", 16));
    EXPECT_EQ (quorlan::launchLibrarian(), 1);
    const auto requests = platform::shellRequests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].file, longest + "\\PatchVault.exe");
    EXPECT_EQ (requests[1].file, "C:\\Tarvell\\PatchVault.exe");
}

TEST_F (LibrarianLink, SendPostsTheCurrentPatchCommandAtOnceToARunningLibrarian)
{
    storeInstallFolder (librarianFolder);
    RunningLibrarianWindow librarian;
    // With both windows open the first look succeeds, so neither a start nor a pause is needed.
    commandWindow.emplace();

    quorlan::sendToLibrarian (countingPause());

    EXPECT_TRUE (platform::shellRequests().empty());
    EXPECT_TRUE (pauses.empty());
    const auto posted = postedToCommandWindow();
    ASSERT_EQ (posted.size(), 1u);
    EXPECT_EQ (posted[0].window, commandWindow->handle);
    EXPECT_EQ (posted[0].message, 19313u);
    EXPECT_EQ (posted[0].wParam, WPARAM (0x4B704772));
    EXPECT_EQ (posted[0].lParam, 0);

    // It is a posted message: the command window's thread takes it from its queue.
    platform::dispatchPendingMessages();
    ASSERT_EQ (ScopedWindow::delivered().size(), 1u);
    EXPECT_EQ (ScopedWindow::delivered()[0].hwnd, commandWindow->handle);
    EXPECT_EQ (ScopedWindow::delivered()[0].wParam, WPARAM (0x4B704772));
}

TEST_F (LibrarianLink, SendWaitsForAFreshlyStartedLibrariansCommandWindow)
{
    storeInstallFolder (librarianFolder);
    const struct
    {
        const char* what;
        int appearsDuringPause; // 0: never
        // The window is looked for before the first pause and after each one. One that appears in
        // pause 5 is found after 5 pauses, and one that never appears costs all 40, which is 4
        // seconds at 100 ms each.
        size_t pausesTaken;
        size_t postsMade;
    } cases[] = {
        { "during the first pause", 1, 1, 1 },
        { "during the fifth pause", 5, 5, 1 },
        { "during the last pause, seen by the final look", 40, 40, 1 },
        { "never", 0, 40, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        platform::clearShellRequests();
        platform::clearPostedMessages();
        // The pause numbers start again from an empty list, and a window left from the previous
        // case would be found at once.
        pauses.clear();
        commandWindow.reset();

        quorlan::sendToLibrarian (countingPause (c.appearsDuringPause));

        EXPECT_EQ (platform::shellRequests().size(), 1u);
        EXPECT_EQ (pauses.size(), c.pausesTaken);
        EXPECT_EQ (pauses, std::vector<int> (c.pausesTaken, 100));
        const auto posted = postedToCommandWindow();
        ASSERT_EQ (posted.size(), c.postsMade);
        if (c.postsMade > 0)
        {
            EXPECT_EQ (posted[0].wParam, WPARAM (0x4B704772));
        }
    }

    // A librarian whose command window is there as soon as it has started gets it at once.
    platform::clearPostedMessages();
    pauses.clear();
    commandWindow.reset();
    // The window opens inside the shell call, so it is there before the first look and no pause is
    // taken.
    onStart = [this] { commandWindow.emplace(); };
    quorlan::sendToLibrarian (countingPause());
    EXPECT_TRUE (pauses.empty());
    EXPECT_EQ (postedToCommandWindow().size(), 1u);
}

TEST_F (LibrarianLink, SendDoesNotWaitWhenTheStartFails)
{
    storeInstallFolder (librarianFolder);
    shellResult = SE_ERR_FNF;

    EXPECT_EQ (quorlan::launchLibrarian(), -1);
    // The window would appear during the first pause, so a send that waited in spite of the failed
    // start would also post, and both checks below would catch it.
    quorlan::sendToLibrarian (countingPause (1));

    // One start from the direct launch and one from the send.
    EXPECT_EQ (platform::shellRequests().size(), 2u);
    EXPECT_TRUE (pauses.empty());
    EXPECT_TRUE (platform::postedMessages().empty());
}

TEST_F (LibrarianLink, ShowStartsAStoppedLibrarianAndAsksARunningOneToComeUp)
{
    storeInstallFolder (librarianFolder);

    quorlan::showLibrarian();
    EXPECT_EQ (platform::shellRequests().size(), 1u);
    EXPECT_TRUE (platform::postedMessages().empty()) << "a just started librarian got a command";

    platform::clearShellRequests();
    // From here on the librarian counts as running, so showing it posts a command and starts
    // nothing.
    RunningLibrarianWindow librarian;
    commandWindow.emplace();
    quorlan::showLibrarian();
    EXPECT_TRUE (platform::shellRequests().empty());
    const auto posted = postedToCommandWindow();
    ASSERT_EQ (posted.size(), 1u);
    EXPECT_EQ (posted[0].message, 19313u);
    EXPECT_EQ (posted[0].wParam, WPARAM (0x4B705368));
    EXPECT_EQ (posted[0].lParam, 0);
}

TEST_F (LibrarianLink, PostsAndWaitsOnlyForTheCommandWindowOfItsClassAndTitle)
{
    EXPECT_FALSE (quorlan::postToLibrarian (quorlan::librarianShowCode));
    {
        // Each of these two windows matches in one respect and differs in the other, so a search
        // by class alone or by title alone would find the wrong one.
        ScopedWindow otherTitle ("BigPlover", "Other");
        ScopedWindow otherClass ("SmallPlover", "PloverWindow");
        RunningLibrarianWindow librarian;
        EXPECT_FALSE (quorlan::postToLibrarian (quorlan::librarianShowCode));
        EXPECT_EQ (quorlan::waitForLibrarianWindow (3, 7, countingPause()), nullptr);
        // Three tries without success take three pauses of the given length.
        EXPECT_EQ (pauses, (std::vector<int>{ 7, 7, 7 }));
    }
    EXPECT_TRUE (platform::postedMessages().empty());

    pauses.clear();
    // A count of zero or less takes no pause. A negative length is raised to 0 but the pauses
    // still happen, so the third call adds two zeros.
    EXPECT_EQ (quorlan::waitForLibrarianWindow (0, 100, countingPause()), nullptr);
    EXPECT_EQ (quorlan::waitForLibrarianWindow (-5, 100, countingPause()), nullptr);
    EXPECT_EQ (quorlan::waitForLibrarianWindow (2, -20, countingPause()), nullptr);
    EXPECT_EQ (pauses, (std::vector<int>{ 0, 0 })) << "a negative pause waits nothing";

    pauses.clear();
    const auto found = quorlan::waitForLibrarianWindow (10, 100, countingPause (3));
    ASSERT_TRUE (commandWindow.has_value());
    EXPECT_EQ (found, static_cast<void*> (commandWindow->handle));
    // The wait ends as soon as the window is found, after 3 of the 10 pauses allowed.
    EXPECT_EQ (pauses.size(), 3u);
    // The code is passed on unchanged as wParam, whether or not it is one of the two known
    // commands.
    EXPECT_TRUE (quorlan::postToLibrarian (0x01020304u));
    const auto posted = postedToCommandWindow();
    ASSERT_EQ (posted.size(), 1u);
    EXPECT_EQ (posted[0].wParam, WPARAM (0x01020304u));
}
