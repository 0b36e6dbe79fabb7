/*
 * Checks the Win32 window functions that the platform layer provides: who receives a message, how
 * windows are found, and when calls must fail. The fixture registers one window class per test,
 * and windows are created either on the test's own thread or on a WindowThread with its own loop.
 * Results are read from what window procedures recorded, from the thread's message queue, or from
 * the last error. Windows have to be destroyed before their class is unregistered.
 */
#include "StandInTest.h"
#include "WindowThread.h"

#include "MessagePump.h"
#include "platform/JuceMessageThread.h"

#include <juce_events/juce_events.h>

using namespace tarvell;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{
constexpr const char* testClass = "TarvellTestWindow";

// Registers the class anew for each test. Unregistering it at the end also catches a forgotten
// window, because a class with windows left cannot be removed.
class Windows : public test::StandInTest
{
protected:
    void SetUp() override
    {
        StandInTest::SetUp();
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof (windowClass);
        // This procedure records only for windows whose user data points to a WindowThread.
        // Windows from createHere have none, so their messages go to DefWindowProcA.
        windowClass.lpfnWndProc = &test::WindowThread::procedure;
        windowClass.hInstance = GetModuleHandleA (nullptr);
        windowClass.lpszClassName = testClass;
        ASSERT_NE (RegisterClassExA (&windowClass), 0);
    }

    void TearDown() override
    {
        EXPECT_TRUE (UnregisterClassA (testClass, GetModuleHandleA (nullptr)));
        StandInTest::TearDown();
    }

    // The calling thread becomes the owner of the window and must be the one to destroy it.
    static HWND createHere (const char* title, HWND parent = nullptr)
    {
        return CreateWindowExA (0, testClass, title, 0, 0, 0, 0, 0, parent, nullptr,
                                GetModuleHandleA (nullptr), nullptr);
    }
};

// Both lists grow together: entry i of `threads` is the thread on which message i arrived.
struct Recorder
{
    std::vector<UINT> messages;
    std::vector<DWORD> threads;
};

LRESULT CALLBACK recordingProcedure (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE is the first message here and brings the pointer given to CreateWindowExA.
    // Storing it before the lookup below lets this message be recorded as well.
    if (message == WM_NCCREATE)
    {
        auto* create = reinterpret_cast<CREATESTRUCTA*> (lParam);
        SetWindowLongPtrA (window, GWLP_USERDATA,
                           reinterpret_cast<LONG_PTR> (create->lpCreateParams));
    }
    // Without a recorder the message is only passed on.
    if (auto* recorder = reinterpret_cast<Recorder*> (GetWindowLongPtrA (window, GWLP_USERDATA)))
    {
        recorder->messages.push_back (message);
        recorder->threads.push_back (GetCurrentThreadId());
    }
    return DefWindowProcA (window, message, wParam, lParam);
}
} // namespace

TEST_F (Windows, AMessageReachesAWindowOnlyOnTheThreadThatCreatedIt)
{
    test::WindowThread owner (testClass, nullptr, HWND_MESSAGE);
    ASSERT_NE (owner.window, nullptr);

    EXPECT_TRUE (PostMessageA (owner.window, WM_USER + 1, 10, 0));
    // The procedure answers with wParam + 1, so 20 gives 21. A sent message is finished when the
    // call returns, even though it runs on the owner's thread.
    EXPECT_EQ (SendMessageA (owner.window, WM_USER + 2, 20, 0), 21)
        << "the sender gets the procedure's result";
    EXPECT_TRUE (PostMessageA (owner.window, WM_USER + 3, 30, 0));
    EXPECT_EQ (SendMessageA (owner.window, WM_USER + 4, 40, 0), 41);
    // Ends the loop first, so that the posted messages have been handled before the list is read.
    owner.stop();

    const auto deliveries = owner.deliveries();
    ASSERT_EQ (deliveries.size(), 4u);
    for (const auto& d : deliveries)
        EXPECT_EQ (d.thread, owner.threadId);
    // Sent messages go before posted ones; the posted ones keep their order.
    std::vector<WPARAM> posted;
    // The order between sent and posted messages is left out of the check; only 10 before 30 is
    // required.
    for (const auto& d : deliveries)
        if (d.message == WM_USER + 1 || d.message == WM_USER + 3)
            posted.push_back (d.wParam);
    EXPECT_THAT (posted, ElementsAre (10u, 30u));
}

TEST_F (Windows, TheJuceMessageThreadReceivesTheMessagesOfItsWindows)
{
    // The hook comes before the window, so that JUCE's loop can serve it.
    platform::installJuceMessageThreadHook();
    ASSERT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
    // A window created on JUCE's message thread is served by JUCE's loop from then on.
    HWND window = createHere ("on the message thread");
    ASSERT_NE (window, nullptr);
    struct Seen
    {
        std::atomic<int> count{ 0 };
        std::atomic<DWORD> thread{ 0 };
    };
    // Static because the window procedure below must be a plain function pointer and so cannot
    // capture a local variable. The count is set back in case the test runs more than once in a
    // process.
    static Seen seen;
    seen.count = 0;
    SetWindowLongPtrA (
        window, GWLP_WNDPROC,
        reinterpret_cast<LONG_PTR> (+[] (HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT
                                    {
                                        if (m == WM_USER + 7)
                                        {
                                            // The thread is stored before the count goes up, so
                                            // whoever sees a count of 1 also sees the right
                                            // thread.
                                            seen.thread = GetCurrentThreadId();
                                            ++seen.count;
                                            return 0;
                                        }
                                        return DefWindowProcA (w, m, wp, lp);
                                    }));

    // Posted from another thread, delivered on this one by JUCE's loop.
    HANDLE poster = CreateThread (
        nullptr, 0,
        [] (LPVOID w) -> DWORD
        { return PostMessageA (static_cast<HWND> (w), WM_USER + 7, 0, 0) ? 0 : 1; },
        window, 0, nullptr);
    // The poster ends while no loop is running here, which shows that posting does not wait for
    // delivery. The message is handled inside pumpUntil.
    WaitForSingleObject (poster, INFINITE);
    CloseHandle (poster);

    EXPECT_TRUE (test::pumpUntil ([] { return seen.count == 1; }));
    EXPECT_EQ (seen.thread.load(), GetCurrentThreadId());
    EXPECT_TRUE (DestroyWindow (window));
}

TEST_F (Windows, FindWindowLooksForTopLevelWindowsByClassAndTitle)
{
    WNDCLASSEXA other{};
    other.cbSize = sizeof (other);
    other.lpfnWndProc = DefWindowProcA;
    other.hInstance = GetModuleHandleA (nullptr);
    other.lpszClassName = "BigPlover";
    // The atom is kept because one case below looks the class up by it instead of by name.
    const ATOM atom = RegisterClassExA (&other);
    ASSERT_NE (atom, 0);

    HWND librarian = createHere ("Tarvell Librarian");
    // Three windows share the title PloverWindow: this one at top level, one that is message-only
    // and one that is a child. Only this one may be found by FindWindowA.
    HWND command = CreateWindowExA (0, "BigPlover", "PloverWindow", WS_OVERLAPPEDWINDOW, 0, 0, 10,
                                    10, nullptr, nullptr, GetModuleHandleA (nullptr), nullptr);
    HWND hidden = CreateWindowExA (0, "BigPlover", "PloverWindow", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                   nullptr, GetModuleHandleA (nullptr), nullptr);
    HWND child = createHere ("PloverWindow", librarian);

    // A null class or title matches anything, and both are compared without regard to letter case.
    // An expected null means that no top-level window fits.
    const struct
    {
        const char* className;
        const char* title;
        HWND expected;
    } cases[] = {
        { nullptr, "Tarvell Librarian", librarian },
        { nullptr, "tarvell librarian", librarian },
        { "bigplover", "PloverWindow", command },
        { MAKEINTATOM (atom), nullptr, command },
        { "BigPlover", "Other", nullptr },
        { testClass, "PloverWindow", nullptr }, // the child is not top level
        { "NoSuchClass", nullptr, nullptr },
    };
    for (const auto& c : cases)
    {
        // An atom passed as a class name is a small number in a pointer's place, so it must be
        // sorted out before a string is built from it.
        SCOPED_TRACE (std::string (c.className != nullptr && !IS_INTRESOURCE (c.className)
                                       ? c.className
                                       : "(atom or none)")
                      + " / " + (c.title != nullptr ? c.title : "(any)"));
        EXPECT_EQ (FindWindowA (c.className, c.title), c.expected);
    }

    // The message-only window is found when HWND_MESSAGE is named as the parent, and the child
    // when its parent is named.
    EXPECT_EQ (FindWindowExA (HWND_MESSAGE, nullptr, "BigPlover", nullptr), hidden);
    EXPECT_EQ (FindWindowExA (librarian, nullptr, nullptr, "PloverWindow"), child);
    // `command` is the only top-level window of its class, so nothing remains after it.
    EXPECT_EQ (FindWindowExA (nullptr, command, "BigPlover", nullptr), nullptr)
        << "the search starts after the given window";

    DestroyWindow (librarian);
    EXPECT_FALSE (IsWindow (child)) << "children go with their parent";
    DestroyWindow (command);
    DestroyWindow (hidden);
    EXPECT_TRUE (UnregisterClassA ("BigPlover", GetModuleHandleA (nullptr)));
}

TEST_F (Windows, AWindowSeesCreationAndDestructionAndKeepsItsUserData)
{
    WNDCLASSEXA recording{};
    recording.cbSize = sizeof (recording);
    recording.lpfnWndProc = recordingProcedure;
    recording.hInstance = GetModuleHandleA (nullptr);
    recording.lpszClassName = "Recording";
    ASSERT_NE (RegisterClassExA (&recording), 0);
    // Registering the name again fails and leaves the first registration in force, as the window
    // created next shows.
    EXPECT_EQ (RegisterClassExA (&recording), 0);
    EXPECT_EQ (GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    Recorder recorder;
    HWND window = CreateWindowExA (0, "Recording", nullptr, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, HWND_MESSAGE, nullptr,
                                   GetModuleHandleA (nullptr), &recorder);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (GetWindowLongPtrA (window, GWLP_USERDATA), reinterpret_cast<LONG_PTR> (&recorder));
    // The class cannot go while its window exists; the same call succeeds after DestroyWindow.
    EXPECT_FALSE (UnregisterClassA ("Recording", GetModuleHandleA (nullptr)));
    EXPECT_EQ (GetLastError(), ERROR_CLASS_HAS_WINDOWS);

    // Another thread may neither destroy the window nor receive its messages.
    HANDLE thread = CreateThread (
        nullptr, 0,
        [] (LPVOID w) -> DWORD
        { return DestroyWindow (static_cast<HWND> (w)) ? 0 : GetLastError(); },
        window, 0, nullptr);
    // The refusal happens on the other thread, whose last error is its own, so the error code
    // travels back as the thread's exit code.
    WaitForSingleObject (thread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread (thread, &code);
    EXPECT_EQ (code, static_cast<DWORD> (ERROR_ACCESS_DENIED));
    CloseHandle (thread);

    PostMessageA (window, WM_USER, 0, 0);
    MSG message{};
    ASSERT_TRUE (PeekMessageA (&message, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageA (&message);
    // Nothing else was queued: creation messages reach the procedure directly and not through the
    // queue.
    EXPECT_FALSE (PeekMessageA (&message, nullptr, 0, 0, PM_REMOVE));

    EXPECT_TRUE (DestroyWindow (window));
    // Two messages from creation, the posted one, and two from destruction. The refused attempt of
    // the other thread left no trace.
    EXPECT_THAT (recorder.messages,
                 ElementsAre (WM_NCCREATE, WM_CREATE, WM_USER, WM_DESTROY, WM_NCDESTROY));
    EXPECT_FALSE (IsWindow (window));
    EXPECT_FALSE (SetWindowLongPtrA (window, GWLP_USERDATA, 1));
    EXPECT_EQ (GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_TRUE (UnregisterClassA ("Recording", GetModuleHandleA (nullptr)));
    EXPECT_FALSE (UnregisterClassA ("Recording", GetModuleHandleA (nullptr)));
    EXPECT_EQ (GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F (Windows, RefusesToPostDeviceEventsThatCarryAPointer)
{
    HWND window = createHere ("target");
    // An arrival is refused even with a null lParam: the event code decides, not the pointer.
    // DBT_DEVNODES_CHANGED carries no data and may be posted.
    EXPECT_FALSE (PostMessageA (window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0));
    EXPECT_EQ (GetLastError(), ERROR_MESSAGE_SYNC_ONLY);
    EXPECT_TRUE (PostMessageA (window, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0));
    DestroyWindow (window);
    EXPECT_FALSE (PostMessageA (window, WM_USER, 0, 0));
    EXPECT_EQ (GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F (Windows, RecordsEveryMessagePostedToAWindowWithItsClassAndTitle)
{
    // The record is shared by the whole process, so entries from earlier tests are dropped first.
    platform::clearPostedMessages();
    HWND first = createHere ("first");
    HWND second = createHere ("second");
    HWND hidden = CreateWindowExA (0, testClass, "hidden", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleA (nullptr), nullptr);

    EXPECT_TRUE (PostMessageA (first, WM_USER + 1, 0x4B704772, 7));
    EXPECT_TRUE (PostMessageA (nullptr, WM_USER + 2, 0, 0)); // to the thread: no window
    // Gives one entry per top-level window, in the order first, second. The message-only window
    // gets nothing.
    EXPECT_TRUE (PostMessageA (HWND_BROADCAST, WM_USER + 3, 1, 2));
    DestroyWindow (second);
    // A post that fails is not recorded. With one direct post and two from the broadcast, the
    // count is 3.
    EXPECT_FALSE (PostMessageA (second, WM_USER + 4, 0, 0));

    const auto posted = platform::postedMessages();
    ASSERT_EQ (posted.size(), 3u) << "the broadcast reaches the two top-level windows";
    EXPECT_EQ (posted[0].window, first);
    EXPECT_EQ (posted[0].windowClass, testClass);
    EXPECT_EQ (posted[0].windowTitle, "first");
    EXPECT_EQ (posted[0].message, WM_USER + 1u);
    EXPECT_EQ (posted[0].wParam, WPARAM (0x4B704772));
    EXPECT_EQ (posted[0].lParam, 7);
    EXPECT_EQ (posted[1].window, first);
    // The entry outlives its window: `second` is already destroyed, yet its title can still be
    // read.
    EXPECT_EQ (posted[2].window, second);
    EXPECT_EQ (posted[2].windowTitle, "second");
    EXPECT_EQ (posted[2].message, WM_USER + 3u);

    // Recording does not deliver: the messages still wait in the queue.
    MSG message{};
    EXPECT_TRUE (PeekMessageA (&message, first, 0, 0, PM_REMOVE));
    EXPECT_EQ (message.wParam, WPARAM (0x4B704772));
    platform::clearPostedMessages();
    EXPECT_TRUE (platform::postedMessages().empty());
    DestroyWindow (first);
    DestroyWindow (hidden);
    // Empties this thread's queue, so that the thread message and what remains of the broadcast do
    // not turn up in a later test.
    while (PeekMessageA (&message, nullptr, 0, 0, PM_REMOVE))
    {
    }
}

TEST_F (Windows, ValidatesDeviceNotificationFiltersAndReportsUnregisteringTwice)
{
    HWND window = createHere (nullptr, HWND_MESSAGE);
    DEV_BROADCAST_DEVICEINTERFACE_A filter{};
    filter.dbcc_size = sizeof (filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = KSCATEGORY_AUDIO;

    HDEVNOTIFY registration =
        RegisterDeviceNotificationA (window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    ASSERT_NE (registration, nullptr);

    auto shortFilter = filter;
    // 28 bytes cover the three leading fields and the GUID, 12 + 16, and leave no room for the
    // name. Such a size is refused as invalid data.
    shortFilter.dbcc_size = 28;
    EXPECT_EQ (RegisterDeviceNotificationA (window, &shortFilter, DEVICE_NOTIFY_WINDOW_HANDLE),
               nullptr);
    EXPECT_EQ (GetLastError(), ERROR_INVALID_DATA);
    EXPECT_EQ (RegisterDeviceNotificationA (reinterpret_cast<HWND> (0x44), &filter, 0), nullptr);
    EXPECT_EQ (GetLastError(), ERROR_INVALID_HANDLE);

    EXPECT_TRUE (UnregisterDeviceNotification (registration));
    EXPECT_FALSE (UnregisterDeviceNotification (registration));
    // The second call is noted as a handle fault. Taking the note here also clears it, or TearDown
    // would report it as a failure.
    EXPECT_THAT (platform::takeHandleFaults(), ElementsAre (HasSubstr ("device notification")));
    DestroyWindow (window);
}

TEST_F (Windows, TheWindowsOfAThreadGoWhenTheThreadEnds)
{
    HWND window = nullptr;
    // A thread function cannot capture, so the address of `window` goes in as the parameter and
    // the new handle comes back through it.
    HANDLE thread = CreateThread (
        nullptr, 0,
        [] (LPVOID out) -> DWORD
        {
            *static_cast<HWND*> (out) =
                CreateWindowExA (0, testClass, "left behind", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleA (nullptr), nullptr);
            return 0;
        },
        &window, 0, nullptr);
    // The handle may be read only after the thread has ended; by then its window must be gone,
    // though nobody called DestroyWindow.
    WaitForSingleObject (thread, INFINITE);
    CloseHandle (thread);
    ASSERT_NE (window, nullptr);
    EXPECT_FALSE (IsWindow (window));
}

TEST_F (Windows, AThreadLoopEndsAtItsQuitMessage)
{
    HANDLE thread = CreateThread (
        nullptr, 0,
        [] (LPVOID) -> DWORD
        {
            // The quit message makes GetMessageA return 0, which ends the loop, and brings the 5
            // in wParam. The thread returns it as its exit code.
            PostQuitMessage (5);
            MSG message{};
            while (GetMessageA (&message, nullptr, 0, 0) > 0)
            {
            }
            return static_cast<DWORD> (message.wParam);
        },
        nullptr, 0, nullptr);
    WaitForSingleObject (thread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread (thread, &code);
    EXPECT_EQ (code, 5u);
    CloseHandle (thread);
    // No thread has this id, so the post fails at once with its own error code.
    EXPECT_FALSE (PostThreadMessageA (0xFFFFFFF0u, WM_USER, 0, 0));
    EXPECT_EQ (GetLastError(), ERROR_INVALID_THREAD_ID);
}
