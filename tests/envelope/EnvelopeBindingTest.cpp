/*
 * Checks that bindEnvelope keeps an EnvelopeControls panel and the project tree in step in both
 * directions. Binding loads the tree's values into the panel; after that a user change on a bar,
 * knob, track note or graphic handle goes through the binder into the tree, and a tree change
 * comes back to the panel. A WriteRecorder on the root lists the names of the parameters written,
 * so the point where a test creates it decides which writes it sees. Comparing that list exactly
 * also catches echoes and repeated writes.
 */
#include "controls/EnvelopeBinding.h"
#include "EnvelopeTestSupport.h"
#include "WriteRecorder.h"
#include "controls/ControlBinder.h"
#include "controls/EnvelopeControls.h"
#include "model/ProjectTree.h"

#include <gtest/gtest.h>

namespace ids = ParameterIds;
using tarvell::test::WriteRecorder;

namespace
{
/** The amp envelope bound the way its page binds it, through one binder on the root (which
    finds the "Global" section for the track note). */
struct BoundAmpEnvelope
{
    explicit BoundAmpEnvelope (juce::ValueTree root)
        : bind (root)
    {
        // The graphic's handles get their places from the layout, so the panel needs a size before
        // a test can press on one.
        panel.setBounds (0, 0, 474, 156);
        bindEnvelope (panel, "AmpEnv", bind, bind);
    }

    EnvelopeControls panel{ "Amp Envelope", 0 };
    // Declared after the panel so that it is destroyed first, while the panel it is bound to still
    // exists.
    ControlBinder bind;
};

struct EnvelopeBinding : ::testing::Test
{
    EnvelopeBinding()
    {
        setParameterNormalised (osc, ids::ampEnvAttack, 0.25f);
        setParameterNormalised (osc, ids::ampEnvSustainLevel, 0.5f);
        setParameterNormalised (osc, ids::ampEnvAttackSlope, 0.0f);
        setParameterInt (osc, ids::ampEnvAttackTrack, 32);
        setParameterInt (osc, ids::ampEnvTouchTrigger, 5);
        setParameterInt (global, ids::envLevelTrackScaling, 60);
    }

    // Must stay the first member: the two sections below are looked up in it, and all three are
    // ready before the constructor body sets parameters. A ValueTree refers to shared data, so
    // what is set through a section is seen through the root.
    juce::ValueTree root = buildProjectTree();
    juce::ValueTree osc = root.getChildWithName (ids::oscillator);
    juce::ValueTree global = root.getChildWithName (ids::global);
};
} // namespace

TEST_F (EnvelopeBinding, ShowsTheTreeFromTheMomentItIsBoundWithoutWritingBack)
{
    // Created before the binding, so a value written back while the panel loads would be recorded.
    WriteRecorder recorder (root);
    BoundAmpEnvelope bound (root);
    auto& c = bound.panel;

    EXPECT_TRUE (recorder.writes.isEmpty()) << recorder.writes.joinIntoString (", ");
    const auto shape = c.getGraphic().getShape();
    EXPECT_FLOAT_EQ (shape.attack, 0.25f);
    EXPECT_FLOAT_EQ (shape.sustainLevel, 0.5f);
    // The graphic's curve is one minus the slope: the stored slope of 0 shows as curve 1, while
    // the bar below shows the slope itself.
    EXPECT_FLOAT_EQ (shape.attackCurve, 1.0f);
    EXPECT_EQ (c.getBar (EnvelopeControls::attackSlopeBar).getValue(), 0.0f);
    // Track bars run from -1 to 1 around a centre of 0, so the normalised value is doubled and
    // shifted down by one.
    EXPECT_FLOAT_EQ (c.getBar (EnvelopeControls::attackTrackBar).getValue(),
                     2.0f * getParameterNormalised (osc, ids::ampEnvAttackTrack) - 1.0f);
    EXPECT_EQ (c.getTouchTriggerChooser().getIndex(), 5);
    EXPECT_EQ (c.getTrackNote().getValue(), 60);
}

TEST_F (EnvelopeBinding, UserChangesWriteOneParameterEachAndTreeChangesMoveThePanel)
{
    BoundAmpEnvelope bound (root);
    auto& c = bound.panel;
    // Created after the binding here, so the list holds only what the steps below cause.
    WriteRecorder recorder (root);

    // The bar's 1 is the top of its -1 to 1 range, which is normalised 1, stored as 63. The
    // graphic's tilt is one minus the normalised rate, hence 0.
    c.getBar (EnvelopeControls::sustainRateBar).setValue (1.0f, true);
    EXPECT_EQ (recorder.writes, juce::StringArray ({ "AmpEnv Sustain Rate" }));
    EXPECT_EQ (getParameterInt (osc, ids::ampEnvSustainRate), 63);
    EXPECT_FLOAT_EQ (c.getGraphic().getShape().sustainTilt, 0.0f);

    recorder.writes.clear();
    c.getTrackNote().mouseWheelMove (
        tarvell::test::mouseEvent (c.getTrackNote(), { 5, 5 }, { 5, 5 }),
        tarvell::test::wheel (1.0f));
    EXPECT_EQ (recorder.writes, juce::StringArray ({ "Env Level Track Scaling" }));
    // Compared with the control rather than a number, so the test does not depend on how far one
    // wheel step moves the note.
    EXPECT_EQ (getParameterInt (global, ids::envLevelTrackScaling), c.getTrackNote().getValue());

    recorder.writes.clear();
    // Handle 6 is the release. Its centre is read from the graphic because it depends on the shape
    // loaded from the tree.
    const auto release = c.getGraphic().getHandleBounds (6).getCentre();
    envelope_test::pressAndDragTo (c.getGraphic(), release, { release.translated (20.0f, 0.0f) });
    EXPECT_TRUE (recorder.writes.contains ("AmpEnv Release"));
    EXPECT_FLOAT_EQ (getParameterNormalised (osc, ids::ampEnvRelease),
                     c.getGraphic().getShape().release);

    // From the synthesizer: the tree moves and the panel follows, nothing else is written.
    recorder.writes.clear();
    setParameterNormalised (osc, ids::ampEnvDecaySlope, 0.75f);
    setParameterNormalised (osc, ids::ampEnvDecay, 1.0f);
    // The recorder also sees the test's own two writes, so exactly these two names mean that the
    // panel added none while following.
    EXPECT_EQ (recorder.writes, juce::StringArray ({ "AmpEnv Decay Slope", "AmpEnv Decay" }));
    EXPECT_FLOAT_EQ (c.getBar (EnvelopeControls::decaySlopeBar).getValue(), 0.75f);
    EXPECT_FLOAT_EQ (c.getGraphic().getShape().decayCurve, 0.25f);
    EXPECT_FLOAT_EQ (c.getGraphic().getShape().decay, 1.0f);
}

TEST (EnvelopeBindingByPrefix, BindsTheEnvelopesOwnSixteenParametersAndTheSharedTrackNote)
{
    struct Case
    {
        const char* prefix;
        int envelopeIndex;
        const char* section;
        const char* velocityOrDelay;
    };
    const Case cases[] = {
        { "AmpEnv", 0, "Oscillator", "AmpEnv Velocity" },
        { "FiltEnv", 1, "Filter", "FiltEnv Velocity" },
        { "Env4", 2, "Modulation", "Env4 Delay" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.prefix);
        auto root = buildProjectTree();
        auto section = root.getChildWithName (juce::Identifier (c.section));
        EnvelopeControls panel (c.prefix, c.envelopeIndex);
        ControlBinder bind (root);
        bindEnvelope (panel, c.prefix, bind, bind);

        juce::StringArray bound;
        for (auto& [id, refresh] : bind.getCallbacks())
            bound.add (id.toString());
        // The count includes the shared track note: four shape values (attack, decay, sustain
        // level, release), six bars, three knobs, two choosers and the note make 16.
        EXPECT_EQ (bound.size(), 16);
        EXPECT_TRUE (bound.contains ("Env Level Track Scaling"));
        for (auto& name : bound)
            if (name != "Env Level Track Scaling")
            {
                EXPECT_TRUE (name.startsWith (juce::String (c.prefix) + " ")) << name;
                EXPECT_TRUE (section.hasProperty (juce::Identifier (name))) << name;
            }

        WriteRecorder recorder (root);
        // The synchronous notification runs the callback before setValue returns, so the write is
        // already recorded at the next line.
        panel.getKnob (EnvelopeControls::velocityKnob).setValue (0.5, juce::sendNotificationSync);
        EXPECT_EQ (recorder.writes, juce::StringArray (c.velocityOrDelay));
    }
}

TEST (EnvelopeBindingDrag, EachStepWritesOnlyTheParametersItsHandleChanged)
{
    struct Case
    {
        const char* handle;
        int index;
        std::initializer_list<juce::Point<float>> steps; // offsets from the handle's centre
        // Every write in order, repeats included: the attack drag has three steps but two entries,
        // because its third step changes nothing.
        juce::StringArray written;
    };
    // The last step of each drag repeats the one before it: a step that changes nothing writes
    // nothing.
    const Case cases[] = {
        { "attack",
          0,
          { { 12, 0 }, { 24, 0 }, { 24, 0 } },
          juce::StringArray ({ "AmpEnv Attack", "AmpEnv Attack" }) },
        { "decay and sustain",
          2,
          { { 10, 8 }, { 10, 8 } },
          juce::StringArray ({ "AmpEnv Decay", "AmpEnv Sustain Level" }) },
        { "release", 6, { { 15, 0 }, { 15, 0 } }, juce::StringArray ("AmpEnv Release") },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.handle);
        auto root = buildProjectTree();
        auto osc = root.getChildWithName (ids::oscillator);
        // Integers, as the synthesizer's dump and controllers bring them.
        setParameterInt (osc, ids::ampEnvAttack, 40);
        // The parameters a drag does not touch also hold values, so writing the whole shape back
        // on each step would show up as extra names.
        setParameterInt (osc, ids::ampEnvDecay, 50);
        setParameterInt (osc, ids::ampEnvSustainLevel, 70);
        setParameterInt (osc, ids::ampEnvRelease, 30);
        BoundAmpEnvelope bound (root);
        auto& graphic = bound.panel.getGraphic();

        WriteRecorder recorder (root);
        // Taken once, after binding has placed the handle, and kept as the press point for the
        // whole drag. The offsets are therefore totals: 12 then 24 ends 24 pixels away, not 36.
        const auto centre = graphic.getHandleBounds (c.index).getCentre();
        graphic.mouseDown (tarvell::test::mouseEvent (graphic, centre, centre));
        for (auto offset : c.steps)
            graphic.mouseDrag (tarvell::test::mouseEvent (graphic, centre, centre + offset));

        EXPECT_EQ (recorder.writes, c.written) << recorder.writes.joinIntoString (", ");
        const auto shape = graphic.getShape();
        // All four are compared, whichever handle moved. No mouse-up has been sent, so tree and
        // graphic must agree while the drag is still going on.
        EXPECT_FLOAT_EQ (getParameterNormalised (osc, ids::ampEnvAttack), shape.attack);
        EXPECT_FLOAT_EQ (getParameterNormalised (osc, ids::ampEnvDecay), shape.decay);
        EXPECT_FLOAT_EQ (getParameterNormalised (osc, ids::ampEnvSustainLevel), shape.sustainLevel);
        EXPECT_FLOAT_EQ (getParameterNormalised (osc, ids::ampEnvRelease), shape.release);
    }
}
