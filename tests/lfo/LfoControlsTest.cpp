/*
 * Drives an LfoControls panel through its child widgets and its setters, and checks which
 * callbacks fire, what the widgets show and where they sit. LfoParts gives access to the children,
 * and CallbackLog turns each callback into a name and a number. The rule behind the tests is
 * one-way flow: a user change is reported through a callback, while a setter changes what is shown
 * and stays silent. Button clicks arrive through the message queue, so the tests pump messages
 * before they judge the log. The last test replaces the log with a real binding to the project
 * tree and follows changes in both directions.
 */
#include "LfoTestSupport.h"

#include "MessagePump.h"
#include "WidgetTestSupport.h"
#include "model/ParameterDefinitions.h"
#include "model/ProjectTree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using lfo_test::LfoParts;

namespace
{
/** Every callback of a panel, recorded as (name, value). */
struct CallbackLog
{
    // Takes over the panel's callbacks. The recorders keep a pointer to this log, so it must stay
    // at its address for as long as the panel may call back; do not copy or move it.
    explicit CallbackLog (LfoControls& panel)
    {
        panel.onWaveformChange = record ("waveform");
        panel.onRateChange = record ("rate");
        panel.onSlewRateChange = record ("slew");
        panel.onDelayChange = record ("delay");
        panel.onCommonChange = record ("common");
        panel.onOneShotChange = record ("oneShot");
        panel.onKeySyncChange = record ("keySync");
        panel.onRateSyncChange = record ("rateSync");
        panel.onDelaySyncChange = record ("delaySync");
        panel.onPhaseOffsetChange = record ("phase");
        panel.onDelayTriggerChange = record ("delayTrigger");
        panel.onFadeTypeChange = record ("fadeType");
    }

    struct Recorder
    {
        CallbackLog* log;
        std::string name;
        // A template lets one recorder type serve callbacks with different argument types. Values
        // are stored as double, so a button's true is logged as 1 and false as 0.
        template <typename T>
        void operator() (T value) const
        {
            log->calls.push_back ({ name, (double) value });
        }
    };

    Recorder record (const char* name) { return { this, name }; }

    // Calls in the order they came in, so back() is the latest one.
    std::vector<std::pair<std::string, double>> calls;
};

using tarvell::test::mouseAt;

class LfoControlsTest : public ::testing::Test
{
protected:
    // The body runs after the members are built, so the children exist when the panel gets its
    // size. The layout test expects its bounds for exactly this size.
    LfoControlsTest() { panel.setSize (474, 156); }

    // The order of these members matters: parts and log are both built from the panel.
    LfoControls panel{ "LFO 1", true };
    LfoParts parts{ panel };
    CallbackLog log{ panel };
};
} // namespace

TEST_F (LfoControlsTest, EveryMemberIsAVisibleChildInConstructionOrder)
{
    // 13 controls and 11 captions.
    EXPECT_EQ (panel.getNumChildComponents(), 24);
    for (auto* child : panel.getChildren())
        EXPECT_TRUE (child->isVisible());

    juce::StringArray captions;
    for (auto* caption : parts.captions)
        captions.add (caption->getText());
    // The joined string checks texts and order at once. "Sync" occurs twice: index 6 belongs to
    // the rate and 7 to the delay, which the layout test relies on.
    EXPECT_EQ (captions.joinIntoString ("|"),
               "Rate|Slew|Delay|Common|One Shot|Key Sync|Sync|Sync|Phase|Trigger|Fade Type");

    // 36 texts make 0..35 the valid indices; the tests below use 35 as the last one and 36 as the
    // first one out of range.
    EXPECT_EQ (parts.rateSync->getNumTexts(), 36);
    EXPECT_EQ (parts.delaySync->getNumTexts(), 36);
    EXPECT_EQ (parts.delayTrigger->getTexts().joinIntoString ("|"), "Legato|Re-Trigger");
    EXPECT_EQ (parts.fadeType->getTexts().joinIntoString ("|"),
               "Fade In|Fade Out|Gate In|Gate Out");
    // 38 states give indices 0..37, which is why a waveform of 40 ends up as 37 in the setter
    // test.
    EXPECT_EQ (parts.selector->getNumStates(), 38);
    EXPECT_EQ (parts.selector->getFrameHeight(), 15);

    // Both waveform controls open the waveform menu.
    EXPECT_EQ (parts.display->buildMenu().getNumItems(), 4);
    EXPECT_EQ (parts.selector->buildMenu().getNumItems(), 4);
}

TEST_F (LfoControlsTest, EachUserChangeCallsOnlyItsOwnCallback)
{
    struct Case
    {
        const char* callback;
        std::function<void (LfoParts&)> gesture;
        double value;
    };
    // Menu ids are one higher than the index reported, because JUCE returns 0 for a menu closed
    // without a choice. So id 8 must log 7, and id 36 must log the last index 35. The cases share
    // one panel and run in order: the phase starts at 0, so one wheel notch gives 1, and the
    // buttons start off, so the first click gives 1.
    const Case cases[] = {
        { "waveform", [] (LfoParts& p) { p.display->handleMenuResult (8); }, 7 },
        { "waveform", [] (LfoParts& p) { p.selector->handleMenuResult (23); }, 22 },
        { "rate", [] (LfoParts& p) { p.rate->setValue (0.25, juce::sendNotificationSync); }, 0.25 },
        { "slew", [] (LfoParts& p) { p.slew->setValue (0.5, juce::sendNotificationSync); }, 0.5 },
        { "delay", [] (LfoParts& p) { p.delay->setValue (0.75, juce::sendNotificationSync); },
          0.75 },
        { "rateSync", [] (LfoParts& p) { p.rateSync->handleMenuResult (5); }, 4 },
        { "delaySync", [] (LfoParts& p) { p.delaySync->handleMenuResult (36); }, 35 },
        { "delayTrigger", [] (LfoParts& p) { p.delayTrigger->handleMenuResult (2); }, 1 },
        { "fadeType", [] (LfoParts& p) { p.fadeType->handleMenuResult (4); }, 3 },
        { "phase",
          [] (LfoParts& p)
          { p.phase->mouseWheelMove (mouseAt (*p.phase, {}), tarvell::test::wheel (1.0f)); },
          1 },
        { "common", [] (LfoParts& p) { p.common->triggerClick(); }, 1 },
        { "oneShot", [] (LfoParts& p) { p.oneShot->triggerClick(); }, 1 },
        { "keySync", [] (LfoParts& p) { p.keySync->triggerClick(); }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.callback);
        log.calls.clear();
        c.gesture (parts);
        // triggerClick only posts a message, so the callback of a button comes later. The pump
        // after this one lets surplus calls arrive too, so that the size check can catch a double
        // report or a call to a wrong callback.
        ASSERT_TRUE (tarvell::test::pumpUntil ([this] { return !log.calls.empty(); }));
        tarvell::test::pumpPending();
        // ASSERT and not EXPECT, because the next lines read calls[0].
        ASSERT_EQ (log.calls.size(), 1u);
        EXPECT_EQ (log.calls[0].first, c.callback);
        EXPECT_DOUBLE_EQ (log.calls[0].second, c.value);
    }

    // A second click turns a button off again.
    log.calls.clear();
    // The table above has left this button on, so this click must report 0.
    parts.common->triggerClick();
    ASSERT_TRUE (tarvell::test::pumpUntil ([this] { return !log.calls.empty(); }));
    EXPECT_EQ (log.calls.back(), std::make_pair (std::string ("common"), 0.0));
}

// A control that the user moves changes itself and reports, but leaves its partner alone. The
// owner is expected to answer with the setter, which brings both into step.
TEST_F (LfoControlsTest, AWaveformChoiceMovesTheOtherControlOnlyThroughTheSetter)
{
    parts.display->handleMenuResult (15);
    EXPECT_EQ (parts.display->getWaveform(), 14);
    EXPECT_EQ (parts.selector->getIndex(), 0);

    parts.selector->handleMenuResult (4);
    EXPECT_EQ (parts.selector->getIndex(), 3);
    EXPECT_EQ (parts.display->getWaveform(), 14);

    log.calls.clear();
    panel.setWaveform (30);
    EXPECT_EQ (parts.display->getWaveform(), 30);
    EXPECT_EQ (parts.selector->getIndex(), 30);

    // The picture follows the rate knob only through setRate.
    parts.rate->setValue (0.6, juce::sendNotificationSync);
    // The knob stands at 0.6 already, but no one has answered its callback with setRate, so the
    // picture keeps its old rate.
    EXPECT_EQ (parts.display->getRate(), 0.0f);
    log.calls.clear();
    panel.setRate (0.6f);
    EXPECT_FLOAT_EQ (parts.display->getRate(), 0.6f);
    EXPECT_TRUE (log.calls.empty());
}

TEST_F (LfoControlsTest, SettersShowTheirValuesWithoutCallingBack)
{
    panel.setWaveform (3);
    panel.setRate (0.35f);
    panel.setSlewRate (0.2f);
    panel.setDelay (0.9f);
    panel.setRateSync (12);
    panel.setDelaySync (35);
    panel.setPhaseOffset (40);
    panel.setDelayTrigger (1);
    panel.setFadeType (2);
    panel.setCommon (true);
    panel.setOneShot (true);
    panel.setKeySync (true);
    // Without this pump, a callback sent late through the message queue would slip past the check
    // for an empty log.
    tarvell::test::pumpPending();

    EXPECT_TRUE (log.calls.empty());
    EXPECT_EQ (parts.display->getWaveform(), 3);
    EXPECT_EQ (parts.selector->getIndex(), 3);
    // The expected value is the float 0.35f on purpose. The setter takes a float, and widened to
    // double it differs from 0.35 by more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ (parts.rate->getValue(), 0.35f);
    EXPECT_FLOAT_EQ (parts.display->getRate(), 0.35f);
    EXPECT_DOUBLE_EQ (parts.slew->getValue(), 0.2f);
    EXPECT_DOUBLE_EQ (parts.delay->getValue(), 0.9f);
    EXPECT_EQ (parts.rateSync->getCurrentText(), "4th D");
    EXPECT_EQ (parts.delaySync->getCurrentText(), "64 beats");
    EXPECT_EQ (parts.phase->getValue(), 40);
    EXPECT_EQ (parts.delayTrigger->getCurrentText(), "Re-Trigger");
    EXPECT_EQ (parts.fadeType->getCurrentText(), "Gate In");
    EXPECT_TRUE (parts.common->getToggleState());
    EXPECT_TRUE (parts.oneShot->getToggleState());
    EXPECT_TRUE (parts.keySync->getToggleState());

    // Switching off is checked as well, since a button could stay silent in one direction and
    // report in the other.
    panel.setCommon (false);
    panel.setOneShot (false);
    panel.setKeySync (false);
    tarvell::test::pumpPending();
    EXPECT_TRUE (log.calls.empty());
    EXPECT_FALSE (parts.common->getToggleState());

    // Out-of-range indices from a damaged patch leave the choosers alone and clamp the strip.
    panel.setRateSync (36);
    panel.setFadeType (-1);
    panel.setWaveform (40);
    EXPECT_EQ (parts.rateSync->getCurrentText(), "4th D");
    EXPECT_EQ (parts.fadeType->getCurrentText(), "Gate In");
    EXPECT_EQ (parts.selector->getIndex(), 37);
    EXPECT_TRUE (log.calls.empty());
}

TEST_F (LfoControlsTest, PhaseRunsOverThePhaseOffsetWindowAndReadsThreeDegreesPerStep)
{
    for (const auto* name : { "Lfo1 Phase Offset", "Lfo2 Phase Offset", "Lfo3 Phase Offset" })
    {
        SCOPED_TRACE (name);
        // The cast gives null if the name is not found or belongs to another kind of parameter, so
        // the ASSERT has to come before the limits are read.
        const auto definition = std::dynamic_pointer_cast<quorlan::IntParameter> (
            findDefinitionByName (parameterDefinitions, name));
        ASSERT_NE (definition, nullptr);
        EXPECT_EQ (parts.phase->getMinimum(), definition->getMin());
        EXPECT_EQ (parts.phase->getMaximum(), definition->getMax());
    }

    // Each step is 3 degrees, so 40 reads 120 and 119 reads 357. A std::map runs in key order,
    // which leaves the phase at 119 when the loop ends; the wheel check below needs it at the top.
    for (const auto& [value, text] : std::map<int, const char*>{
             { 0, "0" }, { 1, "3" }, { 40, "120" }, { 118, "354" }, { 119, "357" } })
    {
        panel.setPhaseOffset (value);
        EXPECT_EQ (parts.phase->getDisplayText(), text) << value;
    }

    // Nothing the user does reaches 120: not the wheel at the top, a long drag or a menu id.
    log.calls.clear();
    parts.phase->mouseWheelMove (mouseAt (*parts.phase, {}), tarvell::test::wheel (1.0f));
    // By the rule of id minus one this would be index 120, one past the top, so it must be
    // ignored.
    parts.phase->handleMenuResult (121);
    EXPECT_TRUE (log.calls.empty());

    // Starting at 100 leaves 19 steps to the top. The drag goes 600 px upwards, far more than
    // needed, so the value has to stop at 119.
    panel.setPhaseOffset (100);
    parts.phase->mouseDown (mouseAt (*parts.phase, { 10, 300 }, { 10, 300 }));
    parts.phase->mouseDrag (mouseAt (*parts.phase, { 10, -300 }, { 10, 300 }));
    ASSERT_FALSE (log.calls.empty());
    EXPECT_EQ (log.calls.back(), std::make_pair (std::string ("phase"), 119.0));
    // The values reported on the way count too, not just the final one.
    for (const auto& call : log.calls)
        EXPECT_LE (call.second, 119.0);
    EXPECT_EQ (parts.phase->getDisplayText(), "357");
}

TEST_F (LfoControlsTest, LayoutAtThePanelSizeOfTheModulationPage)
{
    struct Case
    {
        const char* what;
        juce::Component* component;
        juce::Rectangle<int> bounds;
    };
    // Captions are addressed by the order checked in the first test, and at() throws on a bad
    // index.
    const auto caption = [this] (int i) { return parts.captions.at ((size_t) i); };
    // Some neighbours overlap by intent of the numbers: the rate knob ends at y 65 while its
    // caption starts at 60. Note that the caption indices do not follow the order of the rows
    // here; "Common" is 3 and "Delay" is 2.
    const Case cases[] = {
        { "display", parts.display, { 19, 46, 130, 72 } },
        { "selector", parts.selector, { 42, 128, 83, 15 } },
        { "rate knob", parts.rate, { 167, 11, 58, 54 } },
        { "Rate", caption (0), { 167, 60, 58, 14 } },
        { "slew knob", parts.slew, { 225, 11, 58, 54 } },
        { "Slew", caption (1), { 225, 61, 58, 14 } },
        { "common", parts.common, { 296, 38, 27, 23 } },
        { "Common", caption (3), { 283, 61, 54, 14 } },
        { "delay knob", parts.delay, { 347, 11, 58, 54 } },
        { "Delay", caption (2), { 347, 60, 58, 14 } },
        { "delay sync", parts.delaySync, { 405, 43, 54, 18 } },
        { "Sync (delay)", caption (7), { 405, 61, 54, 14 } },
        { "rate sync", parts.rateSync, { 171, 89, 50, 18 } },
        { "Sync (rate)", caption (6), { 225, 89, 32, 18 } },
        { "phase", parts.phase, { 261, 89, 40, 18 } },
        { "Phase", caption (8), { 305, 89, 48, 18 } },
        { "delay trigger", parts.delayTrigger, { 357, 89, 50, 18 } },
        { "Trigger", caption (9), { 411, 89, 40, 18 } },
        { "one shot", parts.oneShot, { 171, 121, 27, 23 } },
        { "One Shot", caption (4), { 202, 121, 52, 18 } },
        { "key sync", parts.keySync, { 258, 121, 27, 23 } },
        { "Key Sync", caption (5), { 289, 121, 64, 18 } },
        { "fade type", parts.fadeType, { 357, 121, 50, 18 } },
        { "Fade Type", caption (10), { 411, 121, 54, 18 } },
    };

    // Comparing strings makes a failure print both rectangles in readable form, with the name of
    // the part.
    for (const auto& c : cases)
        EXPECT_EQ (c.component->getBounds().toString(), c.bounds.toString()) << c.what;
}

// Layout that subtracts margins from a small area can go below zero. The sizes cover an empty
// panel, a tiny one, a low one and the full width with too little height.
TEST_F (LfoControlsTest, TinyAndEmptySizesLayOutWithoutNegativeSizes)
{
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (20, 20),
                             juce::Point<int> (200, 40), juce::Point<int> (474, 30) })
    {
        SCOPED_TRACE (size.toString());
        panel.setSize (size.x, size.y);
        for (auto* child : panel.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
        }
        // An image needs at least one pixel each way, so the empty size is painted into 1 x 1.
        // Nothing checks the pixels; the paint code just has to get through such sizes.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, size.x), juce::jmax (1, size.y), true);
        juce::Graphics g (image);
        panel.paintEntireComponent (g, false);
    }
}

// Here the loop is closed: a user change goes from callback to tree and back through the setters,
// so partner controls that stayed apart in the tests above now move together.
TEST (LfoControlsBinding, DelegatedBindingWritesUserChangesAndShowsTreeChanges)
{
    auto root = quorlan::buildProjectTree();
    auto modulation = root.getChildWithName ("Modulation");
    const auto id = [] (const char* name)
    { return juce::Identifier (juce::String ("Lfo2 ") + name); };
    // Written before the binding exists, so the checks after it prove that binding also shows the
    // values already in the tree.
    quorlan::setParameterInt (modulation, id ("Waveform"), 14);
    quorlan::setParameterInt (modulation, id ("Phase Offset"), 119);

    LfoControls panel ("LFO 2", false);
    ControlBinder bind (modulation);
    // The 2 has to match the "Lfo2 " prefix that id puts before each name.
    lfo_test::bindLfo (bind, panel, 2);
    const LfoParts parts (panel);

    // Shown from the binding on.
    EXPECT_EQ (parts.display->getWaveform(), 14);
    EXPECT_EQ (parts.selector->getIndex(), 14);
    EXPECT_EQ (parts.phase->getDisplayText(), "357");

    // User changes land in the tree; the refresh they cause shows the same value.
    parts.rate->setValue (0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (quorlan::getParameterNormalised (modulation, id ("Rate")), 0.5f);
    // On the bare panel this stayed at 0 after a knob change; now the tree's answer has called
    // setRate.
    EXPECT_FLOAT_EQ (parts.display->getRate(), 0.5f);

    parts.selector->handleMenuResult (4);
    EXPECT_EQ (quorlan::getParameterInt (modulation, id ("Waveform")), 3);
    EXPECT_EQ (parts.display->getWaveform(), 3);

    // The phase is at its top value 119, so another notch must leave the tree unchanged.
    parts.phase->mouseWheelMove (mouseAt (*parts.phase, {}), tarvell::test::wheel (1.0f));
    EXPECT_EQ (quorlan::getParameterInt (modulation, id ("Phase Offset")), 119);
    EXPECT_LE (quorlan::getParameterNormalised (modulation, id ("Phase Offset")), 1.0f);

    parts.keySync->triggerClick();
    // The click is delivered through the message queue, so the tree is polled until it holds the
    // new value. The changes above are read back at once, without pumping.
    ASSERT_TRUE (tarvell::test::pumpUntil (
        [&] { return quorlan::getParameterInt (modulation, id ("KeySync")) == 1; }));

    // Tree changes move the controls.
    quorlan::setParameterInt (modulation, id ("Fade"), 3);
    quorlan::setParameterInt (modulation, id ("Rate Sync"), 10);
    // No pump is needed here either: the controls must follow a change in the tree before the call
    // that made it returns.
    EXPECT_EQ (parts.fadeType->getCurrentText(), "Gate Out");
    EXPECT_EQ (parts.rateSync->getCurrentText(), "4th");
}
