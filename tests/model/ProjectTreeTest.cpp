/*
 * Pins down the layout of the patch tree and the functions that read, write and search it. A
 * parameter is a property holding three numbers, normalised value, minimum and range, and its
 * integer is minimum + normalised * range, rounded. Each test gets a newly built tree from the
 * fixture, writes through a section or from the root, and reads the result back. WriteRecorder
 * objects attached to a node show who was told of a change. Some tests plant raw triples with
 * setProperty to get past the clamping of the write functions.
 */
#include "Printing.h"
#include "tests/support/DebugOutput.h"
#include "tests/support/WriteRecorder.h"

#include "model/ProjectTree.h"

#include <gtest/gtest.h>

using tarvell::test::DebugOutputCapture;
using tarvell::test::WriteRecorder;

namespace
{
// Builds a property value by hand, with all three numbers as doubles. Nothing is clamped, so
// values outside 0 to 1 can be planted too.
juce::var triple (double normalised, double min, double range)
{
    return juce::Array<juce::var>{ normalised, min, range };
}

// GoogleTest constructs a new fixture for every test, so writes made in one never show in another.
class PatchTree : public ::testing::Test
{
protected:
    // Must stay the first member, because the sections below are looked up in it and members are
    // initialised in declaration order. A ValueTree is a handle to a shared node: a write through
    // fx is seen from root and reaches listeners on root.
    juce::ValueTree root = buildProjectTree();
    juce::ValueTree oscillator = root.getChildWithName (ParameterIds::oscillator);
    juce::ValueTree filter = root.getChildWithName (ParameterIds::filter);
    juce::ValueTree modulation = root.getChildWithName (ParameterIds::modulation);
    juce::ValueTree fx = root.getChildWithName (ParameterIds::fx);
    juce::ValueTree perform = root.getChildWithName (ParameterIds::perform);
    juce::ValueTree global = root.getChildWithName (ParameterIds::global);
};
} // namespace

//==============================================================================
TEST_F (PatchTree, HasThePatchNameAndSixSectionsInOrderWithTheirPropertyCounts)
{
    EXPECT_EQ (root.getType(), ParameterIds::project);
    ASSERT_EQ (root.getNumProperties(), 1);
    EXPECT_EQ (root.getPropertyName (0), ParameterIds::patchName);
    EXPECT_TRUE (root[ParameterIds::patchName].isString());
    EXPECT_EQ (root[ParameterIds::patchName].toString(), "");

    const std::pair<juce::Identifier, int> sections[] = {
        { ParameterIds::oscillator, 65 },  { ParameterIds::filter, 35 },
        { ParameterIds::modulation, 202 }, { ParameterIds::fx, 168 },
        { ParameterIds::perform, 17 },     { ParameterIds::global, 1 },
    };
    // The loop below and the table both rely on exactly six sections, so a different count ends
    // the test here.
    ASSERT_EQ (root.getNumChildren(), 6);
    int parameters = 0;
    for (int i = 0; i < 6; ++i)
    {
        const auto section = root.getChild (i);
        EXPECT_EQ (section.getType(), sections[i].first);
        EXPECT_EQ (section.getNumProperties(), sections[i].second);
        EXPECT_EQ (section.getNumChildren(), 0);
        parameters += section.getNumProperties();
    }
    // 65 + 35 + 202 + 168 + 17 + 1 = 488: the 487 named parameters and the extra "Fx Slot"
    // property.
    EXPECT_EQ (parameters, 487 + 1);
}

TEST_F (PatchTree, KeepsTheOrderOfPropertiesWithinEachSection)
{
    // Samples mostly the first and last entry of a block, so an insertion or removal inside a
    // block shifts the index of the next sample. For example, 20 slots of 5 properties put
    // "ModMatrix1 Source1" at 1 and "ModMatrix20 Destination" at 100, with "ModWheel" following at
    // 101.
    const struct
    {
        juce::ValueTree& section;
        int index;
        const char* name;
    } cases[] = {
        { oscillator, 0, "Osc123 Start Phase" },
        { oscillator, 1, "Osc1 Waveform/WT/Audio" },
        { oscillator, 9, "Osc1 Bendwheel>Pitch" },
        { oscillator, 10, "Osc1 Cents Offset" },
        { oscillator, 30, "Osc3 Cents Offset" },
        { oscillator, 31, "AmpEnv Attack" },
        { oscillator, 41, "AmpEnv Velocity" },
        { oscillator, 45, "AmpEnv Touch Trigger" },
        { oscillator, 46, "Osc123 Drift" },
        { oscillator, 64, "Polyphony Mode" },
        { filter, 0, "Filter1 Track" },
        { filter, 19, "Filter Res-Link" },
        { filter, 20, "FiltEnv Attack" },
        { filter, 34, "FiltEnv Touch Trigger" },
        { modulation, 0, "ModMatrix Select" },
        { modulation, 1, "ModMatrix1 Source1" },
        { modulation, 4, "ModMatrix1 Depth" },
        { modulation, 5, "ModMatrix1 Destination" },
        { modulation, 100, "ModMatrix20 Destination" },
        { modulation, 101, "ModWheel" },
        { modulation, 105, "AftTouch Depth" },
        { modulation, 106, "Env3 Attack" },
        { modulation, 116, "Env3 Delay" },
        { modulation, 165, "Env6 Touch Trigger" },
        { modulation, 166, "Lfo1 Waveform" },
        { modulation, 201, "Lfo3 Fade" },
        { fx, 0, "Fx Routing" },
        { fx, 2, "Dry:Wet Balance" },
        { fx, 12, "Chorder On" },
        { fx, 13, "FxSlot1 Level" },
        { fx, 24, "Compress1 Ratio" },
        { fx, 36, "Distort1 Type" },
        { fx, 42, "Delay1 Time" },
        { fx, 54, "Reverb1 Type" },
        { fx, 58, "Phaser/Chorus1 Type" },
        { fx, 81, "Phaser/Chorus4 Delay" },
        { fx, 82, "Gator On" },
        { fx, 90, "Gator Level L1" },
        { fx, 121, "Gator Level R16" },
        { fx, 122, "Arpeggiator On" },
        { fx, 124, "Arpeggiator Tempo" },
        { fx, 139, "Arpeggiator Pattern Button8" },
        { fx, 140, "Vocoder On" },
        { fx, 155, "Vocoder Gate Release" },
        { fx, 156, "VocalTune Mode" },
        { fx, 166, "VocalTune Bend" },
        { fx, 167, "Fx Slot" },
        { perform, 0, "Touch1" },
        { perform, 8, "Touch Hold" },
        { perform, 16, "Tweak Select8" },
        { global, 0, "Env Level Track Scaling" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.section.getType().toString() + " " + juce::String (c.index));
        EXPECT_EQ (c.section.getPropertyName (c.index).toString(), juce::String (c.name));
    }
}

TEST_F (PatchTree, HoldsEveryDefinitionButTheThirtySevenWithoutAProperty)
{
    std::set<juce::String> inTree;
    for (const auto& section : root)
        for (int i = 0; i < section.getNumProperties(); ++i)
            inTree.insert (section.getPropertyName (i).toString());
    // Counted among the 488 properties but not among the 487 parameters, so it is taken out before
    // the size is compared.
    inTree.erase ("Fx Slot");

    // Filled in the order of the definition table, which is why the checks below can name entries
    // by position.
    juce::StringArray missing;
    for (const auto& definition : parameterDefinitions)
        if (inTree.count (definition->getName()) == 0)
            missing.add (definition->getName());

    EXPECT_EQ (inTree.size(), 487u);
    // Asserted because the checks below index up to 36.
    ASSERT_EQ (missing.size(), 37);
    EXPECT_EQ (missing[0], "Keyboard Octave Offset");
    EXPECT_EQ (missing[1], "Vocoder Balance");
    EXPECT_EQ (missing[2], "Chord Transpose");
    EXPECT_EQ (missing[3], "ModMatrix Velocity Slew Rate");
    EXPECT_EQ (missing[4], "ModMatrix Touch Slew Rate");
    // The first five entries are named above, so i = 5 stands for "Motion Weight1" and i = 36 for
    // "Motion Weight32".
    for (int i = 5; i < 37; ++i)
        EXPECT_EQ (missing[i], "Motion Weight" + juce::String (i - 4));
}

TEST_F (PatchTree, StartsEveryParameterAtItsMinimumWithTheDefinitionsRange)
{
    for (const auto& section : root)
    {
        for (int i = 0; i < section.getNumProperties(); ++i)
        {
            const auto id = section.getPropertyName (i);
            // "Fx Slot" holds three ints and would fail the check for a double below; it is
            // examined by itself after the loops.
            if (id == ParameterIds::fxSlot)
                continue;
            SCOPED_TRACE (id.toString());

            const auto& value = section[id];
            ASSERT_TRUE (value.isArray());
            ASSERT_EQ (value.size(), 3);
            // In a fresh tree only the normalised value is a double. An integer write later
            // replaces all three with doubles, so readers must accept both forms.
            EXPECT_TRUE (value[0].isDouble());
            EXPECT_TRUE (value[1].isInt());
            EXPECT_TRUE (value[2].isInt());

            // The lookup result is dereferenced at once, so each property reaching this line needs
            // a definition.
            const auto& midi =
                findDefinitionByName (parameterDefinitions, id.toString())->getMidiParameter();
            EXPECT_EQ ((int) value[1], midi.min);
            EXPECT_EQ ((int) value[2], midi.midiRange);
            // Normalised 0 stands for the minimum, so a bipolar parameter such as the pan position
            // starts at -64 and not at 0.
            EXPECT_EQ (getParameterInt (section, id), midi.min);
            EXPECT_EQ (getParameterNormalised (section, id), 0.0f);
        }
    }

    const auto& slot = fx[ParameterIds::fxSlot];
    ASSERT_TRUE (slot.isArray());
    EXPECT_TRUE (slot[0].isInt() && slot[1].isInt() && slot[2].isInt());
    EXPECT_EQ (juce::String (juce::JSON::toString (slot, true)), "[0, 0, 5]");
}

//==============================================================================
TEST_F (PatchTree, ReadsBackEveryIntegerWrittenInsideTheRangeAndKeepsOthersAtItsEnds)
{
    // The section is carried as a pointer because the write functions need the fixture's own
    // handle, while the pairs in this list are const.
    for (const auto& [section, id] : { std::pair{ &fx, ParameterIds::panPosition },
                                       std::pair{ &oscillator, ParameterIds::preFXLevel },
                                       std::pair{ &fx, ParameterIds::arpeggiatorTempo },
                                       std::pair{ &fx, ParameterIds::arpeggiatorOctaves },
                                       std::pair{ &filter, ParameterIds::filterFreqLink } })
    {
        SCOPED_TRACE (id.toString());
        // Read before the first write, so the minimum and range can be compared again after the
        // whole sweep.
        const auto t = readParameterTriple ((*section)[id]);
        const int min = (int) t.min;
        const int max = (int) (t.min + t.range);
        // Goes 300 steps past both ends. For the pan position, -64 to 63, that means -364 to 363;
        // inside the window each integer must survive the trip through its normalised fraction,
        // and outside it the nearer end is read back.
        for (int v = min - 300; v <= max + 300; ++v)
        {
            setParameterInt (*section, id, v);
            ASSERT_EQ (getParameterInt (*section, id), juce::jlimit (min, max, v));
        }
        // Each write stores the minimum and range again along with the value, so they could drift
        // if they were recomputed.
        const auto after = readParameterTriple ((*section)[id]);
        EXPECT_EQ (after.min, t.min);
        EXPECT_EQ (after.range, t.range);
    }
}

TEST_F (PatchTree, KeepsEveryWriteWithinTheParametersWindowOnEveryRoad)
{
    // One parameter of every kind: a controller, a bipolar value, a choice, a 14-bit NRPN value,
    // an on/off flag sharing its NRPN, and a field of a shared dump byte.
    const struct
    {
        const char* name;
        int min, max;
    } cases[] = {
        { "ModWheel", 0, 127 },       { "FiltEnv Attack Track", -64, 63 },
        { "Tweak Select1", 0, 126 },  { "Arpeggiator Tempo", 40, 249 },
        { "Filter Freq-Link", 0, 1 }, { "Arpeggiator Length", 2, 8 },
    };
    // Passed to the two functions that take a listener to leave out; this test looks at the values
    // and not at what was recorded.
    WriteRecorder excluded (root);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::Identifier id (c.name);
        juce::ValueTree section;
        for (const auto& child : root)
            if (child.hasProperty (id))
                section = child;
        ASSERT_TRUE (section.isValid());

        const struct
        {
            // The int limits check that clamping copes with the extremes: with a minimum of -64,
            // the largest int minus the minimum no longer fits in an int.
            int written, expected;
        } writes[] = { { c.min - 1, c.min },
                       { c.max + 1, c.max },
                       { std::numeric_limits<int>::min(), c.min },
                       { std::numeric_limits<int>::max(), c.max },
                       { c.min, c.min },
                       { c.max, c.max } };
        for (const auto& w : writes)
        {
            // Moves the value off the minimum before each function is tried, so that the previous
            // result cannot pass for the new one. For the on/off flag min + 1 is already the
            // maximum, so there only the writes towards the minimum move it.
            setParameterInt (section, id, c.min + 1);
            setParameterInt (section, id, w.written);
            EXPECT_EQ (getParameterInt (section, id), w.expected) << "written " << w.written;

            setParameterInt (section, id, c.min + 1);
            setParameterIntExcluding (section, id, w.written, &excluded);
            EXPECT_EQ (getParameterInt (section, id), w.expected) << "written " << w.written;

            setParameterInt (section, id, c.min + 1);
            EXPECT_TRUE (setParameterIntDeep (root, id, w.written, &excluded));
            EXPECT_EQ (getParameterInt (section, id), w.expected) << "written " << w.written;
        }

        // Normalised writes are held to 0 to 1: 1.5 lands on the maximum and -0.5 on the minimum.
        setParameterNormalised (section, id, 1.5f);
        EXPECT_EQ (getParameterInt (section, id), c.max);
        setParameterNormalisedDeep (root, id, -0.5f);
        EXPECT_EQ (getParameterInt (section, id), c.min);
        // NaN has no place in the range, so the write is dropped and the minimum left by the
        // previous write remains.
        setParameterNormalised (section, id, std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ (getParameterInt (section, id), c.min) << "not a number writes nothing";
    }
}

TEST_F (PatchTree, RoundsIntegerValuesHalfAwayFromZero)
{
    const struct
    {
        // The first row gives -64 + 0.5 * 127 = -0.5, which reads as -1, and the second gives
        // 63.5, which reads as 64: halves move away from zero on either side. The row with -1.5
        // reads as -2, so reading does not clamp to the window; the rows with 1e300 stop at the
        // limits of int.
        double normalised, min, range;
        int expected;
    } cases[] = {
        { 0.5, -64, 127, -1 },
        { 0.5, 0, 127, 64 },
        { 0.5, 0, 1, 1 },
        { 0.5, -1, 1, -1 },
        { 0.25, -64, 2, -64 },
        { 0.75, -64, 2, -63 },
        { 0.4, 0, 1, 0 },
        { 0.6, 0, 1, 1 },
        { 1.0, 40, 209, 249 },
        { -1.5, 0, 1, -2 },
        { 1e300, 0, 127, std::numeric_limits<int>::max() },
        { -1e300, 0, 127, std::numeric_limits<int>::min() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.normalised) + " of " + juce::String (c.range) + " from "
                      + juce::String (c.min));
        // Set directly, because the write functions would clamp the normalised value and keep the
        // old minimum and range.
        fx.setProperty (ParameterIds::panPosition, triple (c.normalised, c.min, c.range), nullptr);
        EXPECT_EQ (getParameterInt (fx, ParameterIds::panPosition), c.expected);
    }

    // The last row left minimum 0 and range 127 in the property, and writes work within the stored
    // window, so 0.5 would read as 64 here. Once the triple is replaced by one with minimum -64,
    // the same 0.5 must read as -1: the result follows the stored minimum, not the normalised
    // value alone.
    setParameterInt (fx, ParameterIds::panPosition, 0);
    setParameterNormalised (fx, ParameterIds::panPosition, 0.5f);
    fx.setProperty (ParameterIds::panPosition, triple (0.5, -64, 127), nullptr);
    EXPECT_EQ (getParameterInt (fx, ParameterIds::panPosition), -1);
}

TEST_F (PatchTree, ReadsHalfOfPanPositionAsMinusOne)
{
    setParameterNormalised (fx, ParameterIds::panPosition, 0.5f);
    EXPECT_EQ (getParameterInt (fx, ParameterIds::panPosition), -1);
    // A normalised write is stored as given and not snapped to an integer step: -1 corresponds to
    // 63 / 127, about 0.496, yet 0.5 comes back.
    EXPECT_EQ (getParameterNormalised (fx, ParameterIds::panPosition), 0.5f);

    const auto t = readParameterTriple (fx[ParameterIds::panPosition]);
    EXPECT_EQ (t.normalised, 0.5);
    EXPECT_EQ (t.min, -64.0);
    EXPECT_EQ (t.range, 127.0);
}

TEST_F (PatchTree, StoresIntegerWritesAsThreeDoubles)
{
    setParameterInt (fx, ParameterIds::panPosition, 0);
    const auto& value = fx[ParameterIds::panPosition];
    ASSERT_EQ (value.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (value[i].isDouble()) << i;
    // The distance from the minimum over the range: (0 - -64) / 127.
    EXPECT_DOUBLE_EQ ((double) value[0], 64.0 / 127.0);
}

TEST_F (PatchTree, ReadsZeroAndIgnoresWritesForMissingOrMalformedProperties)
{
    const juce::Identifier other ("Not A Parameter");
    // Four malformed shapes: no array at all, and arrays of two, four and no elements. Only an
    // array of exactly three counts as a parameter.
    fx.setProperty ("Text", "abc", nullptr);
    fx.setProperty ("Short", juce::Array<juce::var>{ 0.5, 1.0 }, nullptr);
    fx.setProperty ("Long", juce::Array<juce::var>{ 0.5, 1.0, 2.0, 3.0 }, nullptr);
    fx.setProperty ("Empty", juce::Array<juce::var>(), nullptr);

    // The last entry is a real parameter that lives in the oscillator section. Reads and writes on
    // fx look at that node alone, so there it is as absent as the invented name.
    for (const auto& id :
         { other, juce::Identifier ("Text"), juce::Identifier ("Short"), juce::Identifier ("Long"),
           juce::Identifier ("Empty"), ParameterIds::ampEnvAttack })
    {
        SCOPED_TRACE (id.toString());
        const auto before = fx[id];
        setParameterInt (fx, id, 5);
        setParameterNormalised (fx, id, 0.5f);
        setParameterIntExcluding (fx, id, 5, nullptr);
        EXPECT_EQ (getParameterInt (fx, id), 0);
        EXPECT_EQ (getParameterNormalised (fx, id), 0.0f);
        // Compares the type as well as the value, so text turned into a number, or a missing
        // property that gained a value, would be noticed.
        EXPECT_TRUE (fx[id].equalsWithSameType (before));
        const auto t = readParameterTriple (fx[id]);
        EXPECT_EQ (t.normalised, 0.0);
        EXPECT_EQ (t.min, 0.0);
        EXPECT_EQ (t.range, 0.0);
    }
    // setProperty adds a property that does not exist yet, so the write functions have to test for
    // it first; otherwise a mistyped name would grow the tree.
    EXPECT_FALSE (fx.hasProperty (other));
    EXPECT_FALSE (fx.hasProperty (ParameterIds::ampEnvAttack));
}

TEST_F (PatchTree, KeepsAZeroRangePropertyAtItsMinimumInsteadOfDividingByZero)
{
    // With range 0 the fraction (9 - 5) / 0 has no usable value. The window is the single number
    // 5, so the write ends there with normalised 0.
    fx.setProperty (ParameterIds::panPosition, triple (0.0, 5, 0), nullptr);
    setParameterInt (fx, ParameterIds::panPosition, 9);
    EXPECT_EQ (getParameterInt (fx, ParameterIds::panPosition), 5);
    EXPECT_EQ (getParameterNormalised (fx, ParameterIds::panPosition), 0.0f);
}

//==============================================================================
TEST_F (PatchTree, NotifiesNobodyOfAWriteThatChangesNothing)
{
    WriteRecorder listener (root);

    // A fresh pan position is -64, which is normalised 0, so all four functions ask for the value
    // already held.
    setParameterInt (fx, ParameterIds::panPosition, -64);
    setParameterNormalised (fx, ParameterIds::panPosition, 0.0f);
    setParameterIntDeep (root, ParameterIds::panPosition, -64, nullptr);
    setParameterNormalisedDeep (root, ParameterIds::panPosition, 0.0f);
    EXPECT_TRUE (listener.writes.isEmpty());

    setParameterInt (fx, ParameterIds::panPosition, 10);
    ASSERT_EQ (listener.writes.size(), 1);
    EXPECT_EQ (listener.placedWrites[0],
               ParameterIds::fx.toString() + ":" + ParameterIds::panPosition.toString());

    // 10 is already stored and stays silent. The first 0.25 is a change, since 10 is 74 / 127 or
    // about 0.583, and the two after it repeat it, so the total rises from one to two.
    setParameterInt (fx, ParameterIds::panPosition, 10);
    setParameterNormalised (fx, ParameterIds::panPosition, 0.25f);
    setParameterNormalised (fx, ParameterIds::panPosition, 0.25f);
    setParameterNormalisedDeep (root, ParameterIds::panPosition, 0.25f);
    EXPECT_EQ (listener.writes.size(), 2);
}

TEST_F (PatchTree, LeavesOutTheExcludedListenerOnly)
{
    // Two recorders sit on the same node, so only the exclusion can explain a difference between
    // them; the third shows that listeners on the section are told too.
    WriteRecorder excluded (root), onRoot (root), onSection (fx);

    setParameterIntExcluding (fx, ParameterIds::panPosition, 3, &excluded);
    EXPECT_TRUE (excluded.writes.isEmpty());
    EXPECT_EQ (onRoot.writes.size(), 1);
    EXPECT_EQ (onSection.writes.size(), 1);
    EXPECT_EQ (getParameterInt (fx, ParameterIds::panPosition), 3);
}

TEST_F (PatchTree, WritesDeepIntoTheFirstSectionHoldingTheProperty)
{
    WriteRecorder excluded (root), other (global);

    // The global section is the last child of the root, so the search has to pass five others
    // before it finds the property.
    EXPECT_TRUE (setParameterIntDeep (root, ParameterIds::envLevelTrackScaling, 99, &excluded));
    EXPECT_EQ (getParameterInt (global, ParameterIds::envLevelTrackScaling), 99);
    EXPECT_TRUE (excluded.writes.isEmpty());
    ASSERT_EQ (other.writes.size(), 1);
    EXPECT_EQ (other.placedWrites[0], ParameterIds::global.toString() + ":"
                                          + ParameterIds::envLevelTrackScaling.toString());

    // The root itself is never searched, nor does a section search itself.
    EXPECT_FALSE (setParameterIntDeep (root, ParameterIds::patchName, 1, nullptr));
    EXPECT_FALSE (setParameterIntDeep (global, ParameterIds::envLevelTrackScaling, 1, nullptr));
    EXPECT_FALSE (setParameterIntDeep (root, ParameterIds::modWheel.toString() + "x", 1, nullptr));
    // Has a definition but no property in the tree, so the deep write must go by the tree and not
    // by the table.
    EXPECT_FALSE (setParameterIntDeep (root, "Motion Weight1", 1, nullptr));
    EXPECT_EQ (root[ParameterIds::patchName].toString(), "");
    // Still one: none of the failed searches above wrote to the global section.
    EXPECT_EQ (other.writes.size(), 1);

    // A found property that is no triple counts as found but is left alone.
    fx.setProperty (ParameterIds::fxFeedback, "text", nullptr);
    EXPECT_TRUE (setParameterIntDeep (root, ParameterIds::fxFeedback, 1, nullptr));
    EXPECT_EQ (fx[ParameterIds::fxFeedback].toString(), "text");
}

TEST_F (PatchTree, SearchesDepthFirstInChildOrder)
{
    // "P" exists in nested, below first, and in second, directly under top. Depth first reaches
    // nested before second; a search level by level would pick second instead.
    juce::ValueTree top ("Top"), first ("First"), nested ("Nested"), second ("Second");
    top.appendChild (first, nullptr);
    first.appendChild (nested, nullptr);
    top.appendChild (second, nullptr);
    nested.setProperty ("P", triple (0.0, 0, 10), nullptr);
    second.setProperty ("P", triple (0.0, 0, 10), nullptr);

    // Sits on the top node and so hears changes in any descendant, unless it is the listener left
    // out.
    WriteRecorder excluded (top);
    EXPECT_TRUE (setParameterIntDeep (top, "P", 4, &excluded));
    EXPECT_EQ (getParameterInt (nested, "P"), 4);
    EXPECT_EQ (getParameterInt (second, "P"), 0);
    EXPECT_TRUE (excluded.writes.isEmpty());

    EXPECT_TRUE (setParameterNormalisedDeep (top, "P", 0.5f));
    EXPECT_EQ (getParameterInt (nested, "P"), 5);
    EXPECT_EQ (getParameterInt (second, "P"), 0);
    // The integer write left this recorder out, but the normalised one takes no listener to
    // exclude, so it is the single write counted.
    EXPECT_EQ (excluded.writes.size(), 1);
}

TEST_F (PatchTree, WritesNormalisedValuesDeepTellingEveryListener)
{
    // A property change is reported on its own node and on the ancestors, so one write gives one
    // entry in each recorder.
    WriteRecorder onRoot (root), onSection (oscillator);

    EXPECT_TRUE (setParameterNormalisedDeep (root, ParameterIds::ampEnvAttack, 0.25f));
    EXPECT_EQ (getParameterNormalised (oscillator, ParameterIds::ampEnvAttack), 0.25f);
    EXPECT_EQ (getParameterInt (oscillator, ParameterIds::ampEnvAttack), 32);
    EXPECT_EQ (onRoot.writes.size(), 1);
    EXPECT_EQ (onSection.writes.size(), 1);
    // The patch name is a property of the root itself, and the search covers only what lies below
    // the node it is given.
    EXPECT_FALSE (setParameterNormalisedDeep (root, ParameterIds::patchName, 0.25f));
}

//==============================================================================
TEST_F (PatchTree, TellsWhetherAModulationSlotDoesAnything)
{
    const struct
    {
        // A slot is active when its depth is not zero and at least one of the two sources or the
        // touch value is set. Depth 10 without a source does nothing, nor does source 1 at depth
        // 0; a negative depth such as -1 counts like a positive one.
        int source1, source2, touch, depth;
        bool active;
    } cases[] = {
        { 0, 0, 0, 0, false },   { 1, 0, 0, 0, false }, { 0, 0, 0, 10, false },
        { 1, 0, 0, 10, true },   { 0, 2, 0, -1, true }, { 0, 0, 3, 63, true },
        { 0, 0, 0, -64, false },
    };

    // The first, a middle and the last slot. Slots count from 0 while the names count from 1, so
    // slot 6 is "ModMatrix7".
    for (int slot : { 0, 6, 19 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (slot) + ": " + juce::String (c.source1) + " "
                          + juce::String (c.source2) + " " + juce::String (c.touch) + " "
                          + juce::String (c.depth));
            const auto prefix = "ModMatrix" + juce::String (slot + 1);
            // All four values are written for every case because the tree carries over from one
            // case to the next.
            setParameterInt (modulation, prefix + " Source1", c.source1);
            setParameterInt (modulation, prefix + " Source2", c.source2);
            setParameterInt (modulation, prefix + " Touch Enable", c.touch);
            setParameterInt (modulation, prefix + " Depth", c.depth);
            EXPECT_EQ (isModMatrixSlotActive (modulation, slot), c.active);
        }
    }

    // Only a "Modulation" tree has slots; slots beyond the twentieth read as empty.
    setParameterInt (modulation, ParameterIds::modMatrix1Source1, 1);
    // The last case left slot 0 without a source, so both a source and a depth are set again to
    // make it active before the kind of tree is varied.
    setParameterInt (modulation, ParameterIds::modMatrix1Depth, 5);
    EXPECT_TRUE (isModMatrixSlotActive (modulation, 0));
    EXPECT_TRUE (isModMatrixSlotActive (root.getChildWithName (ParameterIds::modulation), 0));
    // The root contains the modulation section but is not of that type, and no search goes down
    // into it.
    EXPECT_FALSE (isModMatrixSlotActive (root, 0));
    EXPECT_FALSE (isModMatrixSlotActive (fx, 0));
    EXPECT_FALSE (isModMatrixSlotActive (modulation, 20));
    // Slot -1 gives false as well, so a caller may pass an index outside 0 to 19 and get
    // "inactive" back.
    EXPECT_FALSE (isModMatrixSlotActive (modulation, -1));
}

//==============================================================================
TEST (PatchTreeBuilding, LogsAndSkipsANameWithoutADefinition)
{
    juce::ValueTree tree ("Section");
    DebugOutputCapture output;
    addParameterToTree (tree, "No Such Parameter");
    addParameterToTree (tree, ParameterIds::modWheel);

    EXPECT_EQ (output.lines(),
               std::vector<std::string>{
                   "Tried to add No Such Parameter to tree, but could not be found" });
    // The known name is still added after the unknown one was skipped, and the skipped name leaves
    // no property behind, so it reads as 0.
    EXPECT_EQ (tree.getNumProperties(), 1);
    EXPECT_EQ (getParameterInt (tree, "No Such Parameter"), 0);
}

TEST (PatchTreeBuilding, LogsNothingForTheRealTable)
{
    DebugOutputCapture output;
    buildProjectTree();
    EXPECT_TRUE (output.lines().empty());
}
