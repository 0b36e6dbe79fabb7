// The global strip on a patch tree of its own: layout, the patch name through the connection
// states, the last-parameter read-out, the patch and librarian buttons, and the window-size menu
// with the headless editor following it.

#include "LibrarianMachine.h"
#include "ShellFixture.h"

#include "MessagePump.h"
#include "Snapshot.h"
#include "WidgetTestSupport.h"
#include "controls/GlobalControls.h"
#include "model/ProjectTree.h"
#include "plugin/GUI.h"

#include <cmath>
#include <limits>

using namespace tarvell::test;

namespace
{
/** Counts the window-size menus the settings button asks for; a real menu cannot be shown
    without a display. */
class MenuCountingStrip : public GlobalControls
{
public:
    using GlobalControls::GlobalControls;
    void showZoomMenu() override { ++menusShown; }
    int menusShown = 0;
};

/** A registry store of the test's own, empty at first; the previous store comes back after. */
class ScopedRegistryStore
{
public:
    // The variable has to be set before the reload, which is what makes the platform layer turn to
    // the store under `folder`.
    explicit ScopedRegistryStore (const juce::File& folder)
    {
        variable.emplace ("TARVELL_REGISTRY",
                          folder.getChildFile ("registry").getFullPathName().toStdString());
        tarvell::platform::reloadRegistry();
    }

    ~ScopedRegistryStore()
    {
        // Ends the override before the reload. Left to the member's own destruction, it would end
        // only after this body, and the reload would still see the test's folder.
        variable.reset();
        tarvell::platform::reloadRegistry();
    }

private:
    // Optional so that the destructor can choose the moment the override ends.
    std::optional<ScopedEnvironment> variable;
};

// Each test gets its own home folder, registry store, tree and strip. The strip stands alone, in
// no window, so its callbacks stay unset until a test assigns them.
class StripTest : public ::testing::Test
{
protected:
    StripTest()
    {
        // These records belong to the platform layer, not to the fixture, so entries left by an
        // earlier test would otherwise be counted in this one.
        tarvell::platform::clearShellRequests();
        tarvell::platform::clearPostedMessages();
        strip.setSize (290, 199);
        strip.setVisible (true); // for hit tests; it is on no desktop
    }

    juce::ValueTree section (const juce::Identifier& id) { return tree.getChildWithName (id); }

    // A ValueTree is a handle on a shared node, so writing through the local copy changes the
    // fixture's tree, which the strip follows.
    void write (const juce::Identifier& sectionId, const juce::Identifier& id, int value)
    {
        auto s = section (sectionId);
        setParameterInt (s, id, value);
    }

    juce::String patchName() { return strip.getPatchNameLabel().getText(); }
    juce::String readOutName() { return strip.getParameterNameLabel().getText(); }
    juce::String readOutValue() { return strip.getParameterValueLabel().getText(); }

    // The order of these members matters: the registry store needs home.folder, and the strip is
    // built last, on the finished tree. Destruction runs the other way, so the strip goes while
    // its tree, registry and home still exist.
    ScopedHome home;
    ScopedRegistryStore registry{ home.folder };
    juce::ValueTree tree = buildProjectTree();
    MenuCountingStrip strip{ tree };
};

struct Placement
{
    const char* child;
    juce::Component& component;
    juce::Rectangle<int> bounds;
};

// Compares the bounds as text, so a mismatch prints both rectangles as "x y w h", and goes on
// after one to report the others.
void expectPlacements (const std::vector<Placement>& placements)
{
    for (const auto& p : placements)
    {
        SCOPED_TRACE (p.child);
        EXPECT_EQ (p.component.getBounds().toString(), p.bounds.toString());
    }
}
} // namespace

TEST_F (StripTest, LaysOutEveryChildAtTheDesignSize)
{
    auto& s = strip;
    // With a margin of 4 on each side, 290 leaves 282. The value read-out takes a quarter of that,
    // 70, and the name the rest less a gap of 4: 282 - 70 - 4 = 208. The librarian row is
    // symmetrical: the send button starts 44 from the left edge and the launch button ends at 219
    // + 27 = 246, which is 44 from the right.
    expectPlacements ({
        { "settings button", s.getSettingsButton(), { 6, 10, 24, 24 } },
        { "device label", s.getDeviceLabel(), { 4, 4, 282, 30 } },
        { "patch caption", s.getPatchCaption(), { 8, 34, 274, 20 } },
        { "patch name", s.getPatchNameLabel(), { 4, 54, 282, 24 } },
        { "Patch Up", s.getPatchUpButton(), { 4, 86, 139, 28 } },
        { "Patch Down", s.getPatchDownButton(), { 147, 86, 135, 28 } },
        { "send button", s.getSendButton(), { 44, 126, 27, 23 } },
        { "send label", s.getSendLabel(), { 71, 120, 60, 28 } },
        { "launch label", s.getLaunchLabel(), { 159, 120, 60, 28 } },
        { "launch button", s.getLaunchButton(), { 219, 126, 27, 23 } },
        { "parameter name", s.getParameterNameLabel(), { 4, 167, 208, 28 } },
        { "parameter value", s.getParameterValueLabel(), { 216, 167, 70, 28 } },
        { "last-parameter caption", s.getLastParameterCaption(), { 7, 154, 135, 13 } },
        { "value caption", s.getValueCaption(), { 148, 154, 135, 13 } },
    });

    for (auto* child : s.getChildren())
        EXPECT_TRUE (child->isVisible());
    // The table above places 14 children, so a child added to the strip fails here until it gets a
    // row of its own.
    EXPECT_EQ (s.getNumChildComponents(), 14);
}

TEST_F (StripTest, KeepsTheLibrarianButtonsWholeWhenTooNarrowForTheirLabels)
{
    // 62 pixels inside the margin, less than the 80 the librarian row gives up on each side.
    strip.setSize (70, 199);
    auto& s = strip;
    // The same divisions on 62 pixels: the value gets 62 / 4 = 15 and the name 62 - 15 - 4 = 43.
    // In the librarian row the labels shrink to zero width while both buttons keep their 27 by 23
    // and end up on the same spot.
    expectPlacements ({
        { "device label", s.getDeviceLabel(), { 4, 4, 62, 30 } },
        { "patch caption", s.getPatchCaption(), { 8, 34, 54, 20 } },
        { "Patch Up", s.getPatchUpButton(), { 4, 86, 29, 28 } },
        { "Patch Down", s.getPatchDownButton(), { 37, 86, 25, 28 } },
        { "send button", s.getSendButton(), { 31, 126, 27, 23 } },
        { "send label", s.getSendLabel(), { 44, 120, 0, 28 } },
        { "launch label", s.getLaunchLabel(), { 44, 120, 0, 28 } },
        { "launch button", s.getLaunchButton(), { 31, 126, 27, 23 } },
        { "parameter name", s.getParameterNameLabel(), { 4, 167, 43, 28 } },
        { "parameter value", s.getParameterValueLabel(), { 51, 167, 15, 28 } },
        { "last-parameter caption", s.getLastParameterCaption(), { 7, 154, 25, 13 } },
        { "value caption", s.getValueCaption(), { 38, 154, 25, 13 } },
    });

    // Smaller than its own margins: nothing gets a negative size.
    for (const auto size : { juce::Point<int> (3, 5), juce::Point<int> (0, 0) })
    {
        strip.setSize (size.x, size.y);
        for (auto* child : strip.getChildren())
        {
            SCOPED_TRACE (child->getBounds().toString());
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
        }
    }
}

TEST_F (StripTest, ShowsTheLastChangedParameterWithItsValueButNotThePerformanceControllers)
{
    EXPECT_EQ (readOutName(), "ParamName");
    EXPECT_EQ (readOutValue(), "0.0");

    // Nothing pumps messages between a write and its check, so the read-out has to follow the tree
    // within the write itself. A ValueTree tells its listeners only about real changes, so the
    // number written must differ from the one already there.
    write (ParameterIds::filter, ParameterIds::filter1Frequency, 77);
    EXPECT_EQ (readOutName(), "Filter1 Frequency");
    EXPECT_EQ (readOutValue(), "77");

    for (const auto& controller :
         { ParameterIds::modWheel, ParameterIds::pitch, ParameterIds::expression,
           ParameterIds::velocity, ParameterIds::aftTouchDepth })
    {
        SCOPED_TRACE (controller.toString());
        // Both read-outs must keep the earlier change; 100 differs from 77, so a controller that
        // got through would show in the value as well as in the name.
        write (ParameterIds::modulation, controller, 100);
        EXPECT_EQ (readOutName(), "Filter1 Frequency");
        EXPECT_EQ (readOutValue(), "77");
    }

    // The editor's own choice of effect slot is a tree property like any other.
    write (ParameterIds::fx, ParameterIds::fxSlot, 3);
    EXPECT_EQ (readOutName(), "Fx Slot");
    EXPECT_EQ (readOutValue(), "3");

    // A value below zero, and a property of the root that is not a parameter.
    write (ParameterIds::oscillator, ParameterIds::osc1SemitoneOffset, -12);
    EXPECT_EQ (readOutName(), "Osc1 Semitone Offset");
    EXPECT_EQ (readOutValue(), "-12");
    tree.setProperty (ParameterIds::patchName, "Warm Pad", nullptr);
    EXPECT_EQ (readOutName(), "Osc1 Semitone Offset");

    // The longest parameter name, for a look at how the read-out fits it.
    write (ParameterIds::fx, ParameterIds::arpeggiatorPatternButton8, 1);
    EXPECT_EQ (readOutName(), "Arpeggiator Pattern Button8");
    strip.setConnected (true);
    saveSnapshot (strip, "strip-longest-parameter-name");
}

// The label depends on the connection and on the tree's patchName together: empty at first,
// "Disconnected" once a name arrives or the connection ends, and the name itself only while
// connected.
TEST_F (StripTest, ShowsThePatchNameOnlyWhileConnected)
{
    EXPECT_EQ (patchName(), "") << "without a synthesizer the name stays empty";

    tree.setProperty (ParameterIds::patchName, "Early Name", nullptr);
    EXPECT_EQ (patchName(), "Disconnected");

    strip.setConnected (true);
    EXPECT_EQ (patchName(), "Early Name") << "a name that came first is read on connecting";

    tree.setProperty (ParameterIds::patchName, "Dumped Name", nullptr);
    EXPECT_EQ (patchName(), "Dumped Name");

    strip.setConnected (false);
    EXPECT_EQ (patchName(), "Disconnected");
    // The tree takes the new name although the label does not show it; reconnecting then reads it
    // from there, with no further write.
    tree.setProperty (ParameterIds::patchName, "While Away", nullptr);
    EXPECT_EQ (patchName(), "Disconnected");
    EXPECT_EQ (readOutName(), "ParamName") << "the name is no parameter";

    strip.setConnected (true);
    EXPECT_EQ (patchName(), "While Away");
}

TEST_F (StripTest, StepsPatchesOnlyOnceTheOwnerConnectedTheStep)
{
    strip.getPatchUpButton().triggerClick();
    strip.getPatchDownButton().triggerClick();
    // triggerClick only posts the click, so both must be delivered here, while onPatchStep is
    // still empty. Left in the queue, they would reach the callback set below and make five steps
    // out of three. An empty std::function throws when called, so this also shows that the strip
    // checks it first.
    pumpPending();

    std::vector<bool> steps;
    strip.onPatchStep = [&] (bool up) { steps.push_back (up); };
    strip.getPatchUpButton().triggerClick();
    strip.getPatchDownButton().triggerClick();
    strip.getPatchUpButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return steps.size() == 3; }));
    EXPECT_EQ (steps, (std::vector<bool>{ true, false, true }));
}

TEST_F (StripTest, TheSettingsButtonTakesAPressThatLandsOnTheDeviceLabel)
{
    // The middle of the settings button, 6 + 12 and 10 + 12. The device label covers 4 to 286 by 4
    // to 34 and so contains the point too; the button gets the press only if it lies in front.
    const juce::Point<int> press (18, 22);
    ASSERT_TRUE (strip.getDeviceLabel().getBounds().contains (press));
    auto* target = strip.getComponentAt (press);
    ASSERT_EQ (target, &strip.getSettingsButton());

    // The menu opens on the press itself, not on the release.
    const auto local = target->getLocalPoint (&strip, press);
    // Mouse events carry positions relative to the component that receives them: (18, 22) in the
    // strip is (12, 12) in the button.
    target->mouseDown (tarvell::test::mouseAt (*target, local));
    EXPECT_EQ (strip.menusShown, 1);
    target->mouseUp (tarvell::test::mouseAt (*target, local));
    EXPECT_EQ (strip.menusShown, 1);
}

TEST_F (StripTest, LibrarianButtonsSendThePatchAndBringTheLibrarianUp)
{
    // Not installed: nothing is started and nothing posted.
    strip.getSendButton().triggerClick();
    strip.getLaunchButton().triggerClick();
    // The clicks are posted, so without this the two checks below would pass before either button
    // had acted.
    pumpPending();
    EXPECT_TRUE (tarvell::platform::shellRequests().empty());
    EXPECT_TRUE (tarvell::platform::postedMessages().empty());

    storeInstallFolder (librarianFolder);
    strip.getLaunchButton().triggerClick();
    pumpPending();
    ASSERT_EQ (tarvell::platform::shellRequests().size(), 1u);
    EXPECT_EQ (tarvell::platform::shellRequests()[0].file,
               std::string (librarianFolder) + "\\PatchVault.exe");

    // Drops the start recorded above, so that the last check of this test speaks only of the
    // clicks that follow.
    tarvell::platform::clearShellRequests();
    // While these two objects live, the buttons find a running librarian: both post to its command
    // window, in the order of the clicks, and launch starts no second program.
    RunningLibrarianWindow librarian;
    LibrarianCommandWindow commands;
    strip.getSendButton().triggerClick();
    strip.getLaunchButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([] { return postedToCommandWindow().size() == 2; }));
    const auto posted = postedToCommandWindow();
    EXPECT_EQ (posted[0].wParam, WPARAM (0x4B704772));
    EXPECT_EQ (posted[1].wParam, WPARAM (0x4B705368));
    EXPECT_TRUE (tarvell::platform::shellRequests().empty());
}

//==================================================================================================
TEST (StripZoom, ShowsTheStoredZoomAsAWholePercentage)
{
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    // Rounds to the nearest percent: 0.756 gives 75.6 and so 76, 0.754 gives 75. Zero, negative
    // and non-finite numbers fall back to 100, as does 2.2e7, whose 2.2e9 percent exceeds the int
    // maximum of 2147483647. A tiny positive zoom is not replaced: 0.004 rounds to 0.
    const struct
    {
        double stored;
        int percent;
    } cases[] = {
        { 1.0, 100 },     { 1.25, 125 },          { 0.6, 60 },       { 0.756, 76 },
        { 0.754, 75 },    { 0.004, 0 },           { 3.999, 400 },    { 0.0, 100 },
        { -0.75, 100 },   { std::nan (""), 100 }, { infinity, 100 }, { -infinity, 100 },
        { 1.0e300, 100 }, { 2.2e7, 100 }, // its percentage would not fit an int
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        EXPECT_EQ (GlobalControls::zoomPercentFor (c.stored), c.percent);
    }
}

TEST_F (StripTest, OffersTheSevenSizesUnderAHeaderWithTheStoredOne)
{
    // The strip as the root component builds it, handed the editor's zoom.
    GUI window (tree);
    // The row without a stored zoom must stay first, since the later ones write to the same home
    // and nothing removes the entry again. "4" is kept although the menu does not offer 400 %, so
    // the range the window accepts is wider than the list.
    const struct
    {
        const char* stored; // null: nothing stored
        const char* header;
    } cases[] = {
        { nullptr, "Size (100%)" },
        { "1.25", "Size (125%)" },
        { "0.75", "Size (75%)" },
        { "not a number", "Size (100%)" },
        { "-2", "Size (100%)" },
        { "inf", "Size (100%)" },
        // What the window uses: a zoom it does not take opens it at 100 %.
        { "20", "Size (100%)" },
        { "0.4", "Size (100%)" },
        { "1.5abc", "Size (100%)" },
        { "2,5", "Size (100%)" },
        { "4", "Size (400%)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored != nullptr ? c.stored : "(nothing)");
        if (c.stored != nullptr)
        {
            // The preferences are shared with the strip; read them again from the file.
            home.storeZoom (c.stored);
            juce::SharedResourcePointer<UserPreferences>()->propertiesFile->reload();
        }

        const auto menu = window.getGlobalControls().buildZoomMenu();
        juce::PopupMenu::MenuItemIterator items (menu);
        ASSERT_TRUE (items.next());
        EXPECT_TRUE (items.getItem().isSectionHeader);
        EXPECT_EQ (items.getItem().text, c.header);

        std::vector<std::pair<int, juce::String>> offered;
        while (items.next())
        {
            // The size in use is named in the header alone: even with 1.25 stored, the 125% item
            // is not ticked. An item's ID is its percentage, which is what applyZoomMenuResult
            // later receives.
            const auto& item = items.getItem();
            EXPECT_TRUE (item.isEnabled);
            EXPECT_FALSE (item.isTicked);
            offered.emplace_back (item.itemID, item.text);
        }
        EXPECT_EQ (offered, (std::vector<std::pair<int, juce::String>>{ { 60, "60%" },
                                                                        { 75, "75%" },
                                                                        { 100, "100%" },
                                                                        { 125, "125%" },
                                                                        { 150, "150%" },
                                                                        { 175, "175%" },
                                                                        { 200, "200%" } }));
    }
}

TEST_F (StripTest, ShowsAndHandsOnOnlyTheZoomItsOwnerGaveIt)
{
    // Whatever the settings file holds, a strip that no window handed a zoom knows none.
    home.storeZoom ("1.25");
    juce::SharedResourcePointer<UserPreferences>()->propertiesFile->reload();
    // Builds a new menu on each call, so the header reflects zoomInUse as it is at that moment.
    const auto header = [&]
    {
        const auto menu = strip.buildZoomMenu();
        juce::PopupMenu::MenuItemIterator items (menu);
        return items.next() ? items.getItem().text : juce::String();
    };
    EXPECT_EQ (header(), "Size (100%)");
    // 75 is a size the menu offers, but with no onZoomChosen set the choice goes nowhere and the
    // stored 1.25 stays.
    strip.applyZoomMenuResult (75);
    EXPECT_EQ (
        juce::SharedResourcePointer<UserPreferences>()->propertiesFile->getValue ("zoomFactor"),
        "1.25");

    std::vector<double> chosen;
    strip.zoomInUse = [] { return 1.75f; };
    strip.onZoomChosen = [&] (double zoom) { chosen.push_back (zoom); };
    EXPECT_EQ (header(), "Size (175%)");
    // 0 stands for a dismissed menu and 74 is not offered, so only 60 and 200 reach the callback,
    // as 60 / 100 and 200 / 100. The comparison below is exact: a zoom that passed through a float
    // would not equal 0.6.
    for (const int result : { 0, 60, 74, 200 })
        strip.applyZoomMenuResult (result);
    EXPECT_EQ (chosen, (std::vector<double>{ 0.6, 2.0 }));
}

TEST_F (StripTest, ChoosingASizeStoresItAndTheEditorFollows)
{
    Shell shell;
    struct Recorder : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override
        {
            messages.add (message);
        }
        juce::StringArray messages;
    } recorder;
    juce::SharedResourcePointer<UserPreferences> preferences;
    preferences->addActionListener (&recorder);
    ASSERT_EQ (shell.editor->getBounds().getWidth(), 1067);
    // The strip inside the shell's window, not the fixture's own, which is connected to no editor.
    auto& windowStrip =
        dynamic_cast<quorlan::ZeltControlEditor&> (*shell.editor).getGUI().getGlobalControls();

    windowStrip.applyZoomMenuResult (75);
    EXPECT_EQ (preferences->propertiesFile->getValue ("zoomFactor"), "0.75");
    // On disk before anything else runs: a stop right after the choice keeps it.
    EXPECT_EQ (UserPreferences::getOptions().getDefaultFile().loadFileAsString().contains (
                   "name=\"zoomFactor\" val=\"0.75\""),
               true);
    // The editor resizes only once messages run. From 1067 by 600 at full size, 0.75 gives 800.25
    // by 450, hence a width of 800; 200 % below doubles both sides.
    ASSERT_TRUE (pumpUntil ([&] { return shell.editor->getWidth() == 800; }));
    EXPECT_EQ (shell.editor->getHeight(), 450);
    EXPECT_EQ (recorder.messages, juce::StringArray ("zoomFactor"));

    // Dismissed, or anything the menu does not offer: nothing stored, nothing announced.
    for (const int result : { 0, -1, 1, 74, 80, 201, std::numeric_limits<int>::max() })
    {
        SCOPED_TRACE (result);
        windowStrip.applyZoomMenuResult (result);
    }
    // Gives an announcement that was wrongly sent time to arrive; without it the count could still
    // be 1 merely because the message was waiting.
    pumpPending();
    EXPECT_EQ (preferences->propertiesFile->getValue ("zoomFactor"), "0.75");
    EXPECT_EQ (recorder.messages.size(), 1);

    windowStrip.applyZoomMenuResult (200);
    ASSERT_TRUE (pumpUntil ([&] { return shell.editor->getWidth() == 2134; }));
    EXPECT_EQ (shell.editor->getHeight(), 1200);
    // The broadcaster does not own its listeners, and the shell is destroyed after the recorder,
    // so the recorder has to be taken off the list while it still exists.
    preferences->removeActionListener (&recorder);
}

TEST (StripZoomMenu, DismissingStoresNothingAndALateAnswerAfterTheStripWentDoesNothing)
{
    ScopedHome home;
    // Held by the test itself, so the same preferences object is still there to be read after the
    // window has gone.
    juce::SharedResourcePointer<UserPreferences> preferences;
    std::function<void (int)> answer;
    {
        GUI window (buildProjectTree());
        auto& strip = window.getGlobalControls();
        answer = strip.makeZoomMenuCallback();
        answer (0);
        EXPECT_FALSE (preferences->propertiesFile->containsKey ("zoomFactor"));
        // A second callback, left unanswered while the strip exists; `answer` is declared outside
        // the block so that it outlives the window.
        answer = strip.makeZoomMenuCallback();
    }
    // 150 is a size the menu offers, so it is not turned away as a dismissal would be: the
    // callback has to notice that its strip is gone and not reach into it.
    answer (150);
    EXPECT_FALSE (preferences->propertiesFile->containsKey ("zoomFactor"));
}
