/*
 * Drives the effects page against a bare project tree, with no synthesizer behind it, and checks
 * both directions of the binding. A test either sets parameters on the tree and reads what the
 * controls show, or works a control and reads the tree back. Tree writes and synchronous knob
 * changes take effect before the next statement, while button clicks are queued and need the
 * message loop pumped before their result is read. A WriteRecorder on the section lists the
 * property writes, so a control that answered a refresh by writing its value back would show up as
 * an extra entry. The fixture starts with bypass in the five slots and the first slot selected,
 * and several expectations rest on that.
 */
#include "pages/effects/EffectsPage.h"
#include "MessagePump.h"
#include "MouseEvents.h"
#include "Snapshot.h"
#include "WriteRecorder.h"
#include "model/ParameterIds.h"
#include "model/ProjectTree.h"
#include "pages/effects/EffectNames.h"

#include <gtest/gtest.h>

namespace
{
using tarvell::test::WriteRecorder;

// Slots are counted from 0 in the code but from 1 in the parameter names, so slot 0 gives "Fx
// Slot1 Effect Select".
juce::Identifier slotEffect (int slot)
{
    return juce::Identifier ("Fx Slot" + juce::String (slot + 1) + " Effect Select");
}

class EffectsPageTest : public ::testing::Test
{
protected:
    EffectsPageTest() { page.setSize (775, 600); }

    // Assigns types from the first slot onwards and leaves the slots past the end of the list as
    // they were: setTypes ({ 7 }) changes slot 1 alone. The list may have at most five entries.
    // The types are written one after another, so the page refreshes between them as well.
    void setTypes (std::initializer_list<int> types)
    {
        int slot = 0;
        for (auto t : types)
            setParameterInt (fx, slotEffect (slot++), t);
    }

    // Returns the editor in view, or null when none or more than one is visible. Comparing the
    // result with an expected editor therefore also proves that the others are hidden.
    juce::Component* visibleEditor()
    {
        juce::Component* shown = nullptr;
        int count = 0;
        for (int t = 0; t < quorlan::numEffectTypes; ++t)
            if (auto* e = page.getEditControls().getEditor (t); e != nullptr && e->isVisible())
            {
                shown = e;
                ++count;
            }
        return count == 1 ? shown : nullptr;
    }

    // triggerClick posts a message instead of clicking at once, so the queue is pumped here and
    // callers can check the outcome straight away.
    void clickSlot (int slot)
    {
        page.getRoutingControls().getSlot (slot).triggerClick();
        tarvell::test::pumpPending();
    }

    // Members are initialised in the order of declaration: the section is looked up in the root
    // and the page is built from the section, so these three must keep their order.
    juce::ValueTree root = buildProjectTree();
    juce::ValueTree fx = root.getChildWithName (ParameterIds::fx);
    EffectsPage page{ fx };
};
} // namespace

TEST_F (EffectsPageTest, RefreshingTheSlotsFollowsTheSelectedSlotAndTheTypesHeldElsewhere)
{
    // Slots 1 and 3 hold bypass together, which is allowed, while the other three slots hold
    // different effects.
    setTypes ({ 0, 6, 0, 14, 10 });
    auto& edit = page.getEditControls();
    auto& routing = page.getRoutingControls();

    struct Case
    {
        // The selected slot counts from 0, and the lit matrix cell is the type that slot holds.
        // The disabled cells are the types held by the other slots, bypass left out. With slot 2
        // selected, its own type 6 stays enabled and 10 and 14 are disabled, though slots 1 and 3
        // both hold 0.
        int selected;
        const char* title;
        int lit;
        std::vector<int> disabled;
    };
    const Case cases[] = {
        { 0, "Slot 1: BYPASS", 0, { 6, 10, 14 } },
        { 1, "Slot 2: Delay 1", 6, { 10, 14 } },
        { 3, "Slot 4: Gator", 14, { 6, 10 } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        setParameterInt (fx, ParameterIds::fxSlot, c.selected);
        EXPECT_EQ (edit.getTitle(), c.title);
        EXPECT_EQ (edit.getMatrix().getSelectedIndex(), c.lit);
        for (int t = 0; t < quorlan::numEffectTypes; ++t)
            EXPECT_EQ (edit.getMatrix().isCellDisabled (t),
                       std::find (c.disabled.begin(), c.disabled.end(), t) != c.disabled.end())
                << t;
        EXPECT_EQ (visibleEditor(), edit.getEditor (getParameterInt (fx, slotEffect (c.selected))));
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ (routing.getSlot (s).getToggleState(), s == c.selected);
    }
    // The last case left slot 4 selected, so the editor in view has to be the one for type 14.
    EXPECT_EQ (dynamic_cast<GatorControls*> (edit.getEditor (14)), visibleEditor());
    EXPECT_FALSE (routing.getSlot (0).hasAnEffect());
    EXPECT_TRUE (routing.getSlot (1).hasAnEffect());
    EXPECT_EQ (routing.getSlot (4).getChooser().getDisplayText(), "Chorus 1");
}

TEST_F (EffectsPageTest, PickingASlotWritesOnlyTheSelectionAndThePickedSlotAgainWritesNothing)
{
    WriteRecorder recorder (fx);
    // The first slot is selected from the start, so this click picks what is already picked.
    clickSlot (0);
    EXPECT_TRUE (recorder.writes.isEmpty());
    clickSlot (2);
    EXPECT_EQ (recorder.writes, juce::StringArray ("Fx Slot"));
    EXPECT_EQ (getParameterInt (fx, ParameterIds::fxSlot), 2);
    EXPECT_TRUE (page.getRoutingControls().getSlot (2).getToggleState());
    clickSlot (2);
    // The recorder was not cleared, so a size of 1 means that the second click on slot 3 added
    // nothing.
    EXPECT_EQ (recorder.writes.size(), 1);
}

TEST_F (EffectsPageTest, TypesHeldByOtherSlotsAreGreyedAndSkippedButBypassIsAlwaysThere)
{
    setTypes ({ 0, 6, 0, 0, 0 });
    auto& slot1 = page.getRoutingControls().getSlot (0);
    auto& slot2 = page.getRoutingControls().getSlot (1);

    // Builds the slot's menu as it would open now and looks up one type by its item id, which is
    // the type plus one. The slot's own current type must be ticked as well as enabled to count,
    // and a type missing from the menu counts as not enabled.
    const auto enabled = [] (EffectSlotControls& slot, int type)
    {
        juce::PopupMenu menu;
        slot.fillEffectMenu (menu, slot.getChooser().getIndex());
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == type + 1)
                return it.getItem().isEnabled
                       && (type != slot.getChooser().getIndex() || it.getItem().isTicked);
        return false;
    };
    EXPECT_FALSE (enabled (slot1, 6));
    EXPECT_TRUE (enabled (slot2, 6));
    EXPECT_TRUE (enabled (slot1, 0));
    EXPECT_TRUE (enabled (slot2, 0));

    // The wheel passes over "Delay 1", which slot 2 holds.
    setParameterInt (fx, slotEffect (0), 5);
    // The empty braces zero the remaining fields, so the event is a plain, unreversed upward step.
    // From type 5 that step would reach 6, but slot 2 holds 6, so slot 1 lands on 7.
    juce::MouseWheelDetails up{};
    up.deltaY = 1.0f;
    const juce::MouseEvent* none = nullptr;
    (void) none;
    slot1.getChooser().mouseWheelMove (tarvell::test::mouseAt (slot1, {}), up);
    EXPECT_EQ (getParameterInt (fx, slotEffect (0)), 7);
    EXPECT_EQ (page.getEditControls().getMatrix().getSelectedIndex(), 7);
}

TEST_F (EffectsPageTest, ABypassSlotIsFlatWithoutAmountYetItsKnobStillWritesItsLevel)
{
    auto& slot3 = page.getRoutingControls().getSlot (2);
    EXPECT_FALSE (slot3.hasAnEffect());
    WriteRecorder recorder (fx);
    // The synchronous notification runs the knob's callback inside setValue, so the write is
    // already recorded on the next line.
    slot3.getAmountKnob().setValue (0.4, juce::sendNotificationSync);
    EXPECT_EQ (recorder.writes, juce::StringArray ("FxSlot3 Level"));
    setParameterNormalised (fx, ParameterIds::fxSlot3Level, 0.9f);
    // The knob is compared with the level read back from the tree, not with 0.9, so the check
    // still holds if storing the value rounds it to a step.
    EXPECT_NEAR (slot3.getAmountKnob().getValue(),
                 getParameterNormalised (fx, ParameterIds::fxSlot3Level), 1e-6);
}

TEST_F (EffectsPageTest, BindsEveryControlAndNoRefreshWritesBack)
{
    // The recorder is attached before the tree is changed, so it counts the test's own writes
    // together with anything the controls would write in response.
    WriteRecorder recorder (fx);
    setParameterInt (fx, ParameterIds::fxRouting, 5);
    setParameterNormalised (fx, ParameterIds::fxFeedback, 0.3f);
    setParameterNormalised (fx, ParameterIds::dryWetBalance, 0.6f);
    setParameterInt (fx, ParameterIds::chorderOn, 1);
    EXPECT_EQ (recorder.writes.size(), 4); // only the four writes above: no refresh wrote back
    auto& routing = page.getRoutingControls();
    EXPECT_TRUE (routing.getRoutingButton (5).getToggleState());
    EXPECT_EQ (routing.getRouting(), 5);
    EXPECT_TRUE (page.getChordToggle().getToggleState());

    recorder.writes.clear();
    routing.getRoutingButton (2).triggerClick();
    tarvell::test::pumpPending();
    EXPECT_EQ (recorder.writes, juce::StringArray ("Fx Routing"));
    EXPECT_EQ (getParameterInt (fx, ParameterIds::fxRouting), 2);
    // Clicking the lit routing button again must leave the list at the single entry from the first
    // click.
    routing.getRoutingButton (2).triggerClick();
    tarvell::test::pumpPending();
    EXPECT_EQ (recorder.writes.size(), 1);

    // Out-of-range values from the synthesizer are ignored.
    for (auto [id, value] : { std::pair<juce::Identifier, int> (ParameterIds::fxRouting, 8),
                              std::pair<juce::Identifier, int> (ParameterIds::fxSlot, 7),
                              std::pair<juce::Identifier, int> (slotEffect (0), 15) })
    {
        // The three values lie outside their ranges: routings end at 7, slots at 4 and types at
        // 14. The whole property array is set directly instead of through setParameterInt, and the
        // routing shown must stay at 2 throughout.
        fx.setProperty (id, juce::Array<juce::var> ({ value, 0, 20 }), nullptr);
        EXPECT_EQ (routing.getRouting(), 2);
    }
}

TEST (EffectsPageConstruction, WritesNothingAndShowsTheTreeFromTheStart)
{
    // The tree is filled before the page exists, which the fixture cannot do because it builds its
    // page first. The recorder is attached between the two, so it sees what the constructor writes
    // and none of the setup.
    auto root = buildProjectTree();
    auto fx = root.getChildWithName (ParameterIds::fx);
    setParameterInt (fx, ParameterIds::fxSlot, 2);
    setParameterInt (fx, slotEffect (2), 8);
    setParameterInt (fx, ParameterIds::fxRouting, 4);
    setParameterInt (fx, ParameterIds::vocoderOn, 1);

    WriteRecorder recorder (fx);
    EffectsPage page (fx);
    EXPECT_TRUE (recorder.writes.isEmpty());
    EXPECT_EQ (page.getEditControls().getTitle(), "Slot 3: Reverb 1");
    EXPECT_EQ (page.getRoutingControls().getRouting(), 4);
    EXPECT_TRUE (dynamic_cast<VocoderControls&> (page.getPanel (1)).onToggle.getToggleState());
}

// Only one editor shows at a time: each is made the first time it is shown, and shows the
// tree's values from then on.
TEST_F (EffectsPageTest, AnEffectEditorIsMadeWhenFirstShownAndShowsTheTreeAtOnce)
{
    auto& edit = page.getEditControls();
    const auto editorsMade = [&] { return edit.getNumChildComponents() - 1; }; // and the matrix
    // Bypass has an editor of its own, so the count starts at one and not at zero.
    EXPECT_EQ (editorsMade(), 1); // every slot holds "BYPASS"

    // Index 1 is the second delay, which is effect type 7. Its time is set while that editor does
    // not exist yet, so the knob can only show 0.25 if the editor reads the tree when it is made.
    const auto time = delayParameterName (1, DelayKey::time);
    setParameterNormalised (fx, time, 0.25f);
    setTypes ({ 7 });
    EXPECT_EQ (editorsMade(), 2);
    auto* delay = dynamic_cast<DelayControls*> (edit.getEditor (7));
    ASSERT_NE (delay, nullptr);
    EXPECT_TRUE (delay->isVisible());
    auto& timeKnob = delay->getKnob (0).getKnob();
    EXPECT_FLOAT_EQ ((float) timeKnob.getValue(), getParameterNormalised (fx, time));

    setParameterNormalised (fx, time, 0.75f);
    EXPECT_FLOAT_EQ ((float) timeKnob.getValue(), getParameterNormalised (fx, time));

    // Leaving the type hides its editor without deleting it. Coming back must give the same
    // pointer and an unchanged count, so references to an editor's knobs stay valid across type
    // changes.
    setTypes ({ 0 });
    EXPECT_FALSE (delay->isVisible());
    setTypes ({ 7 });
    EXPECT_EQ (edit.getEditor (7), delay);
    EXPECT_TRUE (delay->isVisible());
    EXPECT_EQ (editorsMade(), 2);
}

TEST (EffectsPageCoverage, EveryEffectsParameterButTheDistortionOutputLevelsIsOnThePage)
{
    auto root = buildProjectTree();
    auto fx = root.getChildWithName (ParameterIds::fx);
    EffectsPage page (fx);
    // The loop runs over the properties the section really has, so a parameter added to the tree
    // later fails here until the page binds it or the exception below covers it. The exception
    // works both ways: the distortion output levels must stay unbound.
    for (int i = 0; i < fx.getNumProperties(); ++i)
    {
        const auto id = fx.getPropertyName (i);
        SCOPED_TRACE (id.toString());
        const bool leftToThePanel =
            id.toString().endsWith ("Output Level") && id.toString().startsWith ("Distort");
        EXPECT_EQ (page.bindsParameter (id), !leftToThePanel);
    }
}

TEST_F (EffectsPageTest, TheTabRowShowsOnePanelAndOnlyAChangeCallsBack)
{
    auto& tabs = page.getTabControls();
    EXPECT_EQ (tabs.getBounds(), juce::Rectangle<int> (18, 448, 456, 23));
    int calls = 0;
    // The page's own callback is kept and called from the counting one. Replacing it outright
    // would stop the panels from switching, and the visibility checks at the end would fail.
    const auto previous = tabs.onTabChanged;
    tabs.onTabChanged = [&] (int tab)
    {
        ++calls;
        previous (tab);
    };
    const auto clickAt = [&tabs] (int x) {
        tabs.mouseDown (tarvell::test::mouseAt (tabs, { x, 10 }));
    };
    clickAt (50);  // the selected tab
    clickAt (101); // the gap
    EXPECT_EQ (calls, 0);
    clickAt (150);
    EXPECT_EQ (calls, 1);
    // The caption of the selected tab has colour index 1 and the other one falls back to 0.
    EXPECT_EQ (tabs.getCaption (1).getColourIndex(), 1);
    EXPECT_EQ (tabs.getCaption (0).getColourIndex(), 0);
    EXPECT_FALSE (page.getPanel (0).isVisible());
    EXPECT_TRUE (page.getPanel (1).isVisible());
    EXPECT_FALSE (page.getPanel (2).isVisible());
}

TEST_F (EffectsPageTest, TheVocalTunePanelSharesTheGateAndWritesItsChoices)
{
    auto& vocoder = dynamic_cast<VocoderControls&> (page.getPanel (1));
    auto& vocalTune = dynamic_cast<VocalTuneControls&> (page.getPanel (2));
    // Knob 7 here and knob 9 of the vocoder panel are bound to the same gate threshold, so the
    // value travels through the tree to the other panel.
    vocalTune.getKnob (7).setValue (0.7, juce::sendNotificationSync);
    EXPECT_NEAR (vocoder.getKnob (9).getValue(),
                 getParameterNormalised (fx, ParameterIds::vocoderGateThreshold), 1e-6);
    // The comparison above would also hold if nothing had been written, as both sides would keep
    // the old value. This bound shows that the 0.7 really arrived.
    EXPECT_GT (vocoder.getKnob (9).getValue(), 0.6);

    vocalTune.scaleChooser.handleMenuResult (4 + 1);
    EXPECT_EQ (getParameterInt (fx, ParameterIds::vocalTuneScaleType), 4);
    EXPECT_EQ (vocalTune.scaleChooser.getDisplayText(), "HarMinor");
    vocalTune.keyChooser.handleMenuResult (6 + 1);
    EXPECT_EQ (getParameterInt (fx, ParameterIds::vocalTuneScaleKey), 6);

    // The type names are the synthesizer's own: 0 is "Noise".
    setParameterInt (fx, ParameterIds::vocoderSibType, 0);
    EXPECT_EQ (vocoder.typeChooser.getDisplayText(), "Noise");

    WriteRecorder recorder (fx);
    vocoder.onToggle.triggerClick();
    tarvell::test::pumpPending();
    EXPECT_EQ (getParameterInt (fx, ParameterIds::vocoderOn), 1);
    setParameterInt (fx, ParameterIds::vocoderOn, 0);
    EXPECT_FALSE (vocoder.onToggle.getToggleState());
    // One entry comes from the click and one from the test's own write that turns the vocoder off.
    // A third would mean that the toggle wrote back while being refreshed.
    EXPECT_EQ (recorder.writes, juce::StringArray ({ "Vocoder On", "Vocoder On" }));
}

TEST_F (EffectsPageTest, LaysOutAtThePageSize)
{
    using R = juce::Rectangle<int>;
    // Bounds are relative to the parent component, so the matrix, editor, slot and knob positions
    // further down count from the corner of their own section and not of the page.
    EXPECT_EQ (page.getEditControls().getBounds(), R (18, 14, 739, 148));
    EXPECT_EQ (page.getRoutingControls().getBounds(), R (18, 174, 739, 243));
    EXPECT_EQ (page.getPanControls().getBounds(), R (593, 448, 164, 138));
    EXPECT_EQ (page.getChordToggle().getBounds(), R (554, 448, 27, 23));
    EXPECT_EQ (page.getPanel (0).getBounds(), R (18, 471, 563, 115));
    EXPECT_EQ (page.getEditControls().getMatrix().getBounds(), R (8, 8, 140, 132));
    EXPECT_EQ (page.getEditControls().getEditor (10)->getBounds(), R (154, 14, 571, 120));
    auto& routing = page.getRoutingControls();
    // The eight routing buttons form two rows of four, with 4 pixels between neighbours: button 5
    // sits under button 1, at x 186 and y 208.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (routing.getRoutingButton (i).getBounds(), R (186 * i, 169, 182, 35));
        EXPECT_EQ (routing.getRoutingButton (i + 4).getBounds(), R (186 * i, 208, 182, 35));
    }
    // Slots are 100 wide at a pitch of 124, so the last one starts at 568.
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ (routing.getSlot (s).getBounds(), R (72 + 124 * s, 48, 100, 86));
    EXPECT_EQ (routing.getFeedbackKnob().getBounds(), R (7, 95, 54, 54));
    EXPECT_EQ (routing.getDryWetKnob().getBounds(), R (682, 70, 54, 54));

    auto& vocalTune = dynamic_cast<VocalTuneControls&> (page.getPanel (2));
    EXPECT_EQ (vocalTune.getKnob (0).getBounds(), R (14, 20, 72, 72));
    EXPECT_EQ (vocalTune.getKnob (8).getBounds(), R (495, 20, 54, 54));
    EXPECT_EQ (vocalTune.insertChooser.getBounds(), R (414, 87, 46, 18));
    auto& vocoder = dynamic_cast<VocoderControls&> (page.getPanel (1));
    EXPECT_EQ (vocoder.getKnob (10).getBounds(), R (506, 20, 54, 54));
    EXPECT_EQ (vocoder.freezeToggle.getBounds(), R (109, 88, 27, 23));
    EXPECT_EQ (vocoder.modeCaption.getBounds(), R (136, 87, 91, 18));
    EXPECT_EQ (vocoder.sourceChooser.getBounds(), R (497, 87, 56, 18));
}

TEST_F (EffectsPageTest, TheFeedbackDiscIsDimmedForTheRoutingsWithoutFeedback)
{
    // The slots stay the same for all the pictures, so a difference between two of them comes from
    // the routing alone.
    setTypes ({ 2, 6, 8, 10, 14 });
    auto& routing = page.getRoutingControls();
    const auto renderAt = [&] (int r)
    {
        setParameterInt (fx, ParameterIds::fxRouting, r);
        return tarvell::test::renderComponent (routing);
    };
    // Just this strip is compared, because other parts of the picture may change with the routing
    // too.
    const auto disabledText = juce::Rectangle<int> (0, 79, 74, 12);
    const auto differs = [&] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = disabledText.getY(); y < disabledText.getBottom(); ++y)
            for (int x = disabledText.getX(); x < disabledText.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;
        return false;
    };
    const auto r0 = renderAt (0), r1 = renderAt (1), r2 = renderAt (2), r7 = renderAt (7);
    // Routings 0 and 1 must draw the strip alike, and so must 2 and 7, while 1 and 2 must differ.
    // The change in look therefore falls between routings 1 and 2.
    EXPECT_FALSE (differs (r0, r1));
    EXPECT_TRUE (differs (r1, r2));
    EXPECT_FALSE (differs (r2, r7));
    for (int r = 0; r < 8; ++r)
    {
        setParameterInt (fx, ParameterIds::fxRouting, r);
        tarvell::test::saveSnapshot (routing, "effects_routing_" + juce::String (r));
    }
}
