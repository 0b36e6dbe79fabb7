#include "EnvelopeTestSupport.h"
#include "controls/ControlBinder.h"
#include "controls/EnvelopeControls.h"
#include "model/ProjectTree.h"

#include <gtest/gtest.h>

namespace ids = ParameterIds;

namespace
{
/** Counts every property write of a tree. */
struct WriteCounter : juce::ValueTree::Listener
{
    explicit WriteCounter (juce::ValueTree t)
        : tree (std::move (t))
    {
        tree.addListener (this);
    }
    ~WriteCounter() override { tree.removeListener (this); }
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override
    {
        written.add (id.toString());
    }
    juce::ValueTree tree;
    juce::StringArray written;
};

/** The amp envelope bound the way its page binds it: one line per control, the graphic's shape
    written parameter by parameter. */
struct BoundAmpEnvelope
{
    explicit BoundAmpEnvelope (juce::ValueTree root)
        : bind (root)
    {
        panel.setBounds (0, 0, 474, 156);
        using Scale = ControlBinder::Scale;
        auto& env = panel;
        env.onShapeChange = [this] (const EnvelopeShape& s)
        {
            bind.writeNormalised (ids::ampEnvAttack, s.attack);
            bind.writeNormalised (ids::ampEnvDecay, s.decay);
            bind.writeNormalised (ids::ampEnvSustainLevel, s.sustainLevel);
            bind.writeNormalised (ids::ampEnvRelease, s.release);
        };
        const std::pair<const juce::Identifier*, int> shapeFields[] = {
            { &ids::ampEnvAttack, 0 },
            { &ids::ampEnvDecay, 2 },
            { &ids::ampEnvSustainLevel, 4 },
            { &ids::ampEnvRelease, 6 },
        };
        for (auto [id, field] : shapeFields)
            bind.entry (*id, [this, id = *id, field = field]
                        { panel.setShapeValue (bind.readNormalised (id), field); });

        bind.delegated (env.onAttackSlopeChange, ids::ampEnvAttackSlope,
                        [&env] (float x) { env.setAttackSlope (x); });
        bind.delegated (env.onDecaySlopeChange, ids::ampEnvDecaySlope,
                        [&env] (float x) { env.setDecaySlope (x); });
        bind.delegated (
            env.onSustainRateChange, ids::ampEnvSustainRate,
            [&env] (float x) { env.setSustainRate (x); }, Scale::bipolar);
        bind.delegated (
            env.onAttackTrackChange, ids::ampEnvAttackTrack,
            [&env] (float x) { env.setAttackTrack (x); }, Scale::bipolar);
        bind.delegated (
            env.onDecayTrackChange, ids::ampEnvDecayTrack,
            [&env] (float x) { env.setDecayTrack (x); }, Scale::bipolar);
        bind.delegated (env.onSustainTimeChange, ids::ampEnvSustainTime,
                        [&env] (float x) { env.setSustainTime (x); });
        bind.delegated (env.onVelocityChange, ids::ampEnvVelocity,
                        [&env] (float x) { env.setVelocity (x); });
        bind.delegated (env.onRepeatsChange, ids::ampEnvADRepeats,
                        [&env] (float x) { env.setRepeats (x); });
        bind.delegated (env.onLevelTrackChange, ids::ampEnvLevelTrack,
                        [&env] (float x) { env.setLevelTrack (x); });
        bind.delegated (env.onTriggerModeChange, ids::ampEnvMonoMultiTrigger,
                        [&env] (int i) { env.setTriggerMode (i); });
        bind.delegated (env.onTouchTriggerChange, ids::ampEnvTouchTrigger,
                        [&env] (int i) { env.setTouchTrigger (i); });
        bind.delegated (env.onTrackNoteChange, ids::envLevelTrackScaling,
                        [&env] (int n) { env.setTrackNote (n); });
    }

    EnvelopeControls panel{ "Amp Envelope", 0 };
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

    juce::ValueTree root = buildProjectTree();
    juce::ValueTree osc = root.getChildWithName (ids::oscillator);
    juce::ValueTree global = root.getChildWithName (ids::global);
};
} // namespace

TEST_F (EnvelopeBinding, ShowsTheTreeFromTheMomentItIsBoundWithoutWritingBack)
{
    WriteCounter writes (root);
    BoundAmpEnvelope bound (root);
    auto& c = bound.panel;

    EXPECT_TRUE (writes.written.isEmpty()) << writes.written.joinIntoString (", ");
    const auto shape = c.getGraphic().getShape();
    EXPECT_FLOAT_EQ (shape.attack, 0.25f);
    EXPECT_FLOAT_EQ (shape.sustainLevel, 0.5f);
    EXPECT_FLOAT_EQ (shape.attackCurve, 1.0f);
    EXPECT_EQ (c.getBar (EnvelopeControls::attackSlopeBar).getValue(), 0.0f);
    EXPECT_FLOAT_EQ (c.getBar (EnvelopeControls::attackTrackBar).getValue(),
                     2.0f * getParameterNormalised (osc, ids::ampEnvAttackTrack) - 1.0f);
    EXPECT_EQ (c.getTouchTriggerChooser().getIndex(), 5);
    EXPECT_EQ (c.getTrackNote().getValue(), 60);
}

TEST_F (EnvelopeBinding, UserChangesWriteOneParameterEachAndTreeChangesMoveThePanel)
{
    BoundAmpEnvelope bound (root);
    auto& c = bound.panel;
    WriteCounter writes (root);

    c.getBar (EnvelopeControls::sustainRateBar).setValue (1.0f, true);
    EXPECT_EQ (writes.written, juce::StringArray ({ "AmpEnv Sustain Rate" }));
    EXPECT_EQ (getParameterInt (osc, ids::ampEnvSustainRate), 63);
    EXPECT_FLOAT_EQ (c.getGraphic().getShape().sustainTilt, 0.0f);

    writes.written.clear();
    c.getTrackNote().mouseWheelMove (widget_test::mouseEvent (c.getTrackNote(), { 5, 5 }, { 5, 5 }),
                                     widget_test::wheel (1.0f));
    EXPECT_EQ (writes.written, juce::StringArray ({ "Env Level Track Scaling" }));
    EXPECT_EQ (getParameterInt (global, ids::envLevelTrackScaling), c.getTrackNote().getValue());

    writes.written.clear();
    const auto release = c.getGraphic().getHandleBounds (6).getCentre();
    envelope_test::pressAndDragTo (c.getGraphic(), release, { release.translated (20.0f, 0.0f) });
    EXPECT_TRUE (writes.written.contains ("AmpEnv Release"));
    EXPECT_FLOAT_EQ (getParameterNormalised (osc, ids::ampEnvRelease),
                     c.getGraphic().getShape().release);

    // From the synthesizer: the tree moves and the panel follows, nothing else is written.
    writes.written.clear();
    setParameterNormalised (osc, ids::ampEnvDecaySlope, 0.75f);
    setParameterNormalised (osc, ids::ampEnvDecay, 1.0f);
    EXPECT_EQ (writes.written, juce::StringArray ({ "AmpEnv Decay Slope", "AmpEnv Decay" }));
    EXPECT_FLOAT_EQ (c.getBar (EnvelopeControls::decaySlopeBar).getValue(), 0.75f);
    EXPECT_FLOAT_EQ (c.getGraphic().getShape().decayCurve, 0.25f);
    EXPECT_FLOAT_EQ (c.getGraphic().getShape().decay, 1.0f);
}
