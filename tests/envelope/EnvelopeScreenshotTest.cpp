/*
 * Renders the envelope graphic and the whole envelope panel into image files and checks that each
 * file exists; how the pictures look is left to the eye. The graphic tests build a GraphicShot
 * from typicalShape, in some cases feed it mouse events, and save it. The panel test reads a
 * simulated synthesizer's patch bytes through patchValue and patchIndex, and showPatch hands them
 * to the panel. A component has to be sized and filled before it is saved, since the picture holds
 * its state at that moment.
 */
#include "EnvelopeTestSupport.h"
#include "Snapshot.h"
#include "controls/EnvelopeControls.h"
#include "model/ParameterDefinitions.h"
#include "platform/SimulatedTarvell.h"

#include <gtest/gtest.h>

namespace
{
// The values follow the field order 0 to 6: attack, attack curve, decay, decay curve, sustain
// level, tilt, release. Stage lengths and level stay fixed, so the arguments alone change the
// outline.
EnvelopeShape typicalShape (float attackCurve, float decayCurve, float tilt)
{
    return { 0.45f, attackCurve, 0.6f, decayCurve, 0.45f, tilt, 0.7f };
}

/** The graphic at its size in the panel, rendered at twice the size so that the curve and the
    handles can be judged. */
struct GraphicShot
{
    explicit GraphicShot (EnvelopeShape shape)
    {
        graphic.setBounds (0, 0, EnvelopeControls::graphicWidth, 110);
        graphic.setShape (shape);
    }

    juce::File save (const juce::String& name)
    {
        const auto file = tarvell::test::saveSnapshot (graphic, name, 2.0f);
        EXPECT_TRUE (file.existsAsFile()) << name;
        return file;
    }

    quorlan::Envelope graphic;
};

/** A patch value of the simulated synthesizer's first patch as a normalised value, read from the
    dump byte the parameter lives in. */
float patchValue (const tarvell::sim::SimulatedTarvell& synth, const char* name)
{
    const auto definition = quorlan::findDefinitionByName (quorlan::parameterDefinitions, name);
    if (definition == nullptr)
    {
        // An unknown name fails the test but lets it run on with 0, so the picture is still saved.
        ADD_FAILURE() << "no parameter " << name;
        return 0.0f;
    }
    const auto& program = definition->getMidiProgram();
    const auto byte = synth.programByte (program.offset);
    // With start 0 and range 100, a byte of 25 gives 0.25. A byte outside the range is clamped to
    // 0 or 1, and a range of 0 gives 0 instead of a division by zero.
    return program.range > 0
               ? juce::jlimit (0.0f, 1.0f, (float) (byte - program.start) / (float) program.range)
               : 0.0f;
}

// Gives the raw byte, with no start subtracted and no scaling, for the setters that take a whole
// number. An unknown name gives 0.
int patchIndex (const tarvell::sim::SimulatedTarvell& synth, const char* name)
{
    const auto definition = quorlan::findDefinitionByName (quorlan::parameterDefinitions, name);
    return definition == nullptr ? 0 : synth.programByte (definition->getMidiProgram().offset);
}

/** Shows one envelope of the simulated synthesizer's current patch the way its page does. */
void showPatch (EnvelopeControls& panel, const tarvell::sim::SimulatedTarvell& synth,
                const juce::String& prefix, const char* firstKnob)
{
    // Joins prefix and suffix, so "AmpEnv" and "Attack" look up "AmpEnv Attack". The joined string
    // lives until patchValue has returned.
    const auto value = [&] (const char* suffix)
    { return patchValue (synth, (prefix + " " + suffix).toRawUTF8()); };
    panel.setShapeValue (value ("Attack"), 0);
    panel.setShapeValue (value ("Decay"), 2);
    panel.setShapeValue (value ("Sustain Level"), 4);
    panel.setShapeValue (value ("Release"), 6);
    panel.setAttackSlope (value ("Attack Slope"));
    panel.setDecaySlope (value ("Decay Slope"));
    panel.setSustainRate (value ("Sustain Rate"));
    panel.setSustainTime (value ("Sustain Time"));
    panel.setAttackTrack (value ("Attack Track"));
    panel.setDecayTrack (value ("Decay Track"));
    panel.setVelocity (value (firstKnob));
    panel.setRepeats (value ("A/D Repeats"));
    panel.setLevelTrack (value ("Level Track"));
    panel.setTouchTrigger (patchIndex (synth, (prefix + " Touch Trigger").toRawUTF8()));
    // This name takes no prefix: the envelopes share one scaling parameter.
    panel.setTrackNote (patchIndex (synth, "Env Level Track Scaling"));
}
} // namespace

TEST (EnvelopeScreenshots, GraphicAtBothEndsOfTheCurves)
{
    GraphicShot (typicalShape (0.0f, 0.0f, 0.5f)).save ("envelope-graphic-curves-0");
    GraphicShot (typicalShape (1.0f, 1.0f, 0.5f)).save ("envelope-graphic-curves-1");
}

TEST (EnvelopeScreenshots, GraphicAtThreeSustainTilts)
{
    GraphicShot (typicalShape (0.3f, 0.3f, 0.0f)).save ("envelope-graphic-tilt-0");
    GraphicShot (typicalShape (0.3f, 0.3f, 0.5f)).save ("envelope-graphic-tilt-0.5");
    GraphicShot (typicalShape (0.3f, 0.3f, 1.0f)).save ("envelope-graphic-tilt-1");
}

TEST (EnvelopeScreenshots, GraphicHandleStates)
{
    {
        GraphicShot shot (typicalShape (0.3f, 0.3f, 0.5f));
        const auto at = shot.graphic.getHandleBounds (2).getCentre();
        shot.graphic.mouseMove (tarvell::test::mouseEvent (shot.graphic, at, at));
        shot.save ("envelope-graphic-hover");
    }
    {
        GraphicShot shot (typicalShape (0.3f, 0.3f, 0.5f));
        const auto at = shot.graphic.getHandleBounds (6).getCentre();
        // No mouseUp follows, so the handle is still held when the picture is taken.
        envelope_test::pressAndDragTo (shot.graphic, at, { at.translated (-12.0f, 0.0f) });
        ASSERT_TRUE (shot.graphic.isDragging());
        shot.save ("envelope-graphic-dragging");
    }
}

TEST (EnvelopeScreenshots, WholeGroupWithTheSimulatedSynthesizersPatch)
{
    tarvell::sim::SimulatedTarvell synth;
    ASSERT_GT (synth.parameterCount(), 0);

    EnvelopeControls amp ("Amp Envelope", 0);
    amp.setBounds (0, 0, 474, 156);
    showPatch (amp, synth, "AmpEnv", "Velocity");
    EXPECT_TRUE (tarvell::test::saveSnapshot (amp, "envelope-controls-amp", 2.0f).existsAsFile());

    EnvelopeControls env3 ("Envelope 3", 2);
    env3.setBounds (0, 0, 474, 156);
    showPatch (env3, synth, "Env3", "Delay");
    EXPECT_TRUE (tarvell::test::saveSnapshot (env3, "envelope-controls-env3", 2.0f).existsAsFile());

    // No patch is shown on this panel, so its picture records the state the constructor leaves.
    EnvelopeControls fresh ("Filter Envelope", 1);
    fresh.setBounds (0, 0, 474, 156);
    EXPECT_TRUE (
        tarvell::test::saveSnapshot (fresh, "envelope-controls-constructed").existsAsFile());
}
