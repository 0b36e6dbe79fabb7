/*
 * Builds the control groups of the oscillators page directly, with no page and no parameter tree
 * behind them, and checks their menus, read-outs, ranges, callbacks, bounds and colours. Input
 * comes from two sides: gestures such as a wheel notch, a drag or a menu result have to report
 * through the on...Change functions, while the plain setters have to move the same controls in
 * silence. Callbacks are installed just before the step under test, so a recorded call belongs to
 * that step and not to the preparation. The tests share no state, as each one builds its own
 * groups and its own log or counter.
 */
#include "WidgetTestSupport.h"
#include "pages/oscillators/CommonControls.h"
#include "pages/oscillators/LevelControls.h"
#include "pages/oscillators/MixerControls.h"
#include "pages/oscillators/NoiseControls.h"
#include "pages/oscillators/OscillatorControls.h"
#include "pages/oscillators/OscillatorNames.h"
#include "pages/oscillators/PolyphonyControls.h"
#include "pages/oscillators/PortamentoControls.h"
#include "pages/oscillators/UnisonControls.h"
#include "widgets/Palette.h"

#include <gtest/gtest.h>

using tarvell::test::itemsOf;
using tarvell::test::turnWheel;

namespace
{
/** Every group of the page at the size the page gives it. */
struct Groups
{
    // In JUCE a change of size calls resized() before setSize returns, so the children have their
    // final bounds once the constructor is done. The layout test reads those bounds with no
    // further step. A new size for a group here means new expected rectangles there.
    Groups()
    {
        oscillator.setSize (367, 196);
        common.setSize (270, 92);
        noise.setSize (86, 92);
        mixer.setSize (240, 92);
        levels.setSize (144, 108);
        unison.setSize (82, 156);
        portamento.setSize (167, 124);
        polyphony.setSize (171, 20);
    }

    OscillatorControls oscillator{ 1 };
    CommonControls common;
    NoiseControls noise;
    MixerControls mixer;
    LevelControls levels;
    UnisonControls unison;
    PortamentoControls portamento;
    PolyphonyControls polyphony;
};

/** Counts and names every callback a group makes. */
struct CallLog
{
    // Value appears only in the returned type, so a caller has to name it: record<int> for
    // choosers and numbers, record<float> for knobs and bars.
    template <typename Value>
    std::function<void (Value)> record (const char* name)
    {
        // The returned function keeps the log's address and the bare name pointer, copying
        // neither. The log must therefore stay where it is while a control may call back, and the
        // name must live as long, as a string literal does.
        return [this, name] (Value value)
        {
            // A repeated call adds its name again. Comparing the list with a one-entry StringArray
            // therefore checks both which callback ran and that it ran once.
            calls.add (name);
            // Integer and float callbacks share this field. A float widened to double keeps its
            // rounding, so a recorded 0.1f is not equal to 0.1 and needs a tolerance when
            // compared.
            last = (double) value;
        };
    }
    juce::StringArray calls;
    double last = 0.0;
};
} // namespace

TEST (OscillatorWaveformMenu, ListsAllSeventyTwoWaveformsWithTheCurrentOneTicked)
{
    OscillatorControls osc (0);
    // The last entry is made current, so the tick is expected at the far end of the list and the
    // later choice of the first entry is a real move from 71 to 0.
    osc.setWaveform (71);
    const auto items = itemsOf (osc.getWaveformSelector().buildMenu());

    // This one has to be an ASSERT: with a shorter list the loop below would index past its end.
    ASSERT_EQ (items.size(), 72u);
    for (int i = 0; i < 72; ++i)
    {
        SCOPED_TRACE (i);
        // A menu result of 0 means that nothing was chosen, so item ids start at 1. Index 0 has id
        // 1 and index 71 has id 72.
        EXPECT_EQ (items[(size_t) i].id, i + 1);
        EXPECT_EQ (items[(size_t) i].text, quorlan::oscillatorWaveformNames[i]);
        EXPECT_TRUE (items[(size_t) i].enabled);
        EXPECT_EQ (items[(size_t) i].ticked, i == 71);
    }
    // The loop compares the menu with the name table, which would still agree if the table itself
    // were reordered. These literals pin the order: the 36 wave tables fill indices 34 to 69, and
    // 71 closes the list.
    EXPECT_EQ (items[0].text, "Sine");
    EXPECT_EQ (items[34].text, "WaveTable 1");
    EXPECT_EQ (items[69].text, "WaveTable 36");
    EXPECT_EQ (items[71].text, "Audio In R");

    CallLog log;
    // Installed after setWaveform and buildMenu, so the log holds nothing but what the two menu
    // results cause.
    osc.onWaveformChange = log.record<int> ("waveform");
    osc.getWaveformSelector().handleMenuResult (0); // dismissed
    EXPECT_TRUE (log.calls.isEmpty());
    osc.getWaveformSelector().handleMenuResult (1); // "Sine"
    EXPECT_EQ (log.calls, juce::StringArray ("waveform"));
    // The callback passes the index and not the menu id, so id 1 arrives as 0.
    EXPECT_EQ (log.last, 0.0);
    EXPECT_EQ (osc.getWaveformSelector().getIndex(), 0);
}

TEST (OscillatorPageReadOuts, ShowTheirValuesAsAMusicianReadsThem)
{
    Groups g;
    // The table points at the controls inside g, so g has to be declared before it and outlive it.
    // Several rows share a control. That works because each row sets its own value right before
    // the text is read.
    struct Case
    {
        const char* what;
        NumericTextControl* control;
        int value;
        const char* text;
    };
    auto& osc = g.oscillator;
    // The rows pick out the special readings. A pre-glide of 0 is "Off", but a semitone of 0 is
    // "+0". A phase step counts for three, so 119 reads 357, while 120 reads "Free" instead of
    // 360. Notes have twelve steps to the octave starting at -2: 60 / 12 - 2 gives C3, and 1 gives
    // C#-2. Note 0 reads "Off" and not C-2.
    const Case cases[] = {
        { "pre glide", &g.portamento.getPreGlideControl(), 0, "Off" },
        { "pre glide", &g.portamento.getPreGlideControl(), 12, "+12" },
        { "pre glide", &g.portamento.getPreGlideControl(), -12, "-12" },
        { "pre glide", &g.portamento.getPreGlideControl(), 7, "+7" },
        { "semitone", &osc.getSemitoneControl(), 0, "+0" },
        { "semitone", &osc.getSemitoneControl(), -64, "-64" },
        { "semitone", &osc.getSemitoneControl(), 63, "+63" },
        { "pitch wheel", &osc.getPitchWheelControl(), 12, "+12" },
        { "phase", &g.common.getStartPhaseControl(), 0, "0" },
        { "phase", &g.common.getStartPhaseControl(), 119, "357" },
        { "phase", &g.common.getStartPhaseControl(), 120, "Free" },
        { "fixed note", &g.common.getFixedNoteControl(), 0, "Off" },
        { "fixed note", &g.common.getFixedNoteControl(), 60, "C3" },
        { "fixed note", &g.common.getFixedNoteControl(), 1, "C#-2" },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.what) + " " + juce::String (c.value));
        c.control->setValue (c.value);
        EXPECT_EQ (c.control->getDisplayText(), c.text);
    }
}

TEST (OscillatorPageReadOuts, StopAtTheEndsOfTheirRanges)
{
    Groups g;
    struct Case
    {
        const char* what;
        NumericTextControl* control;
        // Both ends are inclusive: the control can hold either of them, and the next notch
        // outwards changes nothing.
        int minimum, maximum;
    };
    const Case cases[] = {
        { "semitone", &g.oscillator.getSemitoneControl(), -64, 63 },
        { "pitch wheel", &g.oscillator.getPitchWheelControl(), -12, 12 },
        { "pre glide", &g.portamento.getPreGlideControl(), -12, 12 },
        { "phase", &g.common.getStartPhaseControl(), 0, 120 },
        { "fixed note", &g.common.getFixedNoteControl(), 0, 127 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        int calls = 0;
        // The counter is local to one pass of the loop, but the control keeps this callback
        // afterwards. The five rows use five different controls, so no later row calls it.
        c.control->onChange = [&calls] (int) { ++calls; };

        // Starting one step inside the end separates a notch that moves from one that is stopped.
        // For the semitone, 62 goes to 63 with one call, and the second notch stays at 63 with
        // none. The lower end adds one more call in the same way.
        c.control->setValue (c.maximum - 1);
        turnWheel (*c.control, 1.0f);
        turnWheel (*c.control, 1.0f);
        EXPECT_EQ (c.control->getValue(), c.maximum);
        c.control->setValue (c.minimum + 1);
        turnWheel (*c.control, -1.0f);
        turnWheel (*c.control, -1.0f);
        EXPECT_EQ (c.control->getValue(), c.minimum);
        // The total of two also shows that setValue is silent, since the two calls to it above
        // would otherwise raise the count to four.
        EXPECT_EQ (calls, 2) << "a wheel notch past an end reports nothing";
    }
}

TEST (OscillatorPageChoosers, NoiseAndPolyphonyPopUpTheirListUnisonAndPortamentoOnlyStep)
{
    Groups g;
    struct Case
    {
        const char* what;
        MultiTextControl* chooser;
        bool popsUp;
        // The texts stand in index order and their number differs from row to row. The size also
        // gives the expected number of menu items and the id of the last one.
        std::vector<juce::String> texts;
    };
    const Case cases[] = {
        { "noise type", &g.noise.getTypeChooser(), true, { "White", "High", "Band", "High Band" } },
        { "polyphony",
          &g.polyphony.getModeChooser(),
          true,
          { "Mono", "Mono Auto-Glide", "Polyphonic 1", "Polyphonic 2", "Mono 2" } },
        { "unison voices", &g.unison.getVoicesChooser(), false, { "Off", "1", "2", "3", "4" } },
        { "portamento mode", &g.portamento.getModeChooser(), false, { "Exponential", "Linear" } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& chooser = *c.chooser;
        EXPECT_EQ (chooser.getTexts(), juce::StringArray (c.texts.data(), (int) c.texts.size()));
        EXPECT_EQ (chooser.popupOnClick, c.popsUp);
        // The flag and the menu go together: a chooser that pops up has a menu with one item per
        // text, and one that only steps builds an empty menu.
        EXPECT_EQ (chooser.hasMenu(), c.popsUp);

        const auto items = itemsOf (chooser.buildMenu());
        EXPECT_EQ (items.size(), c.popsUp ? c.texts.size() : 0u);

        int calls = 0;
        chooser.onChange = [&calls] (int) { ++calls; };
        // The wheel steps both kinds of chooser. This notch takes a new chooser from its first
        // text to the second and is the first of the two calls expected at the end.
        turnWheel (chooser, 1.0f);
        EXPECT_EQ (chooser.getIndex(), 1);

        // Goes back to the first text without a callback, as the false asks. If this reported, the
        // final count would be three.
        chooser.setIndex (0, false);
        if (c.popsUp)
        {
            // The click opens the list (a pop-up cannot be shown headless); a drag does nothing,
            // and an item chosen from the list is taken.
            chooser.mouseDrag (tarvell::test::mouseEvent (chooser, { 10, 30 }, { 10, 10 }));
            EXPECT_EQ (chooser.getIndex(), 0);
            // Menu ids start at 1, so the number of texts is the id of the last one. For the four
            // noise types, result 4 selects index 3.
            chooser.handleMenuResult ((int) c.texts.size());
            EXPECT_EQ (chooser.getIndex(), (int) c.texts.size() - 1);
        }
        else
        {
            // On a chooser without a menu, a drag of -6 is worth one step, from index 0 to 1.
            tarvell::test::pressAndDrag (chooser, { -6 });
            EXPECT_EQ (chooser.getIndex(), 1);
        }
        // One call comes from the wheel and one from the menu choice or the drag, depending on the
        // kind of chooser.
        EXPECT_EQ (calls, 2);
    }
}

TEST (OscillatorControlsKnobs, EachKnobReportsThroughTheCallbackOfItsParameter)
{
    OscillatorControls osc (2);
    CallLog log;
    // Each callback records its own name, so a knob wired to its neighbour's callback shows up as
    // a wrong name and not just as a call.
    osc.onPulseWidthChange = log.record<float> ("pulse width");
    osc.onWavetableInterpolationChange = log.record<float> ("wavetable interpolation");
    osc.onSyncDepthChange = log.record<float> ("sync depth");
    osc.onBandWidthChange = log.record<float> ("band width");
    osc.onCentsChange = log.record<float> ("cents");
    osc.onDensityDetuneChange = log.record<float> ("density detune");
    osc.onDensityChange = log.record<float> ("density");

    // Knob 2 ("Hard") is the band width and knob 3 ("Virtual Sync") the sync depth.
    const char* const expected[] = { "pulse width", "wavetable interpolation",
                                     "band width",  "sync depth",
                                     "cents",       "density detune",
                                     "density" };
    // Indexed by knob, like expected above. The line breaks are part of the stored text, and they
    // also decide how tall the layout makes a caption.
    const char* const captions[] = { "Pulse Width\n/ Wave Table\nIndex",
                                     "Wave\nTable\nInterpolation",
                                     "Hard",
                                     "Virtual\nSync",
                                     "Detune\nCents",
                                     "Density\nDetune",
                                     "Density" };
    for (int k = 0; k < OscillatorControls::numKnobs; ++k)
    {
        SCOPED_TRACE (k);
        log.calls.clear();
        // The synchronous notification runs the callback before setValue returns, so the log can
        // be read at once without a message loop. The knobs get different values, from 0.1 for the
        // first up to 0.7 for the last.
        osc.getKnob (k).setValue (0.1 * (k + 1), juce::sendNotificationSync);
        EXPECT_EQ (log.calls, juce::StringArray (expected[k]));
        // The value went through a float. 0.7f, for example, is about 1e-8 below 0.7, which an
        // exact comparison would reject.
        EXPECT_NEAR (log.last, 0.1 * (k + 1), 1e-6);
        EXPECT_EQ (osc.getKnobCaption (k).getText(), captions[k]);
    }
}

TEST (OscillatorPageGroups, SettersMoveTheirControlsWithoutCallingBack)
{
    Groups g;
    CallLog log;
    auto& osc = g.oscillator;
    osc.onWaveformChange = log.record<int> ("");
    // The list holds pointers because a braced list of the functions themselves would hold copies,
    // and assigning to those would leave the group's own callbacks unset.
    for (auto* member : { &osc.onPulseWidthChange, &osc.onWavetableInterpolationChange,
                          &osc.onSyncDepthChange, &osc.onBandWidthChange, &osc.onCentsChange,
                          &osc.onDensityDetuneChange, &osc.onDensityChange })
        *member = log.record<float> ("");
    // Chained assignment gives both members a copy of the same function, so they write to one log.
    osc.onBendRangeChange = osc.onSemitoneChange = log.record<int> ("");
    g.common.onDriftChange = g.common.onVibratoRateChange = g.common.onVibratoDepthChange =
        log.record<float> ("");
    g.common.onStartPhaseChange = g.common.onFixedNoteChange = log.record<int> ("");
    g.noise.onTypeChange = log.record<int> ("");
    for (auto* member : { &g.mixer.onOsc1LevelChange, &g.mixer.onOsc2LevelChange,
                          &g.mixer.onOsc3LevelChange, &g.mixer.onRingMod13LevelChange,
                          &g.mixer.onRingMod23LevelChange, &g.mixer.onNoiseLevelChange })
        *member = log.record<float> ("");
    g.levels.onPreFxLevelChange = g.levels.onPostFxLevelChange = log.record<float> ("");
    g.unison.onVoicesChange = log.record<int> ("");
    g.unison.onDetuneChange = log.record<float> ("");
    g.portamento.onTimeChange = log.record<float> ("");
    g.portamento.onPreGlideChange = g.portamento.onModeChange = log.record<int> ("");
    g.polyphony.onModeChange = log.record<int> ("");

    // From here on only setters run, with every callback above already in place. Values differ
    // within a group, so a setter that moved its neighbour's control would be caught by the checks
    // that follow.
    osc.setWaveform (33);
    osc.setPulseWidth (0.1f);
    osc.setWavetableInterpolation (0.2f);
    // Band width belongs to the "Hard" knob and sync depth to "Virtual Sync". Giving them 0.3 and
    // 0.4 shows below that the two are not swapped.
    osc.setBandWidth (0.3f);
    osc.setSyncDepth (0.4f);
    osc.setCents (0.5f);
    osc.setDensityDetune (0.6f);
    osc.setDensity (0.7f);
    osc.setBendRange (-7);
    osc.setSemitone (24);
    g.common.setDrift (0.1f);
    g.common.setStartPhase (60);
    g.common.setFixedNote (48);
    g.common.setVibratoRate (0.2f);
    g.common.setVibratoDepth (0.3f);
    g.noise.setType (3);
    // The six levels rise by 0.1 in channel order, which lets one loop check the bars: channel 3,
    // the first ring modulator, has to hold 0.1 * 4 = 0.4.
    g.mixer.setOsc1Level (0.1f);
    g.mixer.setOsc2Level (0.2f);
    g.mixer.setOsc3Level (0.3f);
    g.mixer.setRingMod13Level (0.4f);
    g.mixer.setRingMod23Level (0.5f);
    g.mixer.setNoiseLevel (0.6f);
    g.levels.setPreFxLevel (0.4f);
    g.levels.setPostFxLevel (0.9f);
    g.unison.setVoices (4);
    g.unison.setDetune (0.25f);
    g.portamento.setTime (0.75f);
    g.portamento.setPreGlide (-3);
    g.portamento.setMode (1);
    g.polyphony.setMode (2);

    EXPECT_TRUE (log.calls.isEmpty()) << log.calls.size() << " callbacks";

    // And each moved the control it names.
    EXPECT_EQ (osc.getWaveformSelector().getIndex(), 33);
    // The knob returns a double, and the cast brings it back to the precision in which the setter
    // received it.
    EXPECT_FLOAT_EQ ((float) osc.getKnob (OscillatorControls::hardKnob).getValue(), 0.3f);
    EXPECT_FLOAT_EQ ((float) osc.getKnob (OscillatorControls::virtualSyncKnob).getValue(), 0.4f);
    EXPECT_FLOAT_EQ ((float) osc.getKnob (OscillatorControls::densityKnob).getValue(), 0.7f);
    EXPECT_EQ (osc.getPitchWheelControl().getValue(), -7);
    EXPECT_EQ (osc.getSemitoneControl().getValue(), 24);
    EXPECT_EQ (g.common.getStartPhaseControl().getValue(), 60);
    EXPECT_EQ (g.common.getFixedNoteControl().getValue(), 48);
    EXPECT_FLOAT_EQ ((float) g.common.getVibratoDepthKnob().getValue(), 0.3f);
    EXPECT_EQ (g.noise.getTypeChooser().getIndex(), 3);
    for (int c = 0; c < MixerControls::numChannels; ++c)
        EXPECT_FLOAT_EQ (g.mixer.getBar (c).getValue(), 0.1f * (float) (c + 1)) << c;
    EXPECT_FLOAT_EQ ((float) g.levels.getPostFxKnob().getValue(), 0.9f);
    EXPECT_EQ (g.unison.getVoicesChooser().getIndex(), 4);
    EXPECT_FLOAT_EQ ((float) g.portamento.getTimeKnob().getValue(), 0.75f);
    EXPECT_EQ (g.portamento.getPreGlideControl().getValue(), -3);
    EXPECT_EQ (g.portamento.getModeChooser().getIndex(), 1);
    EXPECT_EQ (g.polyphony.getModeChooser().getIndex(), 2);
}

TEST (OscillatorPageGroups, LayOutTheirControlsAtTheSizesThePageGives)
{
    Groups g;
    auto& osc = g.oscillator;
    struct Case
    {
        const char* what;
        // Bounds are relative to the parent, so a rectangle does not depend on where the group
        // stands on the page. The order is x, y, width, height.
        juce::Rectangle<int> actual, expected;
    };
    using Osc = OscillatorControls;
    // Some rectangles follow from others. The selector lies 10 pixels inside its box: 255 + 10 =
    // 265 and 80 - 20 = 60. A knob caption is 20 pixels wider than its knob and 12 tall per line
    // of text, so three lines take 36. Mixer bars stand 32 apart, so the sixth is at 42 + 5 * 32 =
    // 202, and the last caption is 17 wide where the others listed are 25.
    const Case cases[] = {
        { "osc semitone caption", osc.getSemitoneCaption().getBounds(), { 235, 166, 56, 20 } },
        { "osc pitch wheel caption", osc.getPitchWheelCaption().getBounds(), { 299, 166, 56, 20 } },
        { "osc semitone", osc.getSemitoneControl().getBounds(), { 243, 148, 40, 18 } },
        { "osc pitch wheel", osc.getPitchWheelControl().getBounds(), { 307, 148, 40, 18 } },
        { "osc waveform box", osc.getWaveformBox(), { 255, 44, 80, 80 } },
        { "osc waveform selector", osc.getWaveformSelector().getBounds(), { 265, 54, 60, 60 } },
        { "osc background", osc.getBackground().getBounds(), { -44, -114, 537, 396 } },
        { "osc knob 0", osc.getKnob (Osc::pulseWidthKnob).getBounds(), { 30, 20, 50, 50 } },
        { "osc caption 0", osc.getKnobCaption (0).getBounds(), { 20, 68, 70, 36 } },
        { "osc knob 2", osc.getKnob (Osc::hardKnob).getBounds(), { 170, 20, 50, 50 } },
        { "osc caption 2", osc.getKnobCaption (2).getBounds(), { 160, 68, 70, 12 } },
        { "osc knob 3", osc.getKnob (Osc::virtualSyncKnob).getBounds(), { 14, 110, 50, 50 } },
        { "osc caption 5", osc.getKnobCaption (5).getBounds(), { 110, 158, 70, 24 } },
        { "osc knob 6", osc.getKnob (Osc::densityKnob).getBounds(), { 173, 110, 50, 50 } },
        { "osc caption 6", osc.getKnobCaption (6).getBounds(), { 163, 158, 70, 12 } },
        { "common drift", g.common.getDriftKnob().getBounds(), { 34, 2, 60, 54 } },
        { "common drift caption", g.common.getDriftCaption().getBounds(), { 34, 56, 60, 20 } },
        { "common phase", g.common.getStartPhaseControl().getBounds(), { 104, 15, 40, 18 } },
        { "common phase caption", g.common.getPhaseCaption().getBounds(), { 94, 36, 60, 10 } },
        { "common fixed note", g.common.getFixedNoteControl().getBounds(), { 104, 53, 40, 18 } },
        { "common fixed caption", g.common.getFixedNoteCaption().getBounds(), { 94, 74, 60, 10 } },
        { "common vibrato", g.common.getVibratoCaption().getBounds(), { 154, 72, 114, 10 } },
        { "common rate caption", g.common.getRateCaption().getBounds(), { 160, 54, 49, 10 } },
        { "common rate", g.common.getVibratoRateKnob().getBounds(), { 158, 5, 54, 54 } },
        { "common depth caption", g.common.getDepthCaption().getBounds(), { 209, 54, 49, 10 } },
        { "common depth", g.common.getVibratoDepthKnob().getBounds(), { 207, 5, 54, 54 } },
        { "noise caption", g.noise.getTypeCaption().getBounds(), { 2, 32, 82, 20 } },
        { "noise chooser", g.noise.getTypeChooser().getBounds(), { 12, 55, 62, 18 } },
        { "mixer bar 1", g.mixer.getBar (0).getBounds(), { 42, 14, 7, 64 } },
        { "mixer caption 1", g.mixer.getCaption (0).getBounds(), { 49, 14, 25, 64 } },
        { "mixer bar 6", g.mixer.getBar (5).getBounds(), { 202, 14, 7, 64 } },
        { "mixer caption 5", g.mixer.getCaption (4).getBounds(), { 177, 14, 25, 64 } },
        { "mixer last caption", g.mixer.getCaption (5).getBounds(), { 209, 14, 17, 64 } },
        { "levels picture", g.levels.getRoutingPicture().getBounds(), { 0, 0, 144, 108 } },
        { "levels effects knob", g.levels.getPreFxKnob().getBounds(), { 17, 47, 54, 54 } },
        { "levels output knob", g.levels.getPostFxKnob().getBounds(), { 83, 18, 54, 54 } },
        { "levels effects", g.levels.getEffectsCaption().getBounds(), { 19, 20, 50, 20 } },
        { "levels output", g.levels.getOutputCaption().getBounds(), { 85, 78, 50, 20 } },
        { "unison voices caption", g.unison.getVoicesCaption().getBounds(), { 0, 30, 82, 16 } },
        { "unison voices", g.unison.getVoicesChooser().getBounds(), { 17, 48, 48, 16 } },
        { "unison detune caption", g.unison.getDetuneCaption().getBounds(), { 0, 120, 82, 24 } },
        { "unison detune", g.unison.getDetuneKnob().getBounds(), { 0, 71, 82, 54 } },
        { "portamento time", g.portamento.getTimeKnob().getBounds(), { 10, 30, 72, 80 } },
        { "portamento time caption",
          g.portamento.getTimeCaption().getBounds(),
          { 10, 99, 72, 10 } },
        { "portamento mode", g.portamento.getModeChooser().getBounds(), { 87, 92, 68, 18 } },
        { "portamento mode caption",
          g.portamento.getModeCaption().getBounds(),
          { 87, 76, 68, 16 } },
        { "portamento pre glide",
          g.portamento.getPreGlideControl().getBounds(),
          { 107, 52, 48, 18 } },
        { "portamento pre glide caption",
          g.portamento.getPreGlideCaption().getBounds(),
          { 107, 36, 48, 16 } },
        { "polyphony caption", g.polyphony.getCaption().getBounds(), { 0, 0, 80, 20 } },
        { "polyphony chooser", g.polyphony.getModeChooser().getBounds(), { 80, 0, 91, 20 } },
    };
    // A mismatch does not end the loop, so one run names every control that is out of place.
    for (auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.what;
}

TEST (OscillatorPageGroups, TheSwirlsLieUnderEveryControlAtHalfAlphaAndStayInsideTheGroup)
{
    for (int index = 0; index < 3; ++index)
    {
        SCOPED_TRACE (index);
        OscillatorControls osc (index);
        osc.setSize (367, 196);
        auto& background = osc.getBackground();
        // JUCE paints children in index order, so index 0 is the bottom one and whatever else the
        // group holds is drawn over it.
        EXPECT_EQ (osc.getIndexOfChildComponent (&background), 0);
        // As a byte, one half becomes 127 or 128 of 255, about 0.498 or 0.502. Both lie within the
        // tolerance of one byte step.
        EXPECT_NEAR (background.getAlpha(), 0.5f, 1.0f / 255.0f); // kept as a byte
        // The picture is larger than the group on all sides. With unclipped painting it could draw
        // over the neighbouring groups.
        EXPECT_FALSE (background.isPaintingUnclipped());
        EXPECT_NE (background.getDrawable(), nullptr);
        // Reaching 44 pixels left and 114 above, it is cut at the group's edges.
        EXPECT_EQ (background.getBounds().getTopLeft(), juce::Point<int> (-44, -114));
        // Its right edge is at 537 - 44 = 493 and its lower edge at 396 - 114 = 282, beyond the
        // group's 367 by 196, so no strip of the group is left without it.
        EXPECT_TRUE (background.getBounds().contains (osc.getLocalBounds()));
    }
}

TEST (OscillatorPageGroups, KnobsAreLightOnTheOscillatorsAndDarkElsewhere)
{
    Groups g;
    // Both schemes use the same three greys in different roles: the fill here is the outline of
    // the dark scheme, and the pointer here is its fill. A colour therefore has to be checked
    // together with its role.
    const auto light = [] (const SimpleKnob& k)
    {
        return k.fillColour == juce::Colour (0xff55585b)
               && k.outlineColour == juce::Colour (0xff6d7073)
               && k.pointerColour == juce::Colour (0xff202020);
    };
    const auto dark = [] (const SimpleKnob& k)
    {
        return k.fillColour == juce::Colour (0xff202020)
               && k.outlineColour == juce::Colour (0xff55585b)
               && k.pointerColour == juce::Colour (0xff6d7073);
    };
    for (int k = 0; k < OscillatorControls::numKnobs; ++k)
        EXPECT_TRUE (light (g.oscillator.getKnob (k))) << k;
    // Pointers again, because JUCE components cannot be copied into a list.
    for (auto* knob :
         { &g.common.getDriftKnob(), &g.common.getVibratoRateKnob(),
           &g.common.getVibratoDepthKnob(), &g.levels.getPreFxKnob(), &g.levels.getPostFxKnob(),
           &g.unison.getDetuneKnob(), &g.portamento.getTimeKnob() })
        EXPECT_TRUE (dark (*knob));
}

TEST (OscillatorPageGroups, MixerCaptionsAreDrawnAsTheyStandInTheirChannelColours)
{
    // No size is set, as texts and colours do not depend on the layout.
    MixerControls mixer;
    // The leading underscores and dots belong to the stored text and have to come back from
    // getText unchanged.
    const char* const texts[] = { "__Osc 1", "_Osc 2", "_Osc 3", ".rm 1x3", ".rm 2x3", "_Noise" };
    // Only the second and third oscillators have a colour of their own. The first shares pink with
    // both ring modulators and the noise.
    const juce::Colour outlines[] = { Palette::pink, Palette::lightGreen, Palette::lightBlue,
                                      Palette::pink, Palette::pink,       Palette::pink };
    for (int c = 0; c < MixerControls::numChannels; ++c)
    {
        SCOPED_TRACE (c);
        EXPECT_EQ (mixer.getCaption (c).getText(), texts[c]);
        EXPECT_EQ (mixer.getCaption (c).getNumColours(), 1);
        EXPECT_FALSE (mixer.getBar (c).isBipolar());
        EXPECT_EQ (mixer.getBar (c).outlineColour, outlines[c]);
    }
}
