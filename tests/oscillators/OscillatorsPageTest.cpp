/*
 * Checks the oscillators page against a live project tree, mostly driven by a table of rows. A row
 * names a section and a parameter, can change its control as a user would, and can report what the
 * control shows. The tests push a value in from one side, the control or the tree, and look for it
 * on the other, while a WriteRecorder logs the property writes. The log counts from the recorder's
 * construction, so setup writes come before it and the step under test after it. Later tests leave
 * the table and look at the envelope, the note shared with the filters page, a waveform menu and
 * the layout.
 */
#include "OscillatorsPageTable.h"

#include "Snapshot.h"
#include "WriteRecorder.h"
#include "controls/EnvelopeShape.h"
#include "pages/filters/FiltersPage.h"

#include <gtest/gtest.h>

#include <set>

namespace ids = ParameterIds;
using namespace oscillators_test;
using tarvell::test::WriteRecorder;

namespace
{
// Builds the "Section:Name" form that WriteRecorder puts in placedWrites, such as "Global:Env
// Level Track Scaling", so the result serves both as an expected entry and as a trace label.
juce::String where (const Row& row)
{
    return row.section->toString() + ":" + row.name;
}

/** A value of the row's parameter that differs from what the tree holds: a third of the way
    into its range, or the next value when the tree already holds that. */
int anotherValue (const juce::ValueTree& root, const Row& row)
{
    // The result depends on what the tree holds now, so call this before writing the row. With
    // whole-number bounds of 0 and 127 the candidate is 42, or 43 when the tree already holds 42.
    // For a switch from 0 to 1 the third rounds down to 0, so a switch at 0 gets 1 and a switch at
    // 1 gets 0.
    const juce::Identifier id (row.name);
    const auto range = parameterRange (id);
    const auto current = getParameterInt (root.getChildWithName (*row.section), id);
    const auto candidate = range.minimum + (range.maximum - range.minimum) / 3;
    return candidate != current ? candidate : candidate + 1;
}

// Member order matters here: osc and global are handles into root, and page is built from both, so
// they must be declared before it. Destruction runs backwards, which takes the page down while the
// tree still exists.
struct OscillatorsPageTest : ::testing::Test
{
    OscillatorsPageTest() { page.setSize (775, 600); }

    juce::ValueTree root = buildProjectTree();
    juce::ValueTree osc = root.getChildWithName (ids::oscillator);
    juce::ValueTree global = root.getChildWithName (ids::global);
    OscillatorsPage page{ osc, global };
    const std::vector<Row> rows = pageRows();
};
} // namespace

TEST_F (OscillatorsPageTest, BindsEveryParameterOfItsTwoSectionsOnce)
{
    // 65 oscillator parameters plus the one global note. The table is checked first because the
    // loop below can only vouch for rows that exist.
    ASSERT_EQ (rows.size(), 66u);

    std::set<juce::String> named;
    for (auto& row : rows)
    {
        SCOPED_TRACE (where (row));
        // insert reports false in second when the name is already in the set, which exposes a
        // duplicated row.
        EXPECT_TRUE (named.insert (row.name).second) << "twice in the table";
        EXPECT_TRUE (
            root.getChildWithName (*row.section).hasProperty (juce::Identifier (row.name)));
        // The page keeps one set of bindings per section, so the row's section decides where its
        // name has to appear.
        const auto& bindings =
            *row.section == ids::global ? page.getGlobalBindings() : page.getOscillatorBindings();
        EXPECT_EQ (bindings.count (juce::Identifier (row.name)), 1u);
    }

    // Nothing else: the page's entries are exactly the section's properties.
    EXPECT_EQ (page.getOscillatorBindings().size(), (size_t) osc.getNumProperties());
    // The fixed counts catch a parameter that vanishes from the tree and the page together, which
    // the comparison of the two sizes would let through.
    EXPECT_EQ (osc.getNumProperties(), 65);
    EXPECT_EQ (page.getGlobalBindings().size(), 1u);
    EXPECT_EQ (global.getNumProperties(), 1);
}

TEST_F (OscillatorsPageTest, EachUserChangeWritesExactlyItsParameterOnceAndTheControlKeepsIt)
{
    for (auto& row : rows)
    {
        SCOPED_TRACE (where (row) + " (" + row.control + ")");
        // Read before the change, because the tree is altered in place and the old value is gone
        // afterwards.
        const auto before = treeValue (root, row);
        WriteRecorder recorder (root);

        row.change (page);

        // Comparing the whole list rejects a missing write, a second write of the same parameter
        // and a write to a neighbour, all in one check.
        EXPECT_EQ (recorder.placedWrites, juce::StringArray (where (row)));
        EXPECT_NE (treeValue (root, row), before);
        // The refresh after the write puts the control on exactly what the tree now holds.
        EXPECT_NEAR (row.shown (page), treeValue (root, row), 1e-6);
    }
}

TEST_F (OscillatorsPageTest, ADumpOfAllParametersMovesEveryControlAndWritesNothingBack)
{
    // Created before the dump, so the log holds the test's own writes and would also hold anything
    // a control wrote in answer.
    WriteRecorder recorder (root);
    juce::StringArray expected;

    for (auto& row : rows)
    {
        auto section = root.getChildWithName (*row.section);
        // The value has to differ from the current one: a ValueTree does not notify its listeners
        // when a property is set to what it already holds, and the log would then be shorter than
        // the expected list.
        setParameterInt (section, juce::Identifier (row.name), anotherValue (root, row));
        expected.add (where (row));
    }

    // One change per parameter, each the dump's own: no control wrote anything back.
    EXPECT_EQ (recorder.placedWrites, expected);
    // Checked in a second pass, after the whole dump, so a control that a later row's write had
    // disturbed would show up too.
    for (auto& row : rows)
    {
        SCOPED_TRACE (where (row) + " (" + row.control + ")");
        EXPECT_NEAR (row.shown (page), treeValue (root, row), 1e-6);
    }
}

TEST (OscillatorsPageConstruction, ShowsTheTreesValuesFromTheStartAndWritesNothing)
{
    auto root = buildProjectTree();
    const auto rows = pageRows();
    for (auto& row : rows)
    {
        // A ValueTree is a handle on shared data, so writing through this local copy changes root.
        auto section = root.getChildWithName (*row.section);
        setParameterInt (section, juce::Identifier (row.name), anotherValue (root, row));
    }

    // Placed between the seeding and the page's construction, so whatever the log holds was
    // written by the constructor.
    WriteRecorder recorder (root);
    OscillatorsPage page (root.getChildWithName (ids::oscillator),
                          root.getChildWithName (ids::global));

    EXPECT_TRUE (recorder.placedWrites.isEmpty()) << recorder.placedWrites.joinIntoString (", ");
    EXPECT_EQ (page.getName(), "Oscillators Page");
    for (auto& row : rows)
    {
        SCOPED_TRACE (where (row));
        EXPECT_NEAR (row.shown (page), treeValue (root, row), 1e-6);
    }
}

TEST (OscillatorsPageConstruction, StopsListeningWhenItGoesWhileThePatchLivesOn)
{
    auto root = buildProjectTree();
    auto osc = root.getChildWithName (ids::oscillator);
    auto global = root.getChildWithName (ids::global);
    {
        // The braces end the page's life here while root, osc and global stay alive. A listener
        // still registered after this point would be called on a destroyed object by the dump
        // below.
        OscillatorsPage page (osc, global);
    }

    // A dump after the page has gone reaches nobody, and nothing is written back.
    WriteRecorder recorder (root);
    for (auto& row : pageRows())
        setParameterInt (*row.section == ids::global ? global : osc, juce::Identifier (row.name),
                         anotherValue (root, row));
    // One write for each of the 66 rows, all made by the loop itself.
    EXPECT_EQ (recorder.writes.size(), 66);
}

// Plays the part of the envelope graphic by calling its callback directly, first with a wholly new
// shape and then with one changed in a single stage.
TEST_F (OscillatorsPageTest, TheShapeWritesAttackDecaySustainAndReleaseInOrderOnlyWhereChanged)
{
    auto& env = page.getAmpEnvelope();
    // An assertion rather than an expectation, because calling an empty std::function throws.
    ASSERT_TRUE (env.onShapeChange != nullptr);

    WriteRecorder recorder (root);
    env.onShapeChange ({ 0.25f, 0.0f, 0.5f, 0.0f, 0.75f, 0.5f, 1.0f });
    EXPECT_EQ (
        recorder.placedWrites,
        juce::StringArray ({ "Oscillator:AmpEnv Attack", "Oscillator:AmpEnv Decay",
                             "Oscillator:AmpEnv Sustain Level", "Oscillator:AmpEnv Release" }));
    // The results fit rounding to the nearest step of 127: 0.25 * 127 is 31.75 and gives 32, while
    // 0.75 * 127 is 95.25 and gives 95.
    EXPECT_EQ (getParameterInt (osc, ids::ampEnvAttack), 32);
    EXPECT_EQ (getParameterInt (osc, ids::ampEnvSustainLevel), 95);

    recorder.placedWrites.clear();
    // Starts from the shape the graphic now shows, so the stages other than release map back to
    // the values already in the tree and must cause no write.
    auto shape = env.getGraphic().getShape();
    shape.release = 0.5f;
    env.onShapeChange (shape);
    EXPECT_EQ (recorder.placedWrites, juce::StringArray ({ "Oscillator:AmpEnv Release" }));
}

TEST_F (OscillatorsPageTest, TheTrackNoteLivesInTheGlobalSection)
{
    auto& note = page.getAmpEnvelope().getTrackNote();
    WriteRecorder recorder (root);

    // The note starts at 0 in a new tree, so one wheel step up gives the 1 expected below.
    tarvell::test::turnWheel (note, 1.0f);

    EXPECT_EQ (recorder.placedWrites, juce::StringArray ({ "Global:Env Level Track Scaling" }));
    EXPECT_EQ (getParameterInt (global, ids::envLevelTrackScaling), note.getValue());
    EXPECT_EQ (note.getValue(), 1);
    EXPECT_FALSE (osc.hasProperty (ids::envLevelTrackScaling));

    // The same note set elsewhere (the synthesizer) shows here.
    setParameterInt (global, ids::envLevelTrackScaling, 72);
    EXPECT_EQ (note.getValue(), 72);
}

TEST_F (OscillatorsPageTest, TheTrackNoteIsOneNoteOnTheFiltersPageToo)
{
    // Both pages get the same global handle, which is the link between the two notes.
    FiltersPage filters (root.getChildWithName (ids::filter), global);
    auto& ampNote = page.getAmpEnvelope().getTrackNote();
    auto& filterNote = filters.getEnvelope().getTrackNote();

    WriteRecorder recorder (root);
    tarvell::test::turnWheel (ampNote, 1.0f);
    EXPECT_EQ (filterNote.getValue(), ampNote.getValue());
    // Starts from the value that arrived through the tree. The amp note made it 1, so this step
    // gives 2; a filter note still at 0 would have given 1.
    tarvell::test::turnWheel (filterNote, 1.0f);
    EXPECT_EQ (ampNote.getValue(), 2);
    EXPECT_EQ (recorder.placedWrites, juce::StringArray ({ "Global:Env Level Track Scaling",
                                                           "Global:Env Level Track Scaling" }));
}

TEST_F (OscillatorsPageTest, ChoosingSineInOscillatorTwoWritesZeroAndNothingElse)
{
    // Starts away from 0, since choosing the entry that is already selected would change nothing
    // and leave nothing to record.
    setParameterInt (osc, ids::osc2WaveformWTAudio, 71);
    auto& selector = page.getOscillator (1).getWaveformSelector();
    ASSERT_EQ (selector.getIndex(), 71);

    WriteRecorder recorder (root);
    // Menu results count from 1 because a JUCE popup menu returns 0 when it is dismissed, so
    // result 1 selects index 0.
    selector.handleMenuResult (1);

    EXPECT_EQ (recorder.placedWrites, juce::StringArray ({ "Oscillator:Osc2 Waveform/WT/Audio" }));
    EXPECT_EQ (getParameterInt (osc, ids::osc2WaveformWTAudio), 0);
    EXPECT_EQ (getParameterInt (osc, ids::osc1WaveformWTAudio), 0);
    EXPECT_EQ (selector.getIndex(), 0);
}

TEST_F (OscillatorsPageTest, APropertyOfAnotherSectionMovesNothing)
{
    auto filter = root.getChildWithName (ids::filter);
    auto fx = root.getChildWithName (ids::fx);
    std::vector<double> before;
    // Taken after construction and before the foreign writes, in row order, so the index in the
    // last loop pairs old and new values.
    for (auto& row : rows)
        before.push_back (row.shown (page));

    WriteRecorder recorder (root);
    setParameterInt (filter, ids::filtEnvAttack, 100);
    setParameterInt (filter, ids::filter1Frequency, 90);
    setParameterInt (fx, ids::arpeggiatorTempo, 140);

    // The three writes are the test's own; a fourth would be the page reacting to a section it
    // does not bind.
    EXPECT_EQ (recorder.writes.size(), 3);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ (rows[i].shown (page), before[i]) << rows[i].name;
}

TEST_F (OscillatorsPageTest, GroupsSitWhereTheLayoutPutsThemAtTheStandardSize)
{
    struct Case
    {
        const char* group;
        juce::Component* component;
        juce::Rectangle<int> bounds;
    };
    // Bounds are relative to the page. The top row adds up as 14 + 367 + 12 + 368 + 14 = 775, so
    // the odd pixel goes to the second column.
    const Case cases[] = {
        { "oscillator 1", &page.getOscillator (0), { 14, 14, 367, 196 } },
        { "oscillator 2", &page.getOscillator (1), { 393, 14, 368, 196 } },
        { "oscillator 3", &page.getOscillator (2), { 14, 222, 367, 196 } },
        { "common", &page.getCommonControls(), { 393, 222, 270, 92 } },
        { "noise", &page.getNoiseControls(), { 675, 222, 86, 92 } },
        { "mixer", &page.getMixerControls(), { 393, 326, 240, 92 } },
        { "levels", &page.getLevelControls(), { 625, 318, 144, 108 } },
        { "unison", &page.getUnisonControls(), { 14, 430, 82, 156 } },
        { "portamento", &page.getPortamentoControls(), { 108, 430, 167, 124 } },
        { "polyphony", &page.getPolyphonyControls(), { 106, 566, 171, 20 } },
        { "amp envelope", &page.getAmpEnvelope(), { 287, 430, 474, 156 } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.group);
        EXPECT_EQ (c.component->getBounds(), c.bounds);
        EXPECT_TRUE (c.component->isVisible());
        // The parent is checked because bounds are relative to it: a group nested in another
        // component could have the right numbers and still sit elsewhere.
        EXPECT_EQ (c.component->getParentComponent(), &page);
    }

    // The levels picture reaches 8 pixels under the mixer and 8 past the second row.
    const auto mixer = page.getMixerControls().getBounds();
    const auto levels = page.getLevelControls().getBounds();
    // The mixer ends at 393 + 240 = 633 and the levels begin at 625. Below, the levels end at 318
    // + 108 = 426 and the third oscillator at 222 + 196 = 418.
    EXPECT_EQ (mixer.getRight() - levels.getX(), 8);
    EXPECT_EQ (levels.getBottom() - page.getOscillator (2).getBounds().getBottom(), 8);
    // The mixer lies over the picture where they meet.
    EXPECT_GT (page.getIndexOfChildComponent (&page.getMixerControls()),
               page.getIndexOfChildComponent (&page.getLevelControls()));
}

TEST_F (OscillatorsPageTest, RendersTheDefaultPatch)
{
    // The tree is untouched here, so the picture shows the values that buildProjectTree sets.
    tarvell::test::saveSnapshot (page, "oscillators_page_default");
}
