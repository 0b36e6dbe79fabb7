/*
 * Checks the ControlBinder rules that hold for any page: a user change writes its parameter once,
 * a tree change moves its control once, and neither echoes back. Owner binds one control of every
 * kind, and kindCases lists for each binding a user gesture, a tree value and the results to
 * expect. BoundFx puts tree, owner and write counter together in the order that keeps construction
 * out of the counts. The later tests build smaller setups for the bipolar mapping, reactions and
 * fallback, binding on the root, unknown parameters and the end of a binder's life.
 */
#include "controls/ControlBinder.h"
#include "BindingTestSupport.h"
#include "MessagePump.h"
#include "WidgetTestSupport.h"
#include "WriteRecorder.h"
#include "widgets/BarGraphControl.h"
#include "widgets/MultiTextControl.h"
#include "widgets/NumericTextControl.h"
#include "widgets/OwnedSpriteButton.h"
#include "widgets/SharedSpriteButton.h"
#include "widgets/SharedSpriteControl.h"
#include "widgets/SimpleKnob.h"
#include "widgets/SpriteControl.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace ids = ParameterIds;
using controls_binding_test::FxTree;
using tarvell::test::WriteRecorder;

namespace
{
// Seven texts, matching the count of 7 given to the choosers that use them.
const char* const modeTexts[] = { "a", "b", "c", "d", "e", "f", "g" };

// Builds a blank vertical strip of 8 by 8 frames. The tests look at indices and never at pixels,
// but the frame count must agree with the one passed beside it, as in 15 and 15 for ownStrip.
juce::Image stripImage (int frames)
{
    juce::Image image (juce::Image::ARGB, 8, 8 * frames, true);
    return image;
}

/** A group that binds nothing itself: callbacks out, silent setters in. */
struct DelegatingGroup
{
    std::function<void (int)> onIndexChange;
    std::function<void (bool)> onToggleChange;
    std::function<void (float)> onLevelChange;
    std::function<void (float)> onTrackChange;

    // The -1 of index and level lies outside what their rows deliver, so a value that was never
    // set can be told from a shown 0.
    int index = -1;
    bool toggle = false;
    float level = -1.0f;
    float track = -1.0f;
    // Raised by all four row setters, which makes a repeated refresh visible even though it sets
    // the same value twice.
    int refreshes = 0;
};

/** An owner binding one control of every kind, as a page would. */
struct Owner : juce::Component
{
    // Binding also shows the current patch, so once this constructor has run the controls hold the
    // tree's values and the group has already counted refreshes.
    explicit Owner (juce::ValueTree tree)
        : bind (tree)
    {
        bind.control (onOff, ids::arpeggiatorOn);
        // With fullRange, on stores the top of the parameter's range, 127 for a step, where the
        // plain button above stores 1.
        bind.control (step, ids::arpeggiatorPatternButton3, ControlBinder::Scale::fullRange);
        bind.control (knob, ids::arpeggiatorGateTime);
        bind.control (chooser, ids::arpeggiatorMode);
        bind.control (number, ids::arpeggiatorLength);
        // The film strips are bound as the groups that hold them bind theirs: as rows.
        bind.group (ownStrip, ownStripRows);
        bind.group (sharedStrip, sharedStripRows);
        bind.control (unipolarBar, ids::fxFeedback);
        bind.control (bipolarBar, ids::panPosition);
        // Unlike the bar above, this one stores the exact fraction without snapping to an integer.
        bind.control (continuousBar, ids::midEQLevel, ControlBinder::Scale::continuous);
        bind.group (group, groupRows);
    }

    // A row names the callback the binder listens to, the parameter, and the setter that shows a
    // new value. A setter must not fire the row's callback, or a refresh would write back.
    static inline const ControlBinder::Row<SpriteControl> ownStripRows[] = {
        { &SpriteControl::onChange, ids::fxSlot1EffectSelect,
          [] (SpriteControl& strip, int index) { strip.setIndex (index); } },
    };
    static inline const ControlBinder::Row<SharedSpriteControl> sharedStripRows[] = {
        { &SharedSpriteControl::onChange, ids::reverb1Type,
          [] (SharedSpriteControl& strip, int index) { strip.setIndex (index); } },
    };
    // The callback's argument type decides what travels: an index, a toggle or a level. The
    // bipolar row carries 0 to 1 in both directions, not the -1 to 1 of a bar: 0.5 stores 0, and
    // -20 on -64 to 63 arrives as 44 / 127.
    static inline const ControlBinder::Row<DelegatingGroup> groupRows[] = {
        { &DelegatingGroup::onIndexChange, ids::delay1LRRatio,
          [] (DelegatingGroup& g, int i) { g.index = i, ++g.refreshes; } },
        { &DelegatingGroup::onToggleChange, ids::vocoderOn,
          [] (DelegatingGroup& g, bool b) { g.toggle = b, ++g.refreshes; } },
        { &DelegatingGroup::onLevelChange, ids::vocoderLevel,
          [] (DelegatingGroup& g, float x) { g.level = x, ++g.refreshes; } },
        { &DelegatingGroup::onTrackChange, ids::bassEQLevel,
          [] (DelegatingGroup& g, float x) { g.track = x, ++g.refreshes; },
          ControlBinder::Scale::bipolar },
    };

    // Must stay above sharedStrip, which is given its address.
    SpriteImage sharedStripImage{ stripImage (6), 0.0f, 6, true };
    SharedSpriteButton onOff{ nullptr, 0, 1, true };
    OwnedSpriteButton step{ BinaryData::arp_1_png, BinaryData::arp_1_pngSize, 0, 1, true };
    SimpleKnob knob{ 0.0, 1.0 };
    MultiTextControl chooser{ 7, modeTexts, 0, nullptr, juce::Justification::centred, {}, true };
    NumericTextControl number{ "%d", 0, nullptr, 2, 8, 2, {}, 0 };
    SpriteControl ownStrip{ stripImage (15), 0.0f, 15, true, false };
    SharedSpriteControl sharedStrip{ &sharedStripImage };
    BarGraphControl unipolarBar{ {}, {}, {}, 0, 0, false };
    BarGraphControl bipolarBar{ {}, {}, {}, 0, 0, true };
    BarGraphControl continuousBar{ {}, {}, {}, 0, 0, true };
    DelegatingGroup group;
    // Declared last on purpose of order: the constructor binds controls that already exist, and on
    // destruction the binder goes before the controls its callbacks touch.
    ControlBinder bind;
};

// Clicks and waits for the resulting write. The listener must not have recorded anything yet, or
// the wait ends at once.
void click (juce::Button& button, WriteRecorder& listener)
{
    button.triggerClick();
    tarvell::test::pumpUntil ([&] { return listener.writes.size() > 0; }, 2000);
    // Lets anything still queued arrive, so that a second write is counted by the caller.
    tarvell::test::pumpPending();
}

// One kind of binding in both directions, with the same split as a gesture with its stored integer
// and a tree value with its shown result.
struct KindCase
{
    const char* kind;
    juce::Identifier id;
    std::function<void (Owner&, WriteRecorder&)> userChange;
    int storedAfterUserChange;
    int treeValue;
    std::function<double (Owner&)> shown;
    double shownForTreeValue;
    // Set for the kinds that live in DelegatingGroup, the only ones whose refreshes are counted.
    bool delegatedKind = false;
};

const std::vector<KindCase>& kindCases()
{
    // Built once and shared by the tests; the lambdas capture nothing and act only on the owner
    // passed in. Numeric menu result 3 stores 4, as entry 1 stands for the minimum of 2. The
    // continuous bar at 0 stores -64 + 0.5 * 127 = -0.5, which reads back as -1, while the stepped
    // bar at 0 stores a true 0. Pan 32 shows 2 * (32 + 64) / 127 - 1.
    static const std::vector<KindCase> cases{
        { "on/off button", ids::arpeggiatorOn,
          [] (Owner& o, WriteRecorder& l) { click (o.onOff, l); }, 1, 1,
          [] (Owner& o) { return o.onOff.getToggleState() ? 1.0 : 0.0; }, 1.0 },
        { "step button", ids::arpeggiatorPatternButton3,
          [] (Owner& o, WriteRecorder& l) { click (o.step, l); }, 127, 1,
          [] (Owner& o) { return o.step.getToggleState() ? 1.0 : 0.0; }, 1.0 },
        { "knob", ids::arpeggiatorGateTime,
          [] (Owner& o, WriteRecorder&) { o.knob.setValue (0.25, juce::sendNotificationSync); }, 32,
          100, [] (Owner& o) { return o.knob.getValue(); }, 100.0 / 127.0 },
        { "text chooser", ids::arpeggiatorMode,
          [] (Owner& o, WriteRecorder&) { o.chooser.handleMenuResult (4); }, 3, 5,
          [] (Owner& o) { return (double) o.chooser.getIndex(); }, 5.0 },
        { "numeric control", ids::arpeggiatorLength,
          [] (Owner& o, WriteRecorder&) { o.number.handleMenuResult (3); }, 4, 7,
          [] (Owner& o) { return (double) o.number.getValue(); }, 7.0 },
        { "film strip (own)", ids::fxSlot1EffectSelect,
          [] (Owner& o, WriteRecorder&) { o.ownStrip.handleMenuResult (10); }, 9, 12,
          [] (Owner& o) { return (double) o.ownStrip.getIndex(); }, 12.0 },
        { "film strip (shared)", ids::reverb1Type,
          [] (Owner& o, WriteRecorder&) { o.sharedStrip.handleMenuResult (3); }, 2, 4,
          [] (Owner& o) { return (double) o.sharedStrip.getIndex(); }, 4.0 },
        { "unipolar bar", ids::fxFeedback,
          [] (Owner& o, WriteRecorder&) { o.unipolarBar.setValue (0.5f, true); }, 64, 127,
          [] (Owner& o) { return (double) o.unipolarBar.getValue(); }, 1.0 },
        { "bipolar bar", ids::panPosition,
          [] (Owner& o, WriteRecorder&) { o.bipolarBar.setValue (0.0f, true); }, 0, 32,
          [] (Owner& o) { return (double) o.bipolarBar.getValue(); }, 2.0 * 96.0 / 127.0 - 1.0 },
        { "bipolar bar (continuous)", ids::midEQLevel,
          [] (Owner& o, WriteRecorder&) { o.continuousBar.setValue (0.0f, true); }, -1, 10,
          [] (Owner& o) { return (double) o.continuousBar.getValue(); }, 2.0 * 74.0 / 127.0 - 1.0 },
        { "delegated index", ids::delay1LRRatio,
          [] (Owner& o, WriteRecorder&) { o.group.onIndexChange (7); }, 7, 3,
          [] (Owner& o) { return (double) o.group.index; }, 3.0, true },
        { "delegated toggle", ids::vocoderOn,
          [] (Owner& o, WriteRecorder&) { o.group.onToggleChange (true); }, 1, 1,
          [] (Owner& o) { return o.group.toggle ? 1.0 : 0.0; }, 1.0, true },
        { "delegated level", ids::vocoderLevel,
          [] (Owner& o, WriteRecorder&) { o.group.onLevelChange (0.5f); }, 64, 20,
          [] (Owner& o) { return (double) o.group.level; }, 20.0 / 127.0, true },
        { "delegated bipolar", ids::bassEQLevel,
          [] (Owner& o, WriteRecorder&) { o.group.onTrackChange (0.5f); }, 0, -20,
          [] (Owner& o) { return (double) o.group.track; }, 44.0 / 127.0, true },
    };
    return cases;
}

/** A fresh "FX" section, an owner bound to it and a listener that starts counting after the
    owner's construction. */
struct BoundFx
{
    FxTree tree;
    Owner owner{ tree.fx };
    WriteRecorder listener{ tree.root };
    // Members are initialised in the order of declaration, so this must follow owner: it takes the
    // count after construction, whose own refreshes would otherwise be added to those under test.
    int groupRefreshesBefore = owner.group.refreshes;
};

// Expects one refresh for a user change too: the callback writes the tree, and the tree's change
// comes back through the row's setter. Other kinds pass without a check.
void expectOneGroupRefresh (const KindCase& c, const BoundFx& bound)
{
    if (c.delegatedKind)
    {
        EXPECT_EQ (bound.owner.group.refreshes, bound.groupRefreshesBefore + 1);
    }
}
} // namespace

TEST (ControlBinding, AUserChangeWritesItsParameterOnceAndNothingElse)
{
    for (const auto& c : kindCases())
    {
        SCOPED_TRACE (c.kind);
        BoundFx bound;
        // The names refer to the members of bound in the order of their declaration, so reordering
        // BoundFx means reordering both of these lists. A structured binding has to name every
        // member, hence the ignoreUnused.
        auto& [tree, owner, listener, groupRefreshesBefore] = bound;
        juce::ignoreUnused (groupRefreshesBefore);

        c.userChange (owner, listener);

        EXPECT_EQ (listener.count (c.id), 1);
        EXPECT_EQ (listener.writes.size(), 1);
        EXPECT_EQ (getParameterInt (tree.fx, c.id), c.storedAfterUserChange);
        expectOneGroupRefresh (c, bound);
    }
}

TEST (ControlBinding, ATreeChangeMovesItsControlOnceWithoutWritingBack)
{
    for (const auto& c : kindCases())
    {
        SCOPED_TRACE (c.kind);
        BoundFx bound;
        auto& [tree, owner, listener, groupRefreshesBefore] = bound;
        juce::ignoreUnused (groupRefreshesBefore);

        setParameterInt (tree.fx, c.id, c.treeValue);
        tarvell::test::pumpPending();

        EXPECT_NEAR (c.shown (owner), c.shownForTreeValue, 1.0e-6);
        // This one write is the test's own.
        EXPECT_EQ (listener.writes.size(), 1);
        // The stored value must survive the refresh unchanged, with no rounding on the way through
        // the control.
        EXPECT_EQ (getParameterInt (tree.fx, c.id), c.treeValue);
        expectOneGroupRefresh (c, bound);
    }
}

TEST (ControlBinding, AnOwnerBuiltOnAPatchShowsItFromItsConstructorOn)
{
    FxTree tree;

    for (const auto& c : kindCases())
        setParameterInt (tree.fx, c.id, c.treeValue);

    // Starts counting between writing the patch and building the owner, so only writes made by
    // construction would appear.
    WriteRecorder listener (tree.root);
    Owner owner (tree.fx);
    tarvell::test::pumpPending();

    for (const auto& c : kindCases())
    {
        SCOPED_TRACE (c.kind);
        EXPECT_NEAR (c.shown (owner), c.shownForTreeValue, 1.0e-6);
    }

    EXPECT_EQ (listener.writes.size(), 0) << "showing the patch wrote into it";

    // A second owner runs every refresh of the same patch again.
    Owner again (tree.fx);
    tarvell::test::pumpPending();
    EXPECT_EQ (listener.writes.size(), 0);
}

TEST (ControlBinding, BipolarBarsWriteTheIntegerTheyShow)
{
    struct Case
    {
        float barValue;
        int panPosition;        // integer steps on -64 ... 63
        double midEQNormalised; // continuous
    };
    // Pan 0.5 must store 32. The plain mapping would give a fraction of 0.75 and -64 + 95.25 =
    // 31.25, so 31; the integer steps are centred on zero instead. The continuous bar keeps the
    // plain fraction.
    const Case cases[] = { { -1.0f, -64, 0.0 },
                           { 0.0f, 0, 0.5 },
                           { 1.0f, 63, 1.0 },
                           { 0.5f, 32, 0.75 },
                           { -0.5f, -32, 0.25 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.barValue);
        FxTree tree;
        Owner owner (tree.fx);
        // Moves to a different end first, so that setting the tested value is a real change. A
        // fresh pan bar already stands at -1, which is why that case comes from 1.
        owner.bipolarBar.setValue (c.barValue == -1.0f ? 1.0f : -1.0f, true);
        owner.bipolarBar.setValue (c.barValue, true);
        EXPECT_EQ (getParameterInt (tree.fx, ids::panPosition), c.panPosition);

        // The same detour, with the ends chosen the other way round.
        owner.continuousBar.setValue (c.barValue == 1.0f ? -1.0f : 1.0f, true);
        owner.continuousBar.setValue (c.barValue, true);
        EXPECT_NEAR (readParameterTriple (tree.fx[ids::midEQLevel]).normalised, c.midEQNormalised,
                     1.0e-6);
    }
}

TEST (ControlBinding, BipolarBarsShowTwiceTheNormalisedValueLessOne)
{
    const float cases[][2] = { { 0.25f, -0.5f }, { 0.0f, -1.0f }, { 0.5f, 0.0f }, { 1.0f, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c[0]);
        FxTree tree;
        Owner owner (tree.fx);
        // A fraction of 0.25 puts pan between two integers, at -32.25, and the bar must still show
        // exactly -0.5: snapping applies to writing, not to showing.
        setParameterNormalised (tree.fx, ids::panPosition, c[0]);
        setParameterNormalised (tree.fx, ids::midEQLevel, c[0]);
        setParameterNormalised (tree.fx, ids::fxFeedback, c[0]);
        EXPECT_FLOAT_EQ (owner.bipolarBar.getValue(), c[1]);
        EXPECT_FLOAT_EQ (owner.continuousBar.getValue(), c[1]);
        EXPECT_FLOAT_EQ (owner.unipolarBar.getValue(), c[0]);
    }
}

TEST (ControlBinding, BipolarIntegerStepsCentreOnZeroOrOnTheMiddleOfTheRange)
{
    struct Case
    {
        float v;
        // Minimum and width, not minimum and maximum: -64 with 127 reaches up to 63.
        ParameterTriple triple;
        double normalised;
    };
    // Bar 0 on -64 to 63 is the integer 0, which lies 64 steps above the minimum, so 64 / 127 and
    // not 0.5. On -12 to 12 zero is the exact middle, so 0.5. Not-a-number also has to end at the
    // centre.
    const Case cases[] = {
        { 0.0f, { 0.0, -64.0, 127.0 }, 64.0 / 127.0 },
        { 1.0f, { 0.0, -64.0, 127.0 }, 1.0 },
        { -1.0f, { 0.0, -64.0, 127.0 }, 0.0 },
        { 0.0f, { 0.0, 0.0, 127.0 }, 64.0 / 127.0 }, // no 0 inside: the middle, 64
        { -1.0f, { 0.0, 0.0, 127.0 }, 0.0 },
        { 1.0f, { 0.0, 0.0, 127.0 }, 1.0 },
        { 0.0f, { 0.0, -12.0, 24.0 }, 0.5 },
        { 2.0f, { 0.0, -64.0, 127.0 }, 1.0 }, // beyond the bar: clamped
        { 0.0f, { 0.0, 0.0, 0.0 }, 0.5 },     // no range: the plain mapping
        { std::numeric_limits<float>::quiet_NaN(), { 0.0, -64.0, 127.0 }, 0.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.v) + " on " + juce::String (c.triple.min) + "+"
                      + juce::String (c.triple.range));
        EXPECT_NEAR (bipolarBarToNormalised (c.v, c.triple), c.normalised, 1.0e-6);
    }
}

TEST (ControlBinding, APropertyWithoutAnEntryChangesNothing)
{
    FxTree tree;
    Owner owner (tree.fx);
    WriteRecorder listener (tree.root);
    const auto refreshes = owner.group.refreshes;

    // This parameter is in the bound section but has no control; the oscillator one below sits in
    // another section altogether.
    setParameterInt (tree.fx, ids::vocoderSibType, 1);
    auto oscillator = tree.root.getChildWithName (ids::oscillator);
    setParameterInt (oscillator, ids::osc1MixLevel, 90);
    tarvell::test::pumpPending();

    // Both writes are the test's own, seen because the listener sits on the root.
    EXPECT_EQ (listener.writes.size(), 2);
    EXPECT_EQ (owner.group.refreshes, refreshes);
    EXPECT_FALSE (owner.onOff.getToggleState());
    EXPECT_EQ (owner.chooser.getIndex(), 0);
    EXPECT_FLOAT_EQ (owner.bipolarBar.getValue(), -1.0f);
    EXPECT_EQ (owner.bind.getCallbacks().count (ids::vocoderSibType), 0u);
}

TEST (ControlBinding, ReactionsFollowTheRefreshAndTheFallbackTakesTheRest)
{
    FxTree tree;
    Owner owner (tree.fx);
    std::vector<juce::String> seen;

    // The text records the chooser's index at the time of the reaction. Reading 4 proves that the
    // control was refreshed first.
    owner.bind.also (
        ids::arpeggiatorMode, [&]
        { seen.push_back ("reaction after index " + juce::String (owner.chooser.getIndex())); });
    owner.bind.also (ids::vocoderInput, [&] { seen.push_back ("reaction alone"); });
    // Called only for a change that has neither a control nor a reaction, so the two parameters
    // above must not reach it.
    owner.bind.otherwise (
        [&] (juce::ValueTree& changed, const juce::Identifier& id)
        { seen.push_back ("fallback " + changed.getType().toString() + " " + id.toString()); });

    // The order of these writes is the order of the expected entries; the calls arrive within the
    // write, without pumping messages.
    setParameterInt (tree.fx, ids::arpeggiatorMode, 4);
    setParameterInt (tree.fx, ids::vocoderInput, 1);
    setParameterInt (tree.fx, ids::vocoderSibType, 1);
    // A refresh run when bound, not on a change, is followed by no reaction.
    owner.bind.show (ids::arpeggiatorMode, [] {});

    const std::vector<juce::String> expected{ "reaction after index 4", "reaction alone",
                                              "fallback FX Vocoder SibType" };
    EXPECT_EQ (seen, expected);
}

TEST (ControlBinding, AnOwnerOnTheRootWritesAndReadsTheSectionThatHoldsTheParameter)
{
    FxTree tree;
    // Bound to the root, while the parameters are properties of its FX child. The binder has to
    // find that section for writing and for reading, and must not create a property on the root.
    Owner owner (tree.root);
    WriteRecorder listener (tree.fx);

    owner.chooser.handleMenuResult (3);
    EXPECT_EQ (listener.count (ids::arpeggiatorMode), 1);
    EXPECT_EQ (getParameterInt (tree.fx, ids::arpeggiatorMode), 2);
    EXPECT_FALSE (tree.root.hasProperty (ids::arpeggiatorMode));

    setParameterInt (tree.fx, ids::panPosition, 63);
    EXPECT_FLOAT_EQ (owner.bipolarBar.getValue(), 1.0f);
}

TEST (ControlBinding, TwoControlsOfOneParameterBothFollowIt)
{
    FxTree tree;
    ControlBinder bind (tree.fx);
    SimpleKnob first (0.0, 1.0), second (0.0, 1.0);
    bind.control (first, ids::arpeggiatorSwing);
    bind.control (second, ids::arpeggiatorSwing);

    // The knob writes the tree, and the tree's change refreshes both. Swing suits this check
    // because 0.5 falls on an integer: 1 + 0.5 * 98 = 50, which reads back as 49 / 98 with no
    // rounding loss.
    first.setValue (0.5, juce::sendNotificationSync);
    EXPECT_NEAR (second.getValue(), 0.5, 1.0e-6);
}

TEST (ControlBinding, ParameterRangesComeFromTheDefinitions)
{
    struct Case
    {
        juce::Identifier id;
        int minimum, maximum;
    };
    // An unknown name yields the empty range 0 to 0 instead of a failure.
    const Case cases[] = { { ids::arpeggiatorOctaves, 1, 8 },
                           { ids::arpeggiatorLength, 2, 8 },
                           { ids::arpeggiatorPattern, 0, 32 },
                           { ids::panPosition, -64, 63 },
                           { "No Such Parameter", 0, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id.toString());
        const auto range = parameterRange (c.id);
        EXPECT_EQ (range.minimum, c.minimum);
        EXPECT_EQ (range.maximum, c.maximum);
    }
}

TEST (ControlBinding, AnUnknownParameterBindsToNothingAndWritesNothing)
{
    FxTree tree;
    ControlBinder bind (tree.fx);
    MultiTextControl chooser (7, modeTexts, 0, nullptr, juce::Justification::centred, {}, true);
    WriteRecorder listener (tree.root);

    // Binding an unknown name is allowed. The chooser still works, but its choice is dropped and
    // no new property appears in the tree.
    bind.control (chooser, "No Such Parameter");
    chooser.handleMenuResult (3);

    EXPECT_EQ (listener.writes.size(), 0);
    EXPECT_FALSE (tree.fx.hasProperty ("No Such Parameter"));
}

TEST (ControlBinding, AShownRefreshRunsAtOnceAndOnEveryChangeFromEitherSide)
{
    FxTree tree;
    ControlBinder bind (tree.root);
    std::vector<float> shown;

    // Written before show, so the first entry proves that the refresh ran at once on the present
    // value: (50 - 1) / 98.
    setParameterInt (tree.fx, ids::arpeggiatorSwing, 50);
    bind.show (ids::arpeggiatorSwing,
               [&] { shown.push_back (bind.readNormalised (ids::arpeggiatorSwing)); });
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_NEAR (shown[0], 49.0f / 98.0f, 1.0e-6f);

    WriteRecorder listener (tree.fx);
    // Of these three calls two write. The unknown name is ignored, and the gate time write must
    // not run the refresh shown for swing.
    bind.writeInt (ids::arpeggiatorSwing, 99);
    bind.writeNormalised (ids::arpeggiatorGateTime, 1.0f);
    bind.writeInt ("No Such Parameter", 3);
    EXPECT_EQ (listener.writes.size(), 2);
    EXPECT_EQ (bind.readInt (ids::arpeggiatorSwing), 99);
    EXPECT_EQ (bind.readInt (ids::arpeggiatorGateTime), 127);
    EXPECT_EQ (bind.readInt ("No Such Parameter"), 0);

    setParameterInt (tree.fx, ids::arpeggiatorSwing, 1);
    // One entry from show itself, one from the binder's own write of 99 and one from the tree's
    // write of 1, compared exactly.
    const std::vector<float> expected{ 49.0f / 98.0f, 1.0f, 0.0f };
    EXPECT_EQ (shown, expected);
}

TEST (ControlBinding, AGoneBinderHearsNothing)
{
    FxTree tree;
    int reactions = 0;

    {
        // The inner block ends the binder's life while the tree lives on.
        ControlBinder bind (tree.fx);
        bind.also (ids::arpeggiatorMode, [&] { ++reactions; });
        setParameterInt (tree.fx, ids::arpeggiatorMode, 1);
    }

    // A different value from the one above, so the tree does report a change and only the binder's
    // end can explain the missing reaction.
    setParameterInt (tree.fx, ids::arpeggiatorMode, 2);
    EXPECT_EQ (reactions, 1);
}

TEST (ControlBinding, WheelingABipolarBarWalksEveryWayToBothEndsOfItsIntegers)
{
    FxTree tree;
    Owner owner (tree.fx);
    // Starts in the middle; the second direction then starts from the 63 the first one reached and
    // has to cross the full 127 steps.
    setParameterInt (tree.fx, ids::panPosition, 0);

    for (const auto& [direction, end] : { std::pair (1.0f, 63), std::pair (-1.0f, -64) })
    {
        SCOPED_TRACE (end);
        auto previous = getParameterInt (tree.fx, ids::panPosition);

        // 250 notches for at most 127 integers, so a notch may leave the integer as it is, but a
        // bar stuck between two of them would miss the end.
        for (int notch = 0; notch < 250; ++notch)
        {
            owner.bipolarBar.mouseWheelMove (tarvell::test::mouseAt (owner.bipolarBar, { 1, 1 }),
                                             tarvell::test::wheel (direction));
            const auto now = getParameterInt (tree.fx, ids::panPosition);
            // Standing still is allowed, moving backwards is not.
            ASSERT_TRUE (direction > 0 ? now >= previous : now <= previous) << "notch " << notch;
            previous = now;
        }

        EXPECT_EQ (previous, end);
    }
}
