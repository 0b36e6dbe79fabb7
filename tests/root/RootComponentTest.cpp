/*
 * Builds the root component on a fresh project tree, with no device behind it, and checks its
 * layout, page switching, patch steps, connection display and links to the parameters. Every test
 * gets its own tree and GUI from the fixture. Button tests use triggerClick(), which only posts a
 * message, so they pump the message queue before looking at the result. The other tests call the
 * component or change the tree directly, then read the outcome from the child components, the
 * tree, ControlBinder or a WriteRecorder.
 */
#include "MessagePump.h"
#include "Snapshot.h"
#include "WriteRecorder.h"
#include "controls/ControlBinder.h"
#include "controls/EnvelopeControls.h"
#include "model/ParameterIds.h"
#include "model/ProjectTree.h"
#include "pages/effects/EffectNames.h"
#include "plugin/GUI.h"

#include <gtest/gtest.h>

namespace
{
using R = juce::Rectangle<int>;

class RootComponent : public ::testing::Test
{
protected:
    // Must stay above `gui`, which is built from it: members are constructed in order and
    // destroyed in reverse, so the tree is there for the GUI's whole life.
    juce::ValueTree tree = buildProjectTree();
    GUI gui{ tree };
};

/** The one page that is shown, or null when none or several are. */
juce::Component* shownPage (GUI& gui)
{
    juce::Component* shown = nullptr;
    for (auto* page : gui.getPages())
        if (page->isVisible())
        {
            // Two visible pages give null, so a page left showing behind the new one fails the
            // caller's comparison.
            if (shown != nullptr)
                return nullptr;
            shown = page;
        }
    return shown;
}
/** Every envelope panel titled `title` below `c`. */
void findEnvelopes (juce::Component& c, const juce::String& title,
                    std::vector<EnvelopeControls*>& found)
{
    // Searches depth first and does not ask whether a panel is visible, which lets a test find
    // panels on pages that are not showing.
    for (auto* child : c.getChildren())
    {
        if (auto* panel = dynamic_cast<EnvelopeControls*> (child);
            panel != nullptr && panel->getTitle() == title)
            found.push_back (panel);
        findEnvelopes (*child, title, found);
    }
}
} // namespace

TEST_F (RootComponent, HoldsItsChildrenInOrderAtTheirPlaces)
{
    EXPECT_EQ (gui.getBounds(), R (0, 0, 1067, 600));
    // One strip, five pages and five tabs. The tabs come last and so lie in front of the pages,
    // which matters because they overlap: a tab ends at 2 + 296 = 298 while the pages begin at
    // 292.
    ASSERT_EQ (gui.getNumChildComponents(), 11);
    EXPECT_EQ (gui.getChildComponent (0), &gui.getGlobalControls());
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (gui.getChildComponent (1 + i), gui.getPages()[i]);
        EXPECT_EQ (gui.getChildComponent (6 + i), gui.getTabs()[i]);
    }
    EXPECT_EQ (gui.getGlobalControls().getBounds(), R (2, 0, 290, 199));
    // The tabs stack without gaps below the strip, each top being the previous top plus height:
    // 199 + 36 = 235, and so on to 563 + 37 = 600, the full height.
    const R tabs[] = { { 2, 199, 296, 36 },
                       { 2, 235, 296, 160 },
                       { 2, 395, 296, 68 },
                       { 2, 463, 296, 100 },
                       { 2, 563, 296, 37 } };
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (gui.getTabs()[i]->getBounds(), tabs[i]);
        EXPECT_EQ (gui.getPages()[i]->getBounds(), R (292, 0, 775, 600));
    }
    const char* names[] = { "Perform Page", "Oscillators Page", "Filters Page", "Modulation Page",
                            "Effects Page" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (gui.getPages()[i]->getName(), names[i]);
}

TEST_F (RootComponent, KeepsItsDesignSizeAndIsDrawnScaledAtAZoom)
{
    // A transform changes how a component is drawn, not its bounds, so the layout stays in design
    // units. Only the image grows: 600 * 1.5 = 900, and 1067 * 1.5 = 1600.5, for which 1600 is
    // expected.
    gui.scale = 1.5f;
    gui.setTransform (juce::AffineTransform::scale (1.5f));
    EXPECT_EQ (gui.getBounds(), R (0, 0, 1067, 600));
    EXPECT_EQ (gui.getTabs()[4]->getBounds(), R (2, 563, 296, 37));
    const auto image = tarvell::test::renderComponent (gui, 1.5f);
    EXPECT_EQ (image.getWidth(), 1600);
    EXPECT_EQ (image.getHeight(), 900);
}

TEST_F (RootComponent, OpensOnTheOscillatorsPageAndEachTabShowsItsPageOnly)
{
    EXPECT_TRUE (gui.getTabs()[1]->getToggleState());
    EXPECT_EQ (shownPage (gui), gui.getPages()[1]);

    // Begins away from the page already open, returns to it later, and visits page 4 twice to show
    // that a page can be left and reopened.
    for (int i : { 0, 2, 3, 4, 1, 4 })
    {
        SCOPED_TRACE (i);
        gui.getTabs()[i]->triggerClick();
        tarvell::test::pumpPending();
        EXPECT_EQ (shownPage (gui), gui.getPages()[i]);
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ (gui.getTabs()[j]->getToggleState(), i == j);
    }
}

TEST_F (RootComponent, PassesPatchStepsOnOnlyOnceTheyAreWired)
{
    auto& strip = gui.getGlobalControls();
    strip.getPatchUpButton().triggerClick();
    tarvell::test::pumpPending(); // nothing wired yet: nothing happens, nothing breaks

    std::vector<bool> steps;
    gui.onPatchStep = [&steps] (bool up) { steps.push_back (up); };
    strip.getPatchUpButton().triggerClick();
    strip.getPatchDownButton().triggerClick();
    tarvell::test::pumpPending();
    // Two entries only: the click made before the wiring is not kept and delivered later.
    EXPECT_EQ (steps, (std::vector<bool>{ true, false }));
}

TEST_F (RootComponent, ShowsTheConnectionOnThePagesAndTabsButNotTheStrip)
{
    gui.showDisconnected();
    for (auto* c : gui.getPagesAndTabs())
    {
        EXPECT_FALSE (c->isEnabled());
        EXPECT_NEAR (c->getAlpha(), 0.5f, 0.01f); // kept in eight bits
    }
    EXPECT_TRUE (gui.getGlobalControls().isEnabled());
    EXPECT_EQ (gui.getGlobalControls().getPatchNameLabel().getText(), "Disconnected");
    tarvell::test::saveSnapshot (gui, "root_disconnected");

    // The name changes while the label still reads "Disconnected", so reconnecting has to take the
    // tree's current name and not one remembered from before.
    tree.setProperty (ParameterIds::patchName, "Warm Pad", nullptr);
    gui.showConnected();
    for (auto* c : gui.getPagesAndTabs())
    {
        EXPECT_TRUE (c->isEnabled());
        EXPECT_NEAR (c->getAlpha(), 1.0f, 0.01f);
    }
    EXPECT_EQ (gui.getGlobalControls().getPatchNameLabel().getText(), "Warm Pad");
}

TEST_F (RootComponent, ShowsEveryParameterOfThePatchSomewhere)
{
    // Parameters that no control shows, and why.
    const juce::StringArray leftOut = {
        "Distort1 Output Level", // set on the synthesizer's panel only; no editor edits it
        "Distort2 Output Level",
        "Touch Hold", // read when an animate button is let go; the page shows no control for it
    };
    // The effect editors are made when first shown: make each, as showing it would.
    for (auto* page : gui.getPages())
        if (auto* effects = dynamic_cast<EffectsPage*> (page))
            for (int type = 0; type < quorlan::numEffectTypes; ++type)
                effects->getEditControls().getEditor (type);
    // The loop covers the properties of the tree's direct children; those of the root itself, such
    // as the patch name, are not checked.
    juce::StringArray missing;
    int checked = 0;
    for (const auto& section : tree)
        for (int i = 0; i < section.getNumProperties(); ++i)
        {
            const auto id = section.getPropertyName (i);
            ++checked;
            if (!ControlBinder::anyShows (tree, id) && !leftOut.contains (id.toString()))
                missing.add (section.getType().toString() + ": " + id.toString());
            // Checks the exceptions the other way round: once a control shows one of them, the
            // test fails until it is taken off the list.
            if (leftOut.contains (id.toString()))
            {
                EXPECT_FALSE (ControlBinder::anyShows (tree, id)) << id.toString();
            }
        }
    // Keeps the test from passing on an empty or much reduced tree, where nothing could be
    // missing.
    EXPECT_GT (checked, 480);
    EXPECT_TRUE (missing.isEmpty()) << missing.joinIntoString ("\n");
}

TEST_F (RootComponent, TheAmpEnvelopeDraggedOnTheModulationPageMovesTheOscillatorsPage)
{
    std::vector<EnvelopeControls*> onModulation, onOscillators;
    findEnvelopes (*gui.getPages()[3], "Amp Envelope", onModulation);
    findEnvelopes (*gui.getPages()[1], "Amp Envelope", onOscillators);
    ASSERT_FALSE (onModulation.empty());
    ASSERT_EQ (onOscillators.size(), 1u);

    // Starting from the panel's present shape leaves its other fields as they were, so exactly the
    // four parameters below are expected to be written.
    auto shape = onModulation.front()->getGraphic().getShape();
    shape.attack = 0.25f;
    shape.decay = 0.5f;
    shape.sustainLevel = 0.75f;
    shape.release = 0.6f;
    tarvell::test::WriteRecorder recorder (tree);
    // Calling an empty std::function would throw, so the handler is checked first. It is then
    // called directly, in place of a mouse drag.
    ASSERT_TRUE (onModulation.front()->onShapeChange);
    onModulation.front()->onShapeChange (shape);

    EXPECT_EQ (recorder.writes, juce::StringArray ({ "AmpEnv Attack", "AmpEnv Decay",
                                                     "AmpEnv Sustain Level", "AmpEnv Release" }));
    const auto oscillator = tree.getChildWithName (ParameterIds::oscillator);
    // Compared with what the tree now holds rather than with 0.6 or 0.25, since a parameter stored
    // as an integer cannot keep every fraction.
    const auto shown = onOscillators.front()->getGraphic().getShape();
    EXPECT_FLOAT_EQ (shown.release,
                     getParameterNormalised (oscillator, ParameterIds::ampEnvRelease));
    EXPECT_FLOAT_EQ (shown.attack, getParameterNormalised (oscillator, ParameterIds::ampEnvAttack));
    // Every panel of that title on the modulation page must follow, not just the one whose handler
    // was called.
    for (auto* panel : onModulation)
        EXPECT_FLOAT_EQ (panel->getGraphic().getShape().release, shown.release);
}
