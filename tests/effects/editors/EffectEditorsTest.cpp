/*
 * Checks the effect editors on their own, bound to the effects section of a project tree without
 * the page around them. BoundEditors creates the editors and ties them to the section through one
 * ControlBinder, so a gesture goes from the control to the tree, and a tree write comes back to
 * the control. Tests start from either end, with a WriteRecorder to show which properties were
 * written and how often. Knob changes, menu results and tree writes act at once, but a triggered
 * click has to be pumped through the message loop first. Layout checks need setBounds beforehand,
 * since positions are worked out from the editor's size.
 */
#include "WriteRecorder.h"
#include "model/ParameterIds.h"
#include "model/ProjectTree.h"
#include "pages/effects/editors/EffectEditorBindings.h"

#include "MessagePump.h"
#include "Snapshot.h"
#include "pages/effects/EffectNames.h"

#include <gtest/gtest.h>

namespace
{
using tarvell::test::WriteRecorder;
/** Records every property change of the section. */

/** Every editor of the effects page, bound to the "FX" section of one patch tree. */
struct BoundEditors
{
    // The editors held in arrays must be created before they can be bound, so building and binding
    // run as separate passes. The binder itself is a member and is ready before this body starts.
    BoundEditors()
    {
        for (int i = 0; i < 4; ++i)
            chorus.add (new ChorusPhaserControls (i));
        for (int i = 0; i < 2; ++i)
        {
            compressor.add (new CompressorControls (i));
            delay.add (new DelayControls (i));
            distortion.add (new DistortionControls (i));
            reverb.add (new ReverbControls (i));
        }
        for (auto* e : chorus)
            bindEffectEditor (bind, *e);
        for (int i = 0; i < 2; ++i)
        {
            bindEffectEditor (bind, *compressor[i]);
            bindEffectEditor (bind, *delay[i]);
            bindEffectEditor (bind, *distortion[i]);
            bindEffectEditor (bind, *reverb[i]);
        }
        bindEffectEditor (bind, equalizer);
        bindEffectEditor (bind, gator);
        bindEffectEditor (bind, pan);
    }

    /** Every knob row editor with the names its knobs write, in knob order. */
    std::vector<std::pair<KnobRowEditor*, juce::StringArray>> knobRows()
    {
        // The names are spelled out here instead of being taken from the helpers that build
        // parameter names, so a mistake in those helpers shows as a mismatch. Their order must
        // follow the knob indices, because the tests pair names[k] with getKnob (k).
        std::vector<std::pair<KnobRowEditor*, juce::StringArray>> rows;
        for (int i = 0; i < 4; ++i)
        {
            const auto n = juce::String (i + 1);
            rows.push_back (
                { chorus[i],
                  { "Phaser/Chorus" + n + " Type", "Phaser/Chorus" + n + " Rate",
                    "Phaser/Chorus" + n + " Rate Sync", "Phaser/Chorus" + n + " Feedback",
                    "Phaser/Chorus" + n + " Mod Depth", "Phaser/Chorus" + n + " Delay" } });
        }
        for (int i = 0; i < 2; ++i)
        {
            const auto n = juce::String (i + 1);
            rows.push_back ({ compressor[i],
                              { "Compress" + n + " Ratio", "Compress" + n + " Threshold",
                                "Compress" + n + " Attack", "Compress" + n + " Release",
                                "Compress" + n + " Hold", "Compress" + n + " Auto-Gain" } });
            rows.push_back ({ delay[i],
                              { "Delay" + n + " Time", "Delay" + n + " Sync Time",
                                "Delay" + n + " Feedback", "Delay" + n + " L/R Ratio",
                                "Delay" + n + " Width", "Delay" + n + " Slew Rate" } });
            rows.push_back (
                { distortion[i], { "Distort" + n + " Type", "Distort" + n + " Compensation" } });
            rows.push_back ({ reverb[i], { "Reverb" + n + " Type", "Reverb" + n + " Decay" } });
        }
        rows.push_back ({ &equalizer,
                          { "Bass EQ Level", "Mid EQ Level", "Treble EQ Level", "Bass EQ Frequency",
                            "Mid EQ Frequency", "Treble EQ Frequency" } });
        return rows;
    }

    // The order of these members matters. The section comes from the root and the binder from the
    // section, and because members are destroyed in reverse, the binder goes first, while the
    // controls it was bound to still exist.
    juce::ValueTree root = buildProjectTree();
    juce::ValueTree fx = root.getChildWithName (ParameterIds::fx);
    juce::OwnedArray<ChorusPhaserControls> chorus;
    juce::OwnedArray<CompressorControls> compressor;
    juce::OwnedArray<DelayControls> delay;
    juce::OwnedArray<DistortionControls> distortion;
    juce::OwnedArray<ReverbControls> reverb;
    EqualizerControls equalizer;
    GatorControls gator;
    PanControls pan;
    ControlBinder bind{ fx };
};
} // namespace

TEST (EffectEditors, EveryKnobWritesItsOwnParameterOnceAndTheRefreshWritesNothingBack)
{
    BoundEditors editors;
    int knobs = 0;
    for (auto& [editor, names] : editors.knobRows())
    {
        // The counts must agree before the loop starts, because k indexes both the knobs and the
        // names.
        ASSERT_EQ (editor->getNumKnobs(), names.size());
        for (int k = 0; k < editor->getNumKnobs(); ++k)
        {
            SCOPED_TRACE (names[k]);
            ++knobs;
            // Setting a property on a ValueTree creates it if it is missing, so a misspelt name
            // could otherwise pass unnoticed.
            ASSERT_TRUE (editors.fx.hasProperty (names[k]));
            // A fresh recorder for each knob starts with an empty list, so the expectation below
            // demands exactly one write, to this knob's own parameter.
            WriteRecorder recorder (editors.fx);
            auto& knob = editor->getKnob (k).getKnob();
            // The new value lies on the other side of the middle, at least 0.25 away from the old
            // one. A JUCE slider sends no notification when its value does not change, so a fixed
            // target could leave a knob untested.
            knob.setValue (knob.getValue() > 0.5 ? 0.25 : 0.75, juce::sendNotificationSync);
            EXPECT_EQ (recorder.writes, juce::StringArray (names[k]));
            EXPECT_NEAR (knob.getValue(),
                         getParameterNormalised (editors.fx, juce::Identifier (names[k])), 1e-6);
        }
    }
    // Four chorus/phasers with 6 knobs give 24, the two compressors, delays, distortions and
    // reverbs give 2 x (6 + 6 + 2 + 2) = 32, and the equalizer adds 6.
    EXPECT_EQ (knobs, 62);

    // Parameters the editors leave to the synthesizer's panel.
    for (auto* name :
         { "Distort1 Output Level", "Distort2 Output Level", "Reverb1 Damping", "Reverb2 Damping" })
    {
        SCOPED_TRACE (name);
        for (auto& [editor, names] : editors.knobRows())
            EXPECT_FALSE (names.contains (name));
    }
}

TEST (EffectEditors, ReadOutsNameTheValueAndNothingOutsideTheirTables)
{
    BoundEditors editors;
    auto& fx = editors.fx;
    const auto readout = [] (KnobRowEditor& e, int k)
    { return e.getKnob (k).getReadout().getText(); };

    struct Case
    {
        const char* parameter;
        // The value is the parameter's integer, not the knob's position. For the compressor ratio
        // a step is worth 0.1 above 1.0, so 35 reads 4.5 and 127 reads 13.7.
        int value;
        KnobRowEditor* editor;
        int knob;
        const char* text;
    };
    const Case cases[] = {
        { "Compress1 Ratio", 0, editors.compressor[0], 0, "1.0:1" },
        { "Compress1 Ratio", 35, editors.compressor[0], 0, "4.5:1" },
        { "Compress2 Ratio", 127, editors.compressor[1], 0, "13.7:1" },
        { "Phaser/Chorus2 Type", 1, editors.chorus[1], 0, "Chorus" },
        { "Phaser/Chorus2 Type", 0, editors.chorus[1], 0, "Phaser" },
        { "Phaser/Chorus3 Rate Sync", 1, editors.chorus[2], 2, "32nd T" },
        { "Delay1 Sync Time", 19, editors.delay[0], 1, "8 beats" },
        { "Delay2 L/R Ratio", 12, editors.delay[1], 3, "L OFF/1 R" },
        { "Distort1 Type", 3, editors.distortion[0], 0, "Shaper" },
        { "Reverb2 Type", 5, editors.reverb[1], 0, "GreatHall" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.parameter) + " = " + juce::String (c.value));
        // The tree tells its listeners synchronously, so the read-out and the knob are up to date
        // on the next line without pumping messages.
        setParameterInt (fx, juce::Identifier (c.parameter), c.value);
        EXPECT_EQ (readout (*c.editor, c.knob), c.text);
        EXPECT_NEAR (c.editor->getKnob (c.knob).getKnob().getValue(),
                     getParameterNormalised (fx, juce::Identifier (c.parameter)), 1e-6);
    }

    // A bipolar parameter's default read-out is its normalised position, not its value.
    setParameterInt (fx, ParameterIds::bassEQLevel, 0);
    EXPECT_EQ (readout (editors.equalizer, 0), "0.5");

    // The setters never name a value outside their tables, negative included.
    struct Outside
    {
        // Calls the editor's setter directly and leaves the tree out of it. The first argument
        // stays at 0.5, so the integer alone decides the text.
        std::function<void (int)> set;
        KnobRowEditor* editor;
        int knob;
        // The lowest integer past the end of the table, one more than the last valid entry. The
        // delay ratio has 13 names, so 12 still reads "L OFF/1 R" and 13 must read nothing.
        int firstOutside;
    };
    auto& d = *editors.delay[0];
    const Outside outside[] = {
        { [&d] (int v) { d.setRatio (0.5f, v); }, &d, 3, 13 },
        { [&d] (int v) { d.setSyncTime (0.5f, v); }, &d, 1, 36 },
        { [&] (int v) { editors.chorus[0]->setRateSync (0.5f, v); }, editors.chorus[0], 2, 36 },
        { [&] (int v) { editors.reverb[0]->setType (0.5f, v); }, editors.reverb[0], 0, 6 },
        { [&] (int v) { editors.distortion[0]->setType (0.5f, v); }, editors.distortion[0], 0, 7 },
    };
    for (auto& o : outside)
        for (int v : { -1, -100, o.firstOutside, 1000 })
        {
            SCOPED_TRACE (v);
            // Setting a valid entry first fills the read-out, so an empty text afterwards comes
            // from the outside value and is not left over from the previous round.
            o.set (0);
            ASSERT_NE (readout (*o.editor, o.knob), "");
            o.set (v);
            EXPECT_EQ (readout (*o.editor, o.knob), "");
        }
}

TEST (EffectEditors, DelayRatioReadOutsShowEveryRatioInFullAtTheirFontHeightInsideTheBox)
{
    BoundEditors editors;
    for (int d = 0; d < 2; ++d)
    {
        auto& delay = *editors.delay[d];
        // The read-out needs its real size before its text can be laid out, so the bounds are set
        // before any glyphs are read.
        delay.setBounds (0, 0, 571, 120);
        const auto& readout = delay.getKnob (3).getReadout();
        const juce::Identifier ratio ("Delay" + juce::String (d + 1) + " L/R Ratio");
        // The loop takes its length from the name table, so ratios added there are covered too.
        for (int v = 0; v < (int) std::size (quorlan::delayRatioNames); ++v)
        {
            SCOPED_TRACE (ratio.toString() + " = " + juce::String (v));
            setParameterInt (editors.fx, ratio, v);
            const auto glyphs = readout.getTextLayout();
            // The text is put together again from the glyphs as laid out, not from the string that
            // was set. A shortened text would differ from the table, and the two checks inside the
            // loop catch glyphs that leave the box or are scaled down to fit it.
            juce::String shown;
            for (auto& glyph : glyphs)
            {
                shown << juce::String::charToString (glyph.getCharacter());
                EXPECT_TRUE (readout.getLocalBounds().toFloat().contains (glyph.getBounds()));
                EXPECT_FLOAT_EQ (glyph.getBounds().getHeight(), readout.getFont().getHeight());
            }
            EXPECT_EQ (shown, quorlan::delayRatioNames[v]);
        }
    }

    // The two widest ratios, one in each delay editor.
    setParameterInt (editors.fx, juce::Identifier ("Delay1 L/R Ratio"), 11);
    setParameterInt (editors.fx, juce::Identifier ("Delay2 L/R Ratio"), 12);
    tarvell::test::saveSnapshot (*editors.delay[0], "fx_editor_delay_1_ratio_1_off", 2.0f);
    tarvell::test::saveSnapshot (*editors.delay[1], "fx_editor_delay_2_ratio_off_1", 2.0f);
}

TEST (EffectEditors, OnlyTheInnerKnobsDiscTakesTheMouse)
{
    LabeledKnobWithReadout knob ("Rate", 40);
    knob.setBounds (0, 0, 70, 120);
    // The inner knob covers x 2 to 68 and y 21 to 87, which puts its centre at 35, 54. The point
    // 2, 2 lies above it, and 35, 110 falls in the read-out that starts at y 102.
    EXPECT_TRUE (knob.hitTest (35, 54));   // the disc's centre
    EXPECT_FALSE (knob.hitTest (2, 2));    // outside the inner knob
    EXPECT_FALSE (knob.hitTest (35, 110)); // the read-out
    EXPECT_EQ (knob.getKnob().getBounds(), juce::Rectangle<int> (2, 21, 66, 66));
    EXPECT_EQ (knob.getReadout().getBounds(), juce::Rectangle<int> (15, 102, 40, 18));
}

TEST (EffectEditors, LayOutTheirKnobsInTheEditorArea)
{
    ChorusPhaserControls chorus (0);
    chorus.setBounds (0, 0, 571, 120);
    // The spacing is uneven on purpose: steps of 101 after the type and the rate sync knobs, and
    // 71 elsewhere.
    const int expectedX[] = { 6, 107, 178, 279, 350, 421 };
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_EQ (chorus.getKnob (k).getX(), expectedX[k]);
        // The dial's bounds are relative to its labelled knob, and just x is shifted into the
        // editor's coordinates. The dials must share the same top and bottom, 21 and 87.
        const auto inner =
            chorus.getKnob (k).getKnob().getBounds().translated (chorus.getKnob (k).getX(), 0);
        EXPECT_EQ (inner.getY(), 21);
        EXPECT_EQ (inner.getBottom(), 87);
    }
}

TEST (GatorControls, TogglesKnobsChoosersAndCellsWriteTheirParameters)
{
    BoundEditors editors;
    auto& fx = editors.fx;
    auto& gator = editors.gator;

    WriteRecorder recorder (fx);
    // Each click is pumped on its own, so the state in between can be checked and both writes
    // arrive in order.
    gator.onToggle.triggerClick();
    tarvell::test::pumpPending();
    EXPECT_EQ (getParameterInt (fx, ParameterIds::gatorOn), 1);
    gator.onToggle.triggerClick();
    tarvell::test::pumpPending();
    EXPECT_EQ (getParameterInt (fx, ParameterIds::gatorOn), 0);
    EXPECT_EQ (recorder.writes, juce::StringArray ({ "Gator On", "Gator On" }));

    recorder.writes.clear();
    // The hold knob writes the parameter called "Gator Decay", so the two names refer to one
    // value.
    gator.holdKnob.setValue (0.7, juce::sendNotificationSync);
    EXPECT_EQ (recorder.writes, juce::StringArray ("Gator Decay"));
    setParameterNormalised (fx, ParameterIds::gatorDecay, 0.2f);
    EXPECT_NEAR (gator.holdKnob.getValue(), getParameterNormalised (fx, ParameterIds::gatorDecay),
                 1e-6);

    // The picture follows the tree, not the gesture.
    recorder.writes.clear();
    gator.modeChooser.handleMenuResult (3 + 1);
    EXPECT_EQ (recorder.writes, juce::StringArray ("Gator Mode"));
    EXPECT_EQ (getParameterInt (fx, ParameterIds::gatorMode), 3);
    EXPECT_EQ (gator.modePicture.getIndex(), 3);

    recorder.writes.clear();
    // Cell 16 is the first of the right half. The menu result is the level plus one, so 6 selects
    // level 5.
    gator.getLCD().getCell (16).handleMenuResult (5 + 1);
    EXPECT_EQ (recorder.writes, juce::StringArray ("Gator Level R1"));
    EXPECT_EQ (getParameterInt (fx, ParameterIds::gatorLevelR1), 5);
    setParameterInt (fx, ParameterIds::gatorLevelL1, 6);
    EXPECT_EQ (gator.getLCD().getCell (0).getIndex(), 6);

    // The cells run through the left channel first: cell 0 is L1, 15 is L16, 16 is R1 and 31 is
    // R16.
    for (int cell = 0; cell < 32; ++cell)
        EXPECT_EQ (gatorLevelParameterName (cell).toString(),
                   "Gator Level " + juce::String (cell < 16 ? "L" : "R")
                       + juce::String (cell % 16 + 1));
}

TEST (GatorControls, LaysOutAsThePanelsDrawingsPlaceIt)
{
    GatorControls gator;
    // This layout needs no binding, so the editor stands alone. Several expected positions are
    // negative or reach past the bottom edge, for example the key sync toggle, which ends at 121
    // in an editor 120 high.
    gator.setBounds (0, 0, 571, 120);
    using R = juce::Rectangle<int>;
    EXPECT_EQ (gator.onToggle.getBounds(), R (7, 12, 27, 23));
    EXPECT_EQ (gator.latchToggle.getBounds(), R (7, 55, 27, 23));
    EXPECT_EQ (gator.keySyncToggle.getBounds(), R (7, 98, 27, 23));
    EXPECT_EQ (gator.onCaption.getBounds(), R (-19, -2, 80, 10));
    EXPECT_EQ (gator.edgeSlewKnob.getBounds(), R (42, -8, 58, 54));
    EXPECT_EQ (gator.rateSyncChooser.getBounds(), R (48, 98, 46, 18));
    EXPECT_EQ (gator.rateSyncCaption.getBounds(), R (42, 84, 58, 10));
    EXPECT_EQ (gator.holdKnob.getBounds(), R (100, -8, 54, 54));
    EXPECT_EQ (gator.delayKnob.getBounds(), R (100, 56, 54, 54));
    EXPECT_EQ (gator.modeChooser.getBounds(), R (472, 4, 95, 18));
    EXPECT_EQ (gator.modePicture.getBounds(), R (472, 26, 95, 90));
    EXPECT_EQ (gator.getLCD().getBounds(), R (168, 49, 282, 51));
    EXPECT_EQ (gator.getLCD().getCell (0).getBounds(), R (6, 3, 15, 21));
    // The cells form two rows of sixteen, 17 pixels apart across and 24 down. The last one starts
    // at x 261 and ends at 276, inside the display's width of 282.
    EXPECT_EQ (gator.getLCD().getCell (31).getBounds(), R (6 + 17 * 15, 27, 15, 21));
}

TEST (PanControls, WritesItsFourParametersAndLaysOutAtThePageSize)
{
    BoundEditors editors;
    auto& pan = editors.pan;
    // One recorder covers the four gestures, so the list below checks their order as well as their
    // number.
    WriteRecorder recorder (editors.fx);
    pan.positionKnob.setValue (0.3, juce::sendNotificationSync);
    pan.rateKnob.setValue (0.4, juce::sendNotificationSync);
    pan.depthKnob.setValue (0.5, juce::sendNotificationSync);
    // Menu result 8 stands for entry 7, the value expected in the tree.
    pan.syncRateChooser.handleMenuResult (8);
    EXPECT_EQ (recorder.writes, juce::StringArray ({ "Pan Position", "Pan Mod Rate",
                                                     "Pan Mod Depth", "Pan Mod Rate Sync" }));
    EXPECT_EQ (getParameterInt (editors.fx, ParameterIds::panModRateSync), 7);

    pan.setBounds (0, 0, 164, 138);
    using R = juce::Rectangle<int>;
    EXPECT_EQ (pan.autoCaption.getBounds(), R (54, 23, 110, 20));
    // The three knobs stand side by side, 54 pixels apart, and the captions are centred under
    // them: 7 + 20 = 27 is the middle of the first knob.
    EXPECT_EQ (pan.positionKnob.getBounds(), R (0, 43, 54, 54));
    EXPECT_EQ (pan.rateKnob.getBounds(), R (54, 43, 54, 54));
    EXPECT_EQ (pan.depthKnob.getBounds(), R (108, 43, 54, 54));
    EXPECT_EQ (pan.positionCaption.getBounds(), R (7, 91, 40, 12));
    EXPECT_EQ (pan.depthCaption.getBounds(), R (115, 91, 40, 12));
    EXPECT_EQ (pan.syncRateChooser.getBounds(), R (104, 109, 48, 18));
    EXPECT_EQ (pan.syncRateCaption.getBounds(), R (12, 109, 88, 18));
}
