// The whole editor on the simulated synthesizer, unplugged and plugged in again: a dimmed page is
// a picture, so a chooser, a button matrix, a numeric control and a knob of every page take no
// gesture, nor do the pages' own animate buttons, envelope graphics and panel tabs; once the
// synthesizer is back the same gestures write the patch and reach it.

#include "LibraryFixture.h"

#include <map>
#include <vector>

#include "MessagePump.h"
#include "MouseEvents.h"
#include "WriteRecorder.h"
#include "controls/Envelope.h"
#include "pages/effects/ArpVocoderVocalTuneTabControls.h"
#include "pages/perform/AnimateControls.h"
#include "plugin/GUI.h"
#include "widgets/ControlGestures.h"
#include "widgets/MultiTextControl.h"
#include "widgets/NumericButtonMatrix.h"
#include "widgets/NumericTextControl.h"
#include "widgets/SimpleKnob.h"
#include "widgets/TextSelectorMatrix.h"

namespace tarvell::test
{
namespace
{
/** Answers every menu a control shows with its first item that is enabled and not ticked, as a
    user would choose another entry; the pop-up itself cannot open without a screen. */
class MenuChooser
{
public:
    MenuChooser()
    {
        ControlGestures::menuShower() =
            [this] (const juce::PopupMenu& menu, juce::Component&, std::function<void (int)> back)
        {
            ++shown;
            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            {
                const auto& item = it.getItem();
                if (item.itemID > 0 && item.isEnabled && !item.isTicked)
                {
                    back (item.itemID);
                    return;
                }
            }
        };
    }

    ~MenuChooser() { ControlGestures::menuShower() = nullptr; }

    int shown = 0;
};

/** One gesture on one control of a page, repeatable. */
struct PageGesture
{
    juce::String what;
    juce::Component* control;
    std::function<void (juce::Component&)> perform;
};

bool shownWithin (juce::Component& c, juce::Component& page)
{
    if (c.getWidth() <= 0 || c.getHeight() <= 0)
        return false;
    for (auto* p = &c; p != &page; p = p->getParentComponent())
        if (p == nullptr || !p->isVisible())
            return false;
    return true;
}

template <class Control>
void collectShown (juce::Component& page, juce::Component& c, std::vector<Control*>& found)
{
    for (auto* child : c.getChildren())
    {
        if (auto* control = dynamic_cast<Control*> (child);
            control != nullptr && shownWithin (*control, page))
            found.push_back (control);
        collectShown (page, *child, found);
    }
}

template <class Control>
std::vector<Control*> shown (juce::Component& page)
{
    std::vector<Control*> found;
    collectShown (page, page, found);
    return found;
}

void click (juce::Component& c, juce::Point<int> at)
{
    c.mouseDown (mouseAt (c, at));
    c.mouseUp (mouseAt (c, at));
}

void dragUp (juce::Component& c, int pixels)
{
    const auto from = c.getLocalBounds().getCentre();
    const auto to = from.translated (0, -pixels);
    c.mouseDown (mouseAt (c, from));
    c.mouseDrag (mouseAt (c, to, from));
    c.mouseUp (mouseAt (c, to, from));
}

/** Clicks along the middle row until the selection moves (a click on the selected cell changes
    nothing): the same clicks whether or not they take. */
void clickAlong (juce::Component& c, std::function<int()> selected)
{
    const auto before = selected();
    for (int x = c.getWidth() / 8; x < c.getWidth(); x += c.getWidth() / 4)
    {
        click (c, { x, c.getHeight() / 2 });
        if (selected() != before)
            return;
    }
}

const juce::StringArray kinds{ "knob",    "numeric control", "button matrix",
                               "chooser", "animate button",  "envelope" };

/** One gesture on every chooser, button matrix, numeric control and knob that `page` shows. */
std::vector<PageGesture> gesturesOn (juce::Component& page)
{
    std::vector<PageGesture> gestures;
    for (auto* knob : shown<SimpleKnob> (page))
        gestures.push_back ({ "knob", knob,
                              [knob] (juce::Component& c)
                              {
                                  const auto mid = (knob->getMinimum() + knob->getMaximum()) * 0.5;
                                  dragUp (c, knob->getValue() < mid ? 40 : -40);
                              } });
    for (auto* numeric : shown<NumericTextControl> (page))
        gestures.push_back (
            { "numeric control", numeric,
              [numeric] (juce::Component& c)
              {
                  const auto centre = c.getLocalBounds().getCentre();
                  if (numeric->popupOnClick)
                      click (c, centre);
                  else
                      c.mouseWheelMove (
                          mouseAt (c, centre),
                          wheel (numeric->getValue() < numeric->getMaximum() ? 1.0f : -1.0f));
              } });
    for (auto* matrix : shown<NumericButtonMatrix> (page))
        gestures.push_back ({ "button matrix", matrix, [matrix] (juce::Component& c) {
                                 clickAlong (c, [matrix] { return matrix->getSelectedIndex(); });
                             } });
    for (auto* selector : shown<TextSelectorMatrix> (page))
        gestures.push_back ({ "button matrix", selector, [selector] (juce::Component& c) {
                                 clickAlong (c,
                                             [selector] { return selector->getSelectedIndex(); });
                             } });
    for (auto* chooser : shown<MultiTextControl> (page))
        gestures.push_back ({ "chooser", chooser,
                              [chooser] (juce::Component& c)
                              {
                                  const auto centre = c.getLocalBounds().getCentre();
                                  if (chooser->hasMenu())
                                      click (c, centre);
                                  else
                                      c.mouseWheelMove (
                                          mouseAt (c, centre),
                                          wheel (chooser->getIndex() > 0 ? -1.0f : 1.0f));
                              } });
    for (auto* button : shown<AnimateControls::AnimateButton> (page))
        gestures.push_back ({ "animate button", button, [] (juce::Component& c) {
                                 click (c, c.getLocalBounds().getCentre());
                             } });
    for (auto* envelope : shown<quorlan::Envelope> (page))
        gestures.push_back ({ "envelope", envelope,
                              [envelope] (juce::Component& c)
                              {
                                  // The attack handle, towards the middle of its range.
                                  const auto from =
                                      envelope->getHandleBounds (0).getCentre().toInt();
                                  const auto to = from.translated (
                                      envelope->getShape().attack < 0.5f ? 15 : -15, 0);
                                  c.mouseDown (mouseAt (c, from));
                                  c.mouseDrag (mouseAt (c, to, from));
                                  c.mouseUp (mouseAt (c, to, from));
                              } });
    return gestures;
}

class DisconnectedGestures : public EditorOnSynth
{
protected:
    GUI& gui() { return dynamic_cast<quorlan::ZeltControlEditor&> (*shell->editor).getGUI(); }

    bool allPagesEnabled (bool enabled)
    {
        return pumpUntil (
            [&]
            {
                for (auto* c : gui().getPagesAndTabs())
                    if (c->isEnabled() != enabled)
                        return false;
                return true;
            },
            replyTimeoutMs);
    }

    const PatchImage first{ "Dimmed Pages", 17 };
    const PatchImage second{ "Lit Again", 29 };
};
} // namespace

TEST_F (DisconnectedGestures,
        UnpluggedNoGestureOnAnyPageWritesAndRepluggedTheSameGesturesReachTheSynthesizer)
{
    loadPatch (first);
    shell.emplace();
    ASSERT_TRUE (holds (first));
    MenuChooser menus;

    sim::SimulatedMachine::unplug (filter);
    ASSERT_TRUE (allPagesEnabled (false));

    std::map<juce::String, int> kindsFound;
    for (auto* page : gui().getPages())
    {
        SCOPED_TRACE (page->getName());
        WriteRecorder recorder (tree());
        for (const auto& g : gesturesOn (*page))
        {
            ++kindsFound[g.what];
            g.perform (*g.control);
        }
        pumpPending();
        EXPECT_TRUE (recorder.writes.isEmpty()) << recorder.writes.joinIntoString (", ");
    }
    EXPECT_EQ (menus.shown, 0);

    // The effects page's panel tabs switch nothing while dimmed.
    for (auto* page : gui().getPages())
        for (auto* tabs : shown<ArpVocoderVocalTuneTabControls> (*page))
        {
            const auto before = tabs->getSelectedTab();
            click (*tabs, tabs->getCaption ((before + 1) % 3).getBounds().getCentre());
            EXPECT_EQ (tabs->getSelectedTab(), before);
            ++kindsFound["panel tabs"];
        }
    EXPECT_GT (kindsFound["panel tabs"], 0);

    for (const auto& kind : kinds)
        EXPECT_GT (kindsFound[kind], 0) << kind;

    loadPatch (second);
    plugInSynth();
    ASSERT_TRUE (holds (second));
    ASSERT_TRUE (allPagesEnabled (true));

    // Some controls write nothing for this patch (a tweak knob without a target, the amount of an
    // empty effect slot): each kind needs one control of the page that writes. The controls are
    // looked up afresh, since a chosen effect type replaces the page's effect editor.
    for (auto* page : gui().getPages())
        for (const auto& kind : kinds)
        {
            SCOPED_TRACE (page->getName() + ", " + kind);
            bool present = false, written = false;
            for (const auto& g : gesturesOn (*page))
            {
                if (g.what != kind)
                    continue;
                present = true;
                WriteRecorder recorder (tree());
                const auto received = synth->received().size();
                g.perform (*g.control);
                if (recorder.writes.isEmpty())
                    continue;
                written = true;
                EXPECT_TRUE (
                    pumpUntil ([&] { return synth->received().size() > received; }, replyTimeoutMs))
                    << recorder.writes.joinIntoString (", ") << " did not reach the synthesizer";
                break;
            }
            EXPECT_EQ (written, present);
        }
}
} // namespace tarvell::test
