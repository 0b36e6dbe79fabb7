/*
 * Changes parameters in a patch tree and checks what the summary tabs built on it then show:
 * lamps, readouts, dials, thumbnails, layout and page selection. Each test gets a fresh fixture
 * with its own tree and a TabSet on that tree. Most tests write through setInt, setStored or
 * setNormalised, which find the section by property name, and read the indicators straight after,
 * so the tabs must follow tree changes synchronously. Clicks are different: they need the message
 * queue pumped. Parameter names count from 1 and indicator getters from 0, so "Fx Slot3" is slot
 * lamp 2.
 */
#include "TabSet.h"

#include "MessagePump.h"
#include "Snapshot.h"
#include "controls/SharedShapeTables.h"
#include "controls/TweakTargets.h"
#include "model/ParameterIds.h"
#include "model/ProjectTree.h"

#include <gtest/gtest.h>

namespace tarvell::test
{
namespace
{
/** Counts the repaints a component asks for, by standing in for its cached image. */
struct RepaintCounter : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        // A repaint of the whole component arrives here and a partial one in invalidate(); both
        // add to the same count. Returning true lets JUCE pass the repaint on to the parent as
        // usual.
        ++repaints;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++repaints;
        return true;
    }
    void releaseResources() override {}
    int repaints = 0;
};

class TabsTest : public ::testing::Test
{
protected:
    // Gives an invalid tree, not an error, when the root has no child of that type.
    juce::ValueTree section (const juce::Identifier& type) { return root.getChildWithName (type); }

    // The ASSERT macros need a void function and leave only this helper when they fail, so the
    // calling test runs on after a failure here. The read-back catches a value that the parameter
    // cannot hold, before a test blames the tab for it.
    void setInt (const juce::String& name, int value)
    {
        auto holder = sectionHolding (name);
        ASSERT_TRUE (holder.isValid()) << name;
        setParameterInt (holder, name, value);
        ASSERT_EQ (getParameterInt (holder, name), value) << name;
    }

    /** Stores an integer as the property holds it, even outside the parameter's window (as a
        tree from elsewhere may). */
    void setStored (const juce::String& name, int value)
    {
        auto holder = sectionHolding (name);
        ASSERT_TRUE (holder.isValid()) << name;
        // The property is an array of normalised value, minimum and range. Building it by hand
        // keeps the minimum and range and lets the first entry pass 1: with minimum 0 and range
        // 10, the value 11 is stored as 1.1.
        const auto triple = readParameterTriple (holder[name]);
        holder.setProperty (
            name,
            juce::Array<juce::var>{ (value - triple.min) / triple.range, triple.min, triple.range },
            nullptr);
        ASSERT_EQ (getParameterInt (holder, name), value) << name;
    }

    // Takes the value as the 0 to 1 fraction and, unlike the integer setters, does not read it
    // back.
    void setNormalised (const juce::String& name, float value)
    {
        auto holder = sectionHolding (name);
        ASSERT_TRUE (holder.isValid()) << name;
        setParameterNormalised (holder, name, value);
    }

    // Looks only at the root's direct children and returns the first that has the property. A
    // ValueTree is a handle to shared data, so a write through the returned copy changes root
    // itself and notifies the tabs. An unknown name gives an invalid tree, which the setters
    // assert against.
    juce::ValueTree sectionHolding (const juce::String& name)
    {
        for (auto child : root)
            if (child.hasProperty (name))
                return child;
        return {};
    }

    /** An envelope's outline as the tree holds it, in the shape tables' order. */
    std::array<float, 8> envelopeValues (const juce::String& prefix)
    {
        std::array<float, 8> values{};
        // The order matters: the shape tables take these values by position, so Decay Slope has to
        // land at index 3 and Sustain Level at index 5.
        const char* const names[] = { " Attack",       " Attack Slope",  " Decay",  " Decay Slope",
                                      " Sustain Time", " Sustain Level", " Release" };
        for (size_t i = 0; i < 7; ++i)
            values[i] =
                getParameterNormalised (sectionHolding (prefix + names[i]), prefix + names[i]);
        // The tables take eight values but only seven parameters exist, so the release fills the
        // last two places.
        values[7] = values[6];
        return values;
    }

    // Must stay declared before tabs: members are built in this order and destroyed in reverse, so
    // the tree is ready when the tabs are constructed on it.
    juce::ValueTree root = buildProjectTree();
    TabSet tabs{ root };
};

// Gives 0 for a dark indicator and 1 for a lit one; the tests use the colour index as the lamp's
// state.
int lit (const SimpleTextIndicator& indicator)
{
    return indicator.getColourIndex();
}
} // namespace

TEST_F (TabsTest, EffectsTabLightsTheSlotsThatHoldAnEffectAndTheModesThatAreOn)
{
    auto& tab = tabs.effects;
    // The rows run in order on one tree and leave their values behind, so a row that expects 0
    // follows one that lit the same lamp. That proves the lamp goes out, not just that it started
    // dark.
    struct Case
    {
        const char* parameter;
        int value;
        SimpleTextIndicator& lamp;
        int expected;
    } cases[] = {
        { "Fx Slot3 Effect Select", 4, tab.getSlotLamp (2), 1 },
        { "Fx Slot3 Effect Select", 0, tab.getSlotLamp (2), 0 },
        { "Fx Slot1 Effect Select", 1, tab.getSlotLamp (0), 1 },
        { "Fx Slot5 Effect Select", 7, tab.getSlotLamp (4), 1 },
        { "Fx Slot5 Effect Select", 0, tab.getSlotLamp (4), 0 },
        { "Arpeggiator On", 1, tab.getArpLamp(), 1 },
        { "Arpeggiator On", 0, tab.getArpLamp(), 0 },
        { "Vocoder On", 1, tab.getVocoderLamp(), 1 },
        { "Vocoder On", 0, tab.getVocoderLamp(), 0 },
        { "VocalTune Mode", 2, tab.getVocalTuneLamp(), 1 },
        { "VocalTune Mode", 0, tab.getVocalTuneLamp(), 0 },
    };

    // The patch as built holds no effect in the five slots; without this check a lamp that is lit
    // from the start could pass the first row.
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ (lit (tab.getSlotLamp (slot)), 0);

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.parameter) + " = " + juce::String (c.value));
        setInt (c.parameter, c.value);
        EXPECT_EQ (lit (c.lamp), c.expected);
    }

    // Each lamp follows its own parameter only.
    setInt ("Fx Slot3 Effect Select", 0);
    setInt ("Fx Slot2 Effect Select", 3);
    EXPECT_EQ (lit (tab.getSlotLamp (1)), 1);
    EXPECT_EQ (lit (tab.getSlotLamp (2)), 0);
    // The caption does not take part: it keeps colour index 0 even while slot 2 is lit.
    EXPECT_EQ (lit (tab.getCaption()), 0);
}

TEST_F (TabsTest, PerformTabLightsTheAnimateButtonsInUseUntilTheLastUseGoes)
{
    auto& tab = tabs.perform;
    // Writes the lit lamps as a string of button numbers, so "28" means buttons 2 and 8. With
    // eight buttons each number is one digit and the string cannot be misread.
    const auto litLamps = [&]
    {
        juce::String shown;
        for (int i = 0; i < 8; ++i)
            if (lit (tab.getAnimateLamp (i)) == 1)
                shown << (i + 1);
        return shown;
    };

    // The steps build on each other, since several parameters can use the same button. For the
    // numbered envelopes and the filter envelope the expected button is (value - 1) mod 8, plus 1:
    // 11 gives 3 and 17 gives 1. A matrix slot's touch enable names the button directly, so 8
    // gives button 8. Button 1 is used by FiltEnv and then also by Env3, and goes dark only when
    // both are back at 0.
    struct Step
    {
        const char* parameter;
        int value;
        const char* lamps; // the lit lamps after the step
    } steps[] = {
        { "Env5 Touch Trigger", 11, "3" }, // the third trigger choice
        { "Env5 Touch Trigger", 0, "" },
        { "AmpEnv Touch Trigger", 3, "3" },
        { "AmpEnv Touch Trigger", 9, "" },    // beyond the amp envelope's choices
        { "FiltEnv Touch Trigger", 17, "1" }, // the first enable choice
        { "ModMatrix7 Touch Enable", 8, "18" },
        { "Env3 Touch Trigger", 1, "18" },    // a second use of button 1
        { "FiltEnv Touch Trigger", 0, "18" }, // clearing one use keeps it lit
        { "Env3 Touch Trigger", 0, "8" },
        { "ModMatrix20 Touch Enable", 2, "28" },
        { "ModMatrix7 Touch Enable", 0, "2" },
        { "ModMatrix20 Touch Enable", 0, "" },
    };

    EXPECT_EQ (litLamps(), "");
    EXPECT_EQ (lit (tab.getAnimateCaption()), 0);

    for (auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.parameter) + " = " + juce::String (step.value));
        // Needs setStored because the value 9 lies beyond the amp envelope's choices; such a value
        // has to light nothing rather than wrap round to button 1.
        setStored (step.parameter, step.value);
        EXPECT_EQ (litLamps(), step.lamps);
        // The "Animate" caption is lit exactly when at least one button lamp is.
        EXPECT_EQ (lit (tab.getAnimateCaption()), juce::String (step.lamps).isEmpty() ? 0 : 1);
    }
    // By now the last step has put out all eight lamps, yet the tab's own caption still has colour
    // index 1: it does not depend on use.
    EXPECT_EQ (lit (tab.getCaption()), 1);
}

TEST_F (TabsTest, PerformTabLightsATweakLampWhileItsKnobDrivesATarget)
{
    auto& tab = tabs.perform;
    EXPECT_EQ (lit (tab.getTweakLamp (3)), 0);
    EXPECT_EQ (lit (tab.getTweakCaption()), 0);

    // Any choice but 0 counts as a target, including tweakChoiceWithoutProperty. The last row
    // returns to 0, so the checks after the loop start with knob 4 off.
    struct Case
    {
        int choice;
        int expected;
    } cases[] = { { 37, 1 },  { 0, 0 }, { 1, 1 }, { quorlan::tweakChoiceWithoutProperty, 1 },
                  { 126, 1 }, { 0, 0 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.choice);
        setInt ("Tweak Select4", c.choice);
        EXPECT_EQ (lit (tab.getTweakLamp (3)), c.expected);
        EXPECT_EQ (lit (tab.getTweakCaption()), c.expected);
        // Index 3 is left out because it is the lamp of "Tweak Select4", the one being changed.
        for (int other : { 0, 1, 2, 4, 5, 6, 7 })
            EXPECT_EQ (lit (tab.getTweakLamp (other)), 0);
    }

    // "Tweak" stays lit while any knob still drives something.
    setInt ("Tweak Select1", 12);
    // Two knobs are in use here and the first is then released, so the caption has to look at all
    // the knobs and not just at the one that changed last.
    setInt ("Tweak Select8", 40);
    setInt ("Tweak Select1", 0);
    EXPECT_EQ (lit (tab.getTweakLamp (7)), 1);
    EXPECT_EQ (lit (tab.getTweakCaption()), 1);
}

TEST_F (TabsTest, FiltersTabShowsEachFiltersTypeAndDials)
{
    auto& tab = tabs.filters;
    setInt ("Filter2 Type", 13);
    EXPECT_EQ (tab.getTypeReadout (1).getCurrentText(), "HP24");
    // Filter 1 has not been touched yet, so this reads the type it was built with and shows that
    // the change to filter 2 did not reach it.
    EXPECT_EQ (tab.getTypeReadout (0).getCurrentText(), "LP6nr");
    setInt ("Filter1 Type", 3);
    EXPECT_EQ (tab.getTypeReadout (0).getCurrentText(), "LP24");

    const char* const dials[2][3] = { { "Filter1 Frequency", "Filter1 Resonance", "Filter1 Drive" },
                                      { "Filter2 Frequency", "Filter2 Resonance",
                                        "Filter2 Drive" } };
    for (int f = 0; f < 2; ++f)
        for (int d = 0; d < 3; ++d)
        {
            SCOPED_TRACE (dials[f][d]);
            // Gives each of the six dials its own value: 0.1, 0.2 and 0.3 for filter 1, then 0.4,
            // 0.5 and 0.6 for filter 2. A dial wired to the wrong parameter therefore shows a
            // wrong number.
            const auto v = 0.1f * (float) (1 + f * 3 + d);
            setNormalised (dials[f][d], v);
            EXPECT_FLOAT_EQ (tab.getDial (f, d).getValue(), v);
            // The same dial of the other filter must not move. While filter 1 is being set, filter
            // 2 is still at 0; while filter 2 is being set, filter 1 keeps its earlier 0.1, 0.2 or
            // 0.3.
            EXPECT_FLOAT_EQ (tab.getDial (1 - f, d).getValue(), f == 0 ? 0.0f : 0.1f * (1 + d));
        }
}

TEST_F (TabsTest, OscillatorsTabShowsOffsetsWithTheirSignAndLightsPolyForThePolyphonicModes)
{
    auto& tab = tabs.oscillators;
    // Zero is written with a plus sign, "+0 Semi", so the sign is shown for every value that is
    // not negative. The three rows on oscillator 1 go up, down and back to zero to show that old
    // text is replaced.
    struct Offset
    {
        const char* parameter;
        int value;
        NumericTextIndicator& readout;
        const char* text;
    } offsets[] = {
        { "Osc1 Semitone Offset", 12, tab.getSemitones (0), "+12 Semi" },
        { "Osc1 Semitone Offset", -7, tab.getSemitones (0), "-7 Semi" },
        { "Osc1 Semitone Offset", 0, tab.getSemitones (0), "+0 Semi" },
        { "Osc3 Semitone Offset", -12, tab.getSemitones (2), "-12 Semi" },
        { "Osc2 Cents Offset", 25, tab.getDetune (1), "+25 Detune" },
        { "Osc2 Cents Offset", -3, tab.getDetune (1), "-3 Detune" },
    };
    for (auto& c : offsets)
    {
        SCOPED_TRACE (juce::String (c.parameter) + " = " + juce::String (c.value));
        setInt (c.parameter, c.value);
        EXPECT_EQ (c.readout.getDisplayText(), c.text);
    }

    // Only modes 2 and 3 light "Poly". The rows alternate between lit and dark modes, so nearly
    // each one needs the lamp to change.
    struct Mode
    {
        int mode;
        int poly;
    } modes[] = { { 2, 1 }, { 1, 0 }, { 3, 1 }, { 4, 0 }, { 0, 0 } };
    for (auto& c : modes)
    {
        SCOPED_TRACE (c.mode);
        setInt ("Polyphony Mode", c.mode);
        EXPECT_EQ (lit (tab.getPoly()), c.poly);
    }

    // Portamento and unison are each lit by a value above 0 and dark again at 0.
    setInt ("Portamento Rate", 1);
    setInt ("Unison Count", 2);
    EXPECT_EQ (lit (tab.getPortamento()), 1);
    EXPECT_EQ (lit (tab.getUnison()), 1);
    setInt ("Portamento Rate", 0);
    setInt ("Unison Count", 0);
    EXPECT_EQ (lit (tab.getPortamento()), 0);
    EXPECT_EQ (lit (tab.getUnison()), 0);

    setInt ("Osc2 Waveform/WT/Audio", 40);
    // The picture index is the parameter value itself up to 71, the last picture; 72 is held at 71
    // so that it cannot index past the pictures.
    EXPECT_EQ (tab.getWaveform (1).getIndex(), 40);
    setInt ("Osc2 Waveform/WT/Audio", 72); // beyond the pictures: the last one
    EXPECT_EQ (tab.getWaveform (1).getIndex(), 71);
}

TEST_F (TabsTest, AnOscillatorWithoutLevelIsDarkAndTheMixerBarsFollowTheLevels)
{
    auto& tab = tabs.oscillators;
    // Collects the four indicators that belong to oscillator 2, caption, mixer label, semitones
    // and detune, so that one comparison shows they switch together.
    const auto oscillator2 = [&]
    {
        return std::vector<int>{ lit (tab.getCaption (1)), lit (tab.getMixerLabel (1)),
                                 lit (tab.getSemitones (1)), lit (tab.getDetune (1)) };
    };

    setNormalised ("Osc2 Mix Level", 0.6f);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ (oscillator2(), (std::vector<int>{ 1, 1, 1, 1 }));
    EXPECT_NEAR (tab.getMixerBar (1).getValue(), 0.6f, 1e-6);

    setNormalised ("Osc2 Mix Level", 0.0f);
    EXPECT_EQ (oscillator2(), (std::vector<int>{ 0, 0, 0, 0 }));
    EXPECT_EQ (tab.getMixerBar (1).getValue(), 0.0f);

    // The order is that of the mixer bars and labels, index 0 to 5. Each level goes back to 0
    // before the next one is raised, so a label lit by the wrong level would fail.
    const char* const levels[] = { "Osc1 Mix Level",          "Osc2 Mix Level",
                                   "Osc3 Mix Level",          "Osc13 Ringmod Mix Level",
                                   "Osc23 Ringmod Mix Level", "Noise Mix Level" };
    for (int level = 0; level < 6; ++level)
    {
        SCOPED_TRACE (levels[level]);
        setNormalised (levels[level], 0.25f);
        EXPECT_NEAR (tab.getMixerBar (level).getValue(), 0.25f, 1e-6);
        EXPECT_EQ (lit (tab.getMixerLabel (level)), 1);
        setNormalised (levels[level], 0.0f);
        EXPECT_EQ (lit (tab.getMixerLabel (level)), 0);
    }
    // Captions 3 and 4 are dark as well at this point, when all six levels are back at 0.
    EXPECT_EQ (lit (tab.getCaption (3)), 0);
    EXPECT_EQ (lit (tab.getCaption (4)), 0);
}

TEST_F (TabsTest, ModulationTabLightsTheSlotsThatModulate)
{
    auto& lamps = tabs.modulation.getSlotLamps();
    // A slot needs both a source and a depth other than 0. Slot 5 is lamp 4, and setting only its
    // depth back to 0 puts the lamp out although the source is still chosen.
    setInt ("ModMatrix5 Source1", 3);
    setInt ("ModMatrix5 Depth", 40);
    EXPECT_TRUE (lamps.isLampOn (4));
    setInt ("ModMatrix5 Depth", 0);
    EXPECT_FALSE (lamps.isLampOn (4));

    // A touch enable is a source of its own; the last slot is the last lamp.
    setInt ("ModMatrix20 Touch Enable", 2);
    // A negative depth modulates too, so the test is for "not 0" and not for "above 0".
    setInt ("ModMatrix20 Depth", -10);
    EXPECT_TRUE (lamps.isLampOn (19));
    setInt ("ModMatrix20 Touch Enable", 0);
    EXPECT_FALSE (lamps.isLampOn (19));

    // Slot 5 still has a source without depth and slot 20 a depth without source. Neither may
    // count as modulating.
    for (int slot = 0; slot < 20; ++slot)
        EXPECT_FALSE (lamps.isLampOn (slot)) << slot;
}

// The modulation tab reads its sections by name, whatever order and form they are given in:
// the amp envelope from "Oscillator", the slot lamps from "Modulation".
TEST_F (TabsTest, ModulationTabFindsItsSectionsByName)
{
    setNormalised ("AmpEnv Attack", 0.5f);
    setNormalised ("AmpEnv Sustain Level", 0.7f);
    setInt ("ModMatrix2 Source1", 1);
    setInt ("ModMatrix2 Depth", 5);

    const auto oscillator = section (ParameterIds::oscillator);
    const auto filter = section (ParameterIds::filter);
    const auto modulation = section (ParameterIds::modulation);
    // The tabs in the loop are built on this page, so it is declared outside the loop and outlives
    // each of them.
    juce::Component page;

    // A separate set of tables, filled directly from the tree's values, gives the reference curve
    // without going through a tab.
    SharedShapeTables expected;
    const auto amp = envelopeValues ("AmpEnv");
    expected.updateShapeTable (0, amp.data());

    // The third row passes the root with two invalid trees, so the tab must also find its sections
    // inside a parent and cope with the empty arguments.
    struct Given
    {
        const char* what;
        juce::ValueTree a, b, c;
    } orders[] = {
        { "modulation, filter, oscillator", modulation, filter, oscillator },
        { "oscillator, filter, modulation", oscillator, filter, modulation },
        { "root", root, {}, {} },
    };

    for (auto& given : orders)
    {
        SCOPED_TRACE (given.what);
        ModulationTab tab (page, given.a, given.b, given.c);
        const auto& table = *tab.getPlot (0).getTable();
        ASSERT_EQ (table.getSize(), 512);
        // Exact float comparison is right here: both curves come from the same computation on the
        // same eight values.
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (table.getData()[i], expected.getTable (0).getData()[i]) << i;
        EXPECT_TRUE (tab.getSlotLamps().isLampOn (1));
        // Shows that the tab listens to the section it found and did not just read it once. The
        // depth is set back to 5 afterwards because the next round expects the lamp to be lit when
        // its tab is built.
        setInt ("ModMatrix2 Depth", 0);
        EXPECT_FALSE (tab.getSlotLamps().isLampOn (1));
        setInt ("ModMatrix2 Depth", 5);
    }
}

TEST_F (TabsTest, AnEnvelopeChangeRedrawsOnlyItsOwnThumbnail)
{
    auto& tab = tabs.modulation;
    tab.setBounds (TabSet::windowBounds[TabSet::modulationIndex]);
    // SharedResourcePointer gives every holder the same object, so these are the tables the tab
    // draws from. The SharedShapeTables named direct further down is a separate object.
    juce::SharedResourcePointer<SharedShapeTables> shapes;

    // Mark every other table, so a recomputation from the tree would show.
    const float marker[] = { 0.9f, 0.9f, 0.05f, 0, 0, 0.3f, 0.05f, 0.05f };
    for (int n : { 0, 1, 2, 4, 5 })
        shapes->updateShapeTable (n, marker);
    // Copies all 512 samples of each table, since the tables themselves are rewritten in place
    // when an envelope changes.
    std::vector<std::vector<float>> before;
    for (int n = 0; n < 6; ++n)
        before.emplace_back (shapes->getTable (n).getData(), shapes->getTable (n).getData() + 512);

    std::vector<RepaintCounter*> counters;
    for (int n = 0; n < 6; ++n)
    {
        // The plot takes ownership of the counter; the vector only keeps a plain pointer for
        // reading the count.
        counters.push_back (new RepaintCounter());
        tab.getPlot (n).setCachedComponentImage (counters.back());
    }

    // Gives Env4 an outline of its own first, so that the final comparison covers attack, slope
    // and sustain and not only the release.
    setNormalised ("Env4 Attack", 0.2f);
    setNormalised ("Env4 Decay Slope", 0.8f);
    setNormalised ("Env4 Sustain Level", 0.4f);
    // Installing the counters and shaping Env4 may have asked for repaints already, so the count
    // starts from 0 just before the one change under test.
    for (auto* counter : counters)
        counter->repaints = 0;
    setNormalised ("Env4 Release", 0.6f);

    for (int n = 0; n < 6; ++n)
    {
        SCOPED_TRACE (n);
        // One parameter change must cost exactly one repaint of plot 3 and none elsewhere. A
        // second repaint would mean that the change is handled twice.
        EXPECT_EQ (counters[(size_t) n]->repaints, n == 3 ? 1 : 0);
        if (n != 3)
        {
            // A table that was computed again from the tree would lose the marker curve and differ
            // from its copy.
            EXPECT_TRUE (std::equal (before[(size_t) n].begin(), before[(size_t) n].end(),
                                     shapes->getTable (n).getData()));
        }
    }
    EXPECT_EQ (tab.getPlotLabel (3).getText(), "4");

    SharedShapeTables direct;
    const auto env4 = envelopeValues ("Env4");
    // Guards the order used by envelopeValues: index 3 has to be the decay slope, or the reference
    // curve below would be wrong.
    EXPECT_FLOAT_EQ (
        env4[3], getParameterNormalised (sectionHolding ("Env4 Decay Slope"), "Env4 Decay Slope"));
    direct.updateShapeTable (3, env4.data());
    ASSERT_EQ (shapes->getTable (3).getSize(), 512);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (shapes->getTable (3).getData()[i], direct.getTable (3).getData()[i]) << i;

    // Setting null deletes the counters, so the pointers in the vector must not be used after this
    // loop.
    for (int n = 0; n < 6; ++n)
        tab.getPlot (n).setCachedComponentImage (nullptr);
}

TEST_F (TabsTest, ModulationTabShowsTheLfoWaveformsAndRates)
{
    auto& tab = tabs.modulation;
    setInt ("Lfo2 Waveform", 3);
    // Lfo3 is index 2 and Lfo2 index 1; the check on index 0 shows that the first LFO keeps its
    // waveform.
    setNormalised ("Lfo3 Rate", 0.5f);
    EXPECT_EQ (tab.getLfo (1).getWaveform(), 3);
    EXPECT_EQ (tab.getLfo (0).getWaveform(), 0);
    EXPECT_FLOAT_EQ (tab.getLfo (2).getRate(), 0.5f);
}

TEST_F (TabsTest, ADisabledTabDrawsNoCurves)
{
    auto& tab = tabs.modulation;
    setNormalised ("AmpEnv Attack", 0.3f);
    setNormalised ("AmpEnv Sustain Level", 0.6f);

    // Counts the pixels that are not fully transparent inside the six plots. This works because
    // the tab paints no background there, and because the snapshot has scale 1 and starts at the
    // tab's origin, so a plot's bounds can be used as image coordinates.
    const auto curvePixels = [&]
    {
        const auto image = tab.createComponentSnapshot (tab.getLocalBounds());
        int count = 0;
        for (int n = 0; n < 6; ++n)
        {
            const auto bounds = tab.getPlot (n).getBounds();
            for (int y = bounds.getY(); y < bounds.getBottom(); ++y)
                for (int x = bounds.getX(); x < bounds.getRight(); ++x)
                    count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        }
        return count;
    };

    EXPECT_GT (curvePixels(), 0);
    tab.setEnabled (false);
    EXPECT_EQ (curvePixels(), 0);
    tab.setEnabled (true);
}

TEST_F (TabsTest, NoTabWritesIntoThePatch)
{
    // createCopy is deep, so later changes to root do not reach it.
    const auto before = root.createCopy();
    {
        // A second set of tabs is built, follows some changes and is destroyed, all on the same
        // tree. A property written at any of these three stages would remain in root and show in
        // the comparison.
        TabSet more (root);
        setInt ("Filter2 Type", 4);
        setInt ("ModMatrix3 Source2", 2);
        setNormalised ("Env6 Attack", 0.4f);
        setInt ("Tweak Select2", 9);
    }
    // These four parameters start at 0, so this undoes the test's own edits and any difference
    // left over must come from a tab.
    setInt ("Filter2 Type", 0);
    setInt ("ModMatrix3 Source2", 0);
    setNormalised ("Env6 Attack", 0.0f);
    setInt ("Tweak Select2", 0);
    EXPECT_TRUE (root.isEquivalentTo (before));
}

// Each tab shows the tree's values from its construction on, not from the first change only.
TEST_F (TabsTest, ATabBuiltOnAPatchShowsItAtOnce)
{
    setInt ("Filter1 Type", 11);
    setInt ("Fx Slot4 Effect Select", 2);
    setInt ("Tweak Select6", 50);
    setInt ("Env6 Touch Trigger", 20);
    setInt ("ModMatrix1 Source1", 2);
    setInt ("ModMatrix1 Depth", 3);
    setInt ("Osc3 Semitone Offset", 5);

    // Built after the changes, so it receives no notification of them and can be right only if its
    // constructor reads the tree. The fixture's own tabs, which did see the changes, are not
    // consulted.
    TabSet fresh (root);
    EXPECT_EQ (fresh.filters.getTypeReadout (0).getCurrentText(), "HP12");
    EXPECT_EQ (lit (fresh.effects.getSlotLamp (3)), 1);
    EXPECT_EQ (lit (fresh.perform.getTweakLamp (5)), 1);
    // Trigger choice 20 stands for button 4, since (20 - 1) mod 8 is 3, and that is also the
    // lamp's index.
    EXPECT_EQ (lit (fresh.perform.getAnimateLamp (3)), 1);
    EXPECT_TRUE (fresh.modulation.getSlotLamps().isLampOn (0));
    EXPECT_EQ (fresh.oscillators.getSemitones (2).getDisplayText(), "+5 Semi");
}

TEST_F (TabsTest, TabsLieWhereTheWindowPutsThem)
{
    using R = juce::Rectangle<int>;
    // Bounds are relative to the tab and follow from a few steps. Tweak lamps are 14 wide, so the
    // eighth starts at 102 + 7 * 14 = 200. Oscillator rows are 31 high, so the third starts at 2 +
    // 2 * 31 = 64. The wide label "1*3" ends at 197 + 24 = 221, and bar 5 starts 3 later, at 224.
    struct Case
    {
        const char* what;
        juce::Component& component;
        R bounds;
    } cases[] = {
        { "Effects", tabs.effects.getCaption(), { 10, 0, 83, 37 } },
        { "effect 1", tabs.effects.getSlotLamp (0), { 111, 0, 15, 37 } },
        { "effect 5", tabs.effects.getSlotLamp (4), { 171, 0, 15, 37 } },
        { "Arp", tabs.effects.getArpLamp(), { 194, 0, 28, 37 } },
        { "Voc", tabs.effects.getVocoderLamp(), { 222, 0, 28, 37 } },
        { "VT", tabs.effects.getVocalTuneLamp(), { 250, 0, 28, 37 } },

        { "Filter 1", tabs.filters.getCaption (0), { 11, 2, 81, 32 } },
        { "Filter 2", tabs.filters.getCaption (1), { 11, 34, 81, 32 } },
        { "type 1", tabs.filters.getTypeReadout (0), { 108, 7, 52, 22 } },
        { "type 2", tabs.filters.getTypeReadout (1), { 108, 39, 52, 22 } },
        { "frequency 1", tabs.filters.getDial (0, 0), { 160, 7, 28, 22 } },
        { "F 1", tabs.filters.getLetter (0, 0), { 188, 7, 14, 22 } },
        { "resonance 1", tabs.filters.getDial (0, 1), { 202, 7, 28, 22 } },
        { "drive 2", tabs.filters.getDial (1, 2), { 244, 39, 28, 22 } },
        { "D 2", tabs.filters.getLetter (1, 2), { 272, 39, 14, 22 } },

        { "Perform", tabs.perform.getCaption(), { 11, 2, 81, 32 } },
        { "tweak 1", tabs.perform.getTweakLamp (0), { 102, 2, 14, 16 } },
        { "tweak 8", tabs.perform.getTweakLamp (7), { 200, 2, 14, 16 } },
        { "animate 1", tabs.perform.getAnimateLamp (0), { 102, 18, 14, 16 } },
        { "animate 8", tabs.perform.getAnimateLamp (7), { 200, 18, 14, 16 } },
        { "Tweak", tabs.perform.getTweakCaption(), { 228, 2, 52, 16 } },
        { "Animate", tabs.perform.getAnimateCaption(), { 228, 18, 52, 16 } },

        { "Oscillator 1", tabs.oscillators.getCaption (0), { 11, 2, 81, 31 } },
        { "Voice", tabs.oscillators.getCaption (4), { 11, 126, 81, 31 } },
        { "waveform 1", tabs.oscillators.getWaveform (0), { 102, 2, 36, 31 } },
        { "semi 1", tabs.oscillators.getSemitones (0), { 153, 2, 68, 31 } },
        { "detune 1", tabs.oscillators.getDetune (0), { 221, 2, 69, 31 } },
        { "waveform 3", tabs.oscillators.getWaveform (2), { 102, 64, 36, 31 } },
        { "bar 1", tabs.oscillators.getMixerBar (0), { 108, 98, 8, 25 } },
        { "label 1", tabs.oscillators.getMixerLabel (0), { 119, 98, 12, 25 } },
        { "bar 2", tabs.oscillators.getMixerBar (1), { 134, 98, 8, 25 } },
        { "label 2", tabs.oscillators.getMixerLabel (1), { 145, 98, 12, 25 } },
        { "bar 3", tabs.oscillators.getMixerBar (2), { 160, 98, 8, 25 } },
        { "label 3", tabs.oscillators.getMixerLabel (2), { 171, 98, 12, 25 } },
        { "bar 4", tabs.oscillators.getMixerBar (3), { 186, 98, 8, 25 } },
        { "label 1*3", tabs.oscillators.getMixerLabel (3), { 197, 98, 24, 25 } },
        // The worked figures, not "18 after the previous bar", which would sit on "1*3".
        { "bar 5", tabs.oscillators.getMixerBar (4), { 224, 98, 8, 25 } },
        { "label 2*3", tabs.oscillators.getMixerLabel (4), { 235, 98, 24, 25 } },
        { "bar 6", tabs.oscillators.getMixerBar (5), { 262, 98, 8, 25 } },
        { "label N", tabs.oscillators.getMixerLabel (5), { 273, 98, 17, 25 } },
        { "Portamento", tabs.oscillators.getPortamento(), { 108, 126, 80, 31 } },
        { "Unison", tabs.oscillators.getUnison(), { 188, 126, 61, 31 } },
        { "Poly", tabs.oscillators.getPoly(), { 249, 126, 35, 31 } },

        { "Modulation", tabs.modulation.getCaption (0), { 11, 2, 81, 32 } },
        { "Envelopes", tabs.modulation.getCaption (1), { 11, 34, 81, 32 } },
        { "LFOs", tabs.modulation.getCaption (2), { 11, 66, 81, 32 } },
        { "slot lamps", tabs.modulation.getSlotLamps(), { 102, 2, 182, 32 } },
        { "label A", tabs.modulation.getPlotLabel (0), { 104, 35, 10, 14 } },
        { "plot A", tabs.modulation.getPlot (0), { 118, 37, 40, 10 } },
        { "label 4", tabs.modulation.getPlotLabel (3), { 104, 51, 10, 14 } },
        { "plot 4", tabs.modulation.getPlot (3), { 118, 53, 40, 10 } },
        { "plot F", tabs.modulation.getPlot (1), { 180, 37, 40, 10 } },
        { "plot 6", tabs.modulation.getPlot (5), { 243, 53, 40, 10 } },
        { "LFO 1", tabs.modulation.getLfo (0), { 102, 69, 62, 26 } },
        { "LFO 2", tabs.modulation.getLfo (1), { 164, 69, 62, 26 } },
        { "LFO 3", tabs.modulation.getLfo (2), { 226, 69, 62, 26 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.component.getBounds(), c.bounds);
    }

    // The two areas share their left edge and width, and the LFOs begin at 34 + 32 = 66, where the
    // envelopes end.
    EXPECT_EQ (tabs.modulation.getEnvelopeArea(), (R{ 102, 34, 188, 32 }));
    EXPECT_EQ (tabs.modulation.getLfoArea(), (R{ 102, 66, 188, 32 }));
    for (int i = 0; i < TabSet::numTabs; ++i)
        EXPECT_EQ (tabs.tab (i).getBounds(), TabSet::windowBounds[(size_t) i]);
}

TEST_F (TabsTest, AClickOnACaptionNumberOrDialSelectsItsTabAndShowsOnlyItsPage)
{
    // Neighbouring rows name different tabs, so from the second row on each click has to switch
    // tabs. The last row leaves the oscillators tab on, which the check after the loop relies on.
    struct Case
    {
        int tab;
        juce::Component& child;
    } cases[] = {
        { TabSet::filtersIndex, tabs.filters.getDial (1, 0) },
        { TabSet::performIndex, tabs.perform.getAnimateLamp (4) },
        { TabSet::effectsIndex, tabs.effects.getSlotLamp (2) },
        { TabSet::modulationIndex, tabs.modulation.getPlot (4) },
        { TabSet::oscillatorsIndex, tabs.oscillators.getSemitones (1) },
        { TabSet::modulationIndex, tabs.modulation.getLfo (2) },
        { TabSet::effectsIndex, tabs.effects.getCaption() },
        { TabSet::oscillatorsIndex, tabs.oscillators.getMixerBar (5) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.child.getParentComponent()->getName());
        auto& tab = tabs.tab (c.tab);
        // The point at the child's centre must resolve to the tab itself. If the child took the
        // mouse, a click on it would never reach the button.
        ASSERT_EQ (tab.getComponentAt (c.child.getBounds().getCentre()), &tab);

        // triggerClick only posts a message, so the toggle state changes once the queue is pumped.
        tab.triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return tab.getToggleState(); }));
        for (int i = 0; i < TabSet::numTabs; ++i)
        {
            EXPECT_EQ (tabs.tab (i).getToggleState(), i == c.tab);
            EXPECT_EQ (tabs.page (i).isVisible(), i == c.tab);
        }
    }

    // A click on the tab that is on keeps it on.
    tabs.oscillators.triggerClick();
    // Here no change of state can be waited for, so the queue is emptied instead. Otherwise the
    // checks would pass before the click had been handled.
    pumpPending();
    EXPECT_TRUE (tabs.oscillators.getToggleState());
    EXPECT_TRUE (tabs.page (TabSet::oscillatorsIndex).isVisible());
}

TEST_F (TabsTest, DarkTabsLookRight)
{
    tabs.oscillators.setToggleState (true, juce::sendNotification);
    saveSnapshot (tabs.window, "tabs_window_default_patch");
    saveImage (tabs.renderStates(), "tabs_states_default_patch");
    // The saved pictures are named for the default patch, so no parameter may be changed before
    // this point. This one is drawn at three times the size.
    saveImage (tabs.renderTab (TabSet::oscillatorsIndex, 3.0f), "tabs_oscillators_default_x3");

    // Nothing of the patch is heard or on: every summary is dark but the fixed captions.
    EXPECT_EQ (tabs.oscillators.getCaption (0).getColourIndex(), 0);
    EXPECT_EQ (tabs.filters.getCaption (0).getColourIndex(), 0);
}
} // namespace tarvell::test
