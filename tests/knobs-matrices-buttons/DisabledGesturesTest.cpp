// Every control of the kit under a disabled parent (a dimmed page): a press, a drag, a wheel turn
// and a key change nothing, open no menu and call nothing; enabled again, each gesture the control
// offers works.

#include "MessagePump.h"
#include "WidgetTestSupport.h"

#include "widgets/BarGraphControl.h"
#include "widgets/ControlGestures.h"
#include "widgets/IconButton.h"
#include "widgets/MultiTextControl.h"
#include "widgets/NoteNumberControl.h"
#include "widgets/NumericButtonMatrix.h"
#include "widgets/NumericButtonMatrixWithOff.h"
#include "widgets/NumericTextControl.h"
#include "widgets/OwnedSpriteButton.h"
#include "widgets/PhaseAngleTextControl.h"
#include "widgets/RotatedTextToggle.h"
#include "widgets/SharedSpriteButton.h"
#include "widgets/SharedSpriteControl.h"
#include "widgets/SimpleButtonWithIcon.h"
#include "widgets/SimpleKnob.h"
#include "widgets/SpriteControl.h"
#include "widgets/TabButton.h"
#include "widgets/TextButton.h"
#include "widgets/TextSelectorMatrix.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tarvell::test;

namespace
{
const char* const texts[]{ "Off", "White", "Pink", "Band", "Red" };
const juce::Colour colours[]{ juce::Colour (0xff808080), juce::Colour (0xff00ffff),
                              juce::Colour (0xff404040) };
const char* const ringIcon = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"
    viewBox="0 0 24 24" fill="none" stroke="currentColor"><circle cx="12" cy="12" r="8"/></svg>)";

// Built on first use and kept until the program ends, because the shared controls are given a
// pointer to it and must not outlive it.
const SpriteImage& sharedStrip()
{
    static const SpriteImage strip (BinaryData::wave_source_png, BinaryData::wave_source_pngSize,
                                    0.0f, 72, true);
    return strip;
}

// Each gesture is one bit, so a case can combine those that work: drag | wheelTurn is 6, and 6 &
// press is 0.
enum Gesture
{
    press = 1,
    drag = 2,
    wheelTurn = 4,
    key = 8
};

/** A control with what it shows and a count of its callbacks. */
struct Subject
{
    std::unique_ptr<juce::Component> control;
    // Reads the control through a raw pointer, so it may be called only while the control lives.
    // Moving the Subject is fine, as the control stays where it is on the heap.
    std::function<juce::String()> state;
    std::unique_ptr<juce::Component> page; // a tab button's page
};

// A row describes how to build a control, not the control itself, so every gesture can start on a
// new one. The counter passed to make is captured by reference and has to outlive the Subject.
struct Case
{
    const char* name;
    // Gestures missing from this mask are still tried on the disabled control; once it is enabled,
    // nothing is expected of them.
    int gesturesThatWork;
    juce::Rectangle<int> bounds;
    std::function<Subject (int& calls)> make;
};

template <class Control>
Subject textChooser (std::unique_ptr<Control> c, int& calls)
{
    // Taken before the return, because the move into the first member leaves c empty by the time
    // the state function is built.
    auto* raw = c.get();
    // The generic parameter lets one helper serve controls whose onChange passes different types.
    c->onChange = [&calls] (auto) { ++calls; };
    return { std::move (c), [raw] { return juce::String (raw->getIndex()); }, {} };
}

template <class Control>
Subject numeric (std::unique_ptr<Control> c, int& calls)
{
    auto* raw = c.get();
    c->onChange = [&calls] (int) { ++calls; };
    return { std::move (c), [raw] { return juce::String (raw->getValue()); }, {} };
}

template <class Matrix>
Subject matrix (std::unique_ptr<Matrix> m, int& calls)
{
    auto* raw = m.get();
    m->onSelect = [&calls] (int) { ++calls; };
    return { std::move (m), [raw] { return juce::String (raw->getSelectedIndex()); }, {} };
}

Subject button (std::unique_ptr<juce::Button> b, int& calls,
                std::unique_ptr<juce::Component> page = {})
{
    auto* raw = b.get();
    // Makes each click flip the toggle state, which is the only state compared for buttons.
    // Without it, a plain button would look unchanged after a click that worked.
    b->setClickingTogglesState (true);
    b->onClick = [&calls] { ++calls; };
    return { std::move (b), [raw] { return juce::String ((int) raw->getToggleState()); },
             std::move (page) };
}

// Starts at index 2 of 0 to 4, so a step in either direction can change it. The index is set
// before a caller attaches the counter and cannot be counted as a call.
std::unique_ptr<MultiTextControl> chooser (bool popupOnClick)
{
    auto c = std::make_unique<MultiTextControl> (5, texts, 3, colours, juce::Justification::centred,
                                                 juce::Font (12.0f), popupOnClick);
    c->setIndex (2, false);
    return c;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        { "text chooser that drags",
          drag | wheelTurn,
          { 0, 0, 60, 20 },
          [] (int& n) { return textChooser (chooser (false), n); } },
        { "text chooser with its texts as menu",
          press | wheelTurn,
          { 0, 0, 60, 20 },
          [] (int& n) { return textChooser (chooser (true), n); } },
        { "text chooser with a built menu",
          press | wheelTurn,
          { 0, 0, 60, 20 },
          [] (int& n)
          {
              // Made without the click menu of its own, so the menu that opens comes from the
              // builder set below.
              auto c = chooser (false);
              c->menuBuilder = [] (juce::PopupMenu& menu, int current)
              {
                  for (int i = 0; i < 5; ++i)
                      menu.addItem (i + 1, texts[i], true, i == current);
              };
              return textChooser (std::move (c), n);
          } },
        { "numeric control that drags",
          drag | wheelTurn,
          { 0, 0, 40, 20 },
          [] (int& n)
          {
              return numeric (std::make_unique<NumericTextControl> ("%d", 3, colours, 0, 20, 10,
                                                                    juce::Font (12.0f), 0),
                              n);
          } },
        { "numeric control with a menu",
          press | wheelTurn,
          { 0, 0, 40, 20 },
          [] (int& n)
          {
              auto c = std::make_unique<NumericTextControl> ("%d", 3, colours, 0, 20, 10,
                                                             juce::Font (12.0f), 0);
              // With this set, a press opens a menu, which is why this row lists press where the
              // plain numeric control lists drag.
              c->popupOnClick = true;
              return numeric (std::move (c), n);
          } },
        { "phase angle control",
          drag | wheelTurn,
          { 0, 0, 40, 20 },
          [] (int& n)
          {
              return numeric (std::make_unique<PhaseAngleTextControl> ("", 3, colours, 0, 120, 60,
                                                                       juce::Font (12.0f), 0),
                              n);
          } },
        { "note number control",
          drag | wheelTurn,
          { 0, 0, 40, 20 },
          [] (int& n)
          {
              return numeric (std::make_unique<NoteNumberControl> ("", 3, colours, 0, 127, 60,
                                                                   juce::Font (12.0f), 0),
                              n);
          } },
        { "rotated text toggle",
          press,
          { 0, 0, 16, 60 },
          [] (int& n)
          {
              auto t = std::make_unique<RotatedTextToggle> ("Sync", colours,
                                                            juce::Justification::centred, 12.0f);
              auto* raw = t.get();
              t->onToggle = [&n] (bool) { ++n; };
              // The toggle's state is read from its colour index, which has to differ after a
              // press.
              return Subject{ std::move (t),
                              [raw] { return juce::String (raw->getColourIndex()); },
                              {} };
          } },
        { "film-strip control",
          drag | wheelTurn,
          { 0, 0, 60, 60 },
          [] (int& n)
          {
              auto c = std::make_unique<SpriteControl> (BinaryData::wave_source_png,
                                                        BinaryData::wave_source_pngSize, 0.0f, 72,
                                                        true, false);
              // Begins away from the first frame so that a step down is possible too, and before
              // the counter is attached.
              c->setIndex (30);
              return textChooser (std::move (c), n);
          } },
        { "film-strip control with a menu",
          press | wheelTurn,
          { 0, 0, 60, 60 },
          [] (int& n)
          {
              auto c = std::make_unique<SharedSpriteControl> (&sharedStrip());
              c->setIndex (30);
              c->menuBuilder = [] (juce::PopupMenu& menu, int current)
              {
                  for (int i = 0; i < 72; ++i)
                      menu.addItem (i + 1, juce::String (i), true, i == current);
              };
              return textChooser (std::move (c), n);
          } },
        { "knob",
          drag | wheelTurn | key,
          { 0, 0, 60, 60 },
          [] (int& n)
          {
              auto k = std::make_unique<SimpleKnob> (0.0, 1.0);
              // The middle of the range leaves room both ways, so neither a drag nor a key can be
              // swallowed by a limit.
              k->setValue (0.5, juce::dontSendNotification);
              auto* raw = k.get();
              k->onValueChange = [&n] { ++n; };
              return Subject{ std::move (k), [raw] { return juce::String (raw->getValue()); }, {} };
          } },
        { "bar graph control",
          drag | wheelTurn,
          { 0, 0, 20, 80 },
          [] (int& n)
          {
              auto b = std::make_unique<BarGraphControl> (colours[0], colours[1], colours[2], 2, 2,
                                                          false);
              b->setValue (0.5f, false);
              auto* raw = b.get();
              b->onChange = [&n] (float) { ++n; };
              return Subject{ std::move (b), [raw] { return juce::String (raw->getValue()); }, {} };
          } },
        { "numeric button matrix",
          press,
          { 0, 0, 200, 40 },
          [] (int& n)
          {
              // A press lands in the centre of the bounds, here (100, 20). That point has to
              // belong to a button that is not selected at the start, or the enabled half of the
              // test would see no change.
              return matrix (std::make_unique<NumericButtonMatrix> (2, 10, colours, colours[2],
                                                                    colours[0], colours[0],
                                                                    juce::Font (12.0f)),
                             n);
          } },
        { "numeric button matrix with off",
          press,
          { 0, 0, 180, 20 },
          [] (int& n)
          {
              return matrix (
                  std::make_unique<NumericButtonMatrixWithOff> (
                      1, 9, colours, colours[2], colours[0], colours[0], juce::Font (12.0f)),
                  n);
          } },
        { "text selector matrix",
          press,
          { 0, 0, 160, 40 },
          [] (int& n)
          {
              return matrix (std::make_unique<TextSelectorMatrix> (2, 2, false, texts, colours,
                                                                   colours[2], colours[0],
                                                                   colours[0], juce::Font (12.0f)),
                             n);
          } },
        { "tab button",
          press | key,
          { 0, 0, 100, 30 },
          [] (int& n)
          {
              // The tab gets the page's address first, then ownership moves into the Subject. The
              // page itself does not move, so the address stays good while the Subject lives.
              auto page = std::make_unique<juce::Component>();
              auto tab = std::make_unique<TabButton> (7, "tab", page.get());
              return button (std::move (tab), n, std::move (page));
          } },
        { "text button",
          press | key,
          { 0, 0, 80, 20 },
          [] (int& n) { return button (std::make_unique<TextButton> ("Librarian"), n); } },
        { "icon button",
          press | key,
          { 0, 0, 24, 24 },
          [] (int& n) { return button (std::make_unique<IconButton> (ringIcon, colours[1]), n); } },
        { "button with an icon",
          press | key,
          { 0, 0, 100, 24 },
          [] (int& n)
          {
              return button (std::make_unique<SimpleButtonWithIcon> ("Open", ringIcon, colours[1],
                                                                     12, 12, 4, 0, 0),
                             n);
          } },
        { "film-strip button",
          press | key,
          { 0, 0, 56, 56 },
          [] (int& n)
          {
              return button (std::make_unique<OwnedSpriteButton> (
                                 BinaryData::arp_1_png, BinaryData::arp_1_pngSize, 0, 1, true),
                             n);
          } },
        { "shared film-strip button",
          press | key,
          { 0, 0, 60, 60 },
          [] (int& n) {
              return button (std::make_unique<SharedSpriteButton> (&sharedStrip(), 0, 1, true), n);
          } },
    };
    return all;
}

// Calls the control's handlers directly, so what is tested is how the control itself treats an
// event while disabled. The control needs its bounds beforehand, as the mouse positions come from
// its centre.
void perform (Gesture gesture, juce::Component& c)
{
    const auto centre = c.getLocalBounds().getCentre();
    switch (gesture)
    {
        case press:
            c.mouseDown (mouseAt (c, centre));
            c.mouseUp (mouseAt (c, centre));
            break;
        case drag:
        {
            // The drag goes 12 pixels straight up. In a control of 60 by 20 it runs from (30, 10)
            // to (30, -2) and so ends outside, as a real drag may.
            const auto to = centre.translated (0, -12);
            c.mouseDown (mouseAt (c, centre));
            c.mouseDrag (mouseAt (c, to, centre));
            c.mouseUp (mouseAt (c, to, centre));
            break;
        }
        case wheelTurn:
            c.mouseWheelMove (mouseAt (c, centre), wheel (0.5f));
            break;
        case key:
            // Both keys go to every control, since they do not all answer the same one; Return is
            // the key that a JUCE button turns into a click.
            c.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
            c.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            break;
    }
    // A button clicked from the keyboard clicks through a posted message.
    tarvell::test::pumpPending();
}

const char* nameOf (Gesture g)
{
    return g == press ? "press" : g == drag ? "drag" : g == wheelTurn ? "wheel" : "key";
}

/** Stands in for the pop-up, which cannot open without a screen: counts the menus shown and
    keeps the way back for the choice. */
class MenuStandIn
{
public:
    MenuStandIn()
    {
        ControlGestures::menuShower() =
            [this] (const juce::PopupMenu& menu, juce::Component&, std::function<void (int)> back)
        {
            ++shown;
            // A copy, because the menu is passed by reference and the choice may be made long
            // after this call has returned.
            lastMenu = menu;
            // Stored before the check below, since chooseFirstUnticked calls it straight away.
            answer = std::move (back);
            if (answerAtOnce)
                chooseFirstUnticked();
        };
    }

    // Clears the hook, which would otherwise call into a destroyed object at the next menu.
    ~MenuStandIn() { ControlGestures::menuShower() = nullptr; }

    // Picks the first entry that is not the current one, so an accepted choice must change the
    // control. It needs a menu to have been shown, as answer is empty until then; if every entry
    // is ticked, it does nothing.
    void chooseFirstUnticked()
    {
        for (juce::PopupMenu::MenuItemIterator it (lastMenu); it.next();)
            if (!it.getItem().isTicked)
            {
                answer (it.getItem().itemID);
                return;
            }
    }

    int shown = 0;
    // When true, the choice arrives while the press is still being handled, so a press alone
    // changes the value. When false, the test decides when to answer.
    bool answerAtOnce = true;
    std::function<void (int)> answer;

private:
    juce::PopupMenu lastMenu;
};
} // namespace

TEST (DisabledGestures, EveryControlUnderADisabledParentIgnoresEveryGestureAndWorksOnceEnabled)
{
    for (const auto& c : cases())
    {
        for (auto gesture : { press, drag, wheelTurn, key })
        {
            SCOPED_TRACE (juce::String (c.name) + ", " + nameOf (gesture));
            MenuStandIn menus;
            int calls = 0;
            auto subject = c.make (calls);
            auto& control = *subject.control;
            juce::Component page;
            page.setBounds (0, 0, 400, 200);
            page.addAndMakeVisible (control);
            control.setBounds (c.bounds);
            const auto before = subject.state();

            // Only the parent is disabled. JUCE's isEnabled also asks the parents, so the control
            // counts as disabled although its own flag is still set; the assertion makes sure of
            // that before the gesture.
            page.setEnabled (false);
            ASSERT_FALSE (control.isEnabled());
            perform (gesture, control);
            EXPECT_EQ (subject.state(), before);
            EXPECT_EQ (calls, 0);
            EXPECT_EQ (menus.shown, 0);

            page.setEnabled (true);
            // The same gesture on the same control now has to work. This shows that it was ignored
            // before because of the disabled parent and not because it misses the control.
            perform (gesture, control);
            // For the knob the mask is 2 + 4 + 8 = 14. A press is 1, so nothing is checked for it
            // here, while drag, wheel and key must each have an effect.
            if ((c.gesturesThatWork & gesture) != 0)
            {
                EXPECT_NE (subject.state(), before);
                // No exact number is required, since one gesture consists of several events and
                // may report more than one change.
                EXPECT_GT (calls, 0);
            }
        }
    }
}

TEST (DisabledGestures, AChoiceFromAMenuThatStayedOpenWhileTheParentWasDisabledIsDropped)
{
    for (auto popupOnClick : { true, false })
    {
        SCOPED_TRACE (popupOnClick ? "numeric control" : "text chooser");
        MenuStandIn menus;
        // Holds the answer back, so that the parent can be disabled between the opening of the
        // menu and the choice.
        menus.answerAtOnce = false;
        int calls = 0;
        // The lambda runs at once and only serves to set popupOnClick before the control is handed
        // to numeric. Both branches give a control that opens its menu on a press.
        auto subject = popupOnClick ? numeric (
                           []
                           {
                               auto c = std::make_unique<NumericTextControl> (
                                   "%d", 3, colours, 0, 20, 10, juce::Font (12.0f), 0);
                               c->popupOnClick = true;
                               return c;
                           }(),
                           calls)
                                    : textChooser (chooser (true), calls);
        juce::Component page;
        page.addAndMakeVisible (*subject.control);
        subject.control->setBounds (0, 0, 60, 20);
        const auto before = subject.state();

        perform (press, *subject.control);
        // The menu must have opened while the control was enabled; otherwise there is no answer to
        // call below.
        ASSERT_EQ (menus.shown, 1);
        page.setEnabled (false);
        // The entry chosen differs from the current value, so an accepted choice would show in
        // both the state and the count. The control has to check whether it is enabled when the
        // answer arrives, not only when the menu opens.
        menus.chooseFirstUnticked();
        EXPECT_EQ (subject.state(), before);
        EXPECT_EQ (calls, 0);
    }
}
