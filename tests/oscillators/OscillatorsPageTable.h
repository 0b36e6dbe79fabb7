/*
 * Builds a table in which each row ties a parameter's name and tree section to two functions, one
 * that reads the page's control and one that makes a gesture on it. A test walks pageRows() and
 * compares a row's shown(page) with treeValue(root, row), before or after calling change(page).
 * The helpers stepped, knob, bar and shape each make rows for one way of operating a control and
 * convert its value to what the tree holds. The functions receive the page as an argument, so the
 * rows can be built before any page exists and used with several.
 */
#pragma once

// Every parameter of the oscillators page with the control that shows it: what the control
// shows (in the tree's terms) and a user's gesture on it. The unit tables and the page on the
// simulated synthesizer both walk it.

#include "WidgetTestSupport.h"
#include "controls/ControlBinder.h"
#include "model/ParameterIds.h"
#include "model/ProjectTree.h"
#include "pages/oscillators/OscillatorsPage.h"

#include <functional>
#include <vector>

namespace oscillators_test
{
// Selects the tree reader in treeValue, so it has to agree with what the row's shown function
// returns.
enum class Kind
{
    integer,
    normalised
};

struct Row
{
    // Also the property's identifier in the tree, so it has to match the parameter's name to the
    // letter, spaces and signs included.
    juce::String name;
    // Held as a pointer, so copies of a row refer to the same identifier, which must outlive them.
    const juce::Identifier* section; // ParameterIds::oscillator or ParameterIds::global
    Kind kind;
    // A label for messages, not a key: the mixer's rows all carry the same one.
    juce::String control;
    /** What the control shows, as the tree holds it: the integer, or the normalised value. */
    std::function<double (OscillatorsPage&)> shown;
    /** A user's gesture that changes the control by one step or a good turn. */
    std::function<void (OscillatorsPage&)> change;
};

/** What the tree holds for a row. */
inline double treeValue (const juce::ValueTree& root, const Row& row)
{
    // The section is looked up among the direct children of root, so root has to be the tree that
    // holds the sections and not a section itself.
    const auto section = root.getChildWithName (*row.section);
    const juce::Identifier id (row.name);
    // Both kinds become double, so one comparison with a small tolerance serves every row.
    return row.kind == Kind::integer ? (double) getParameterInt (section, id)
                                     : (double) getParameterNormalised (section, id);
}

/** What a stepping control (chooser, number, film strip) shows and the range it steps in. */
inline int steppedValue (const MultiTextControl& c)
{
    return c.getIndex();
}
// The overload is picked by the type that a row's getter returns, which lets stepped() treat the
// three kinds of control alike.
inline int steppedValue (const NumericTextControl& c)
{
    return c.getValue();
}
inline int steppedValue (const SpriteControl& c)
{
    return c.getIndex();
}
inline juce::Range<int> steppedRange (const MultiTextControl& c)
{
    // The end is the last valid index, unlike the usual reading of a juce::Range, whose end lies
    // just outside. Five texts give 0 to 4. The overloads for numbers and film strips follow the
    // same rule, and stepped() counts on it.
    return { 0, c.getNumTexts() - 1 };
}
inline juce::Range<int> steppedRange (const NumericTextControl& c)
{
    return { c.getMinimum(), c.getMaximum() };
}
inline juce::Range<int> steppedRange (const SpriteControl& c)
{
    return { 0, c.getNumStates() - 1 };
}

/** An integer control, changed by a wheel notch towards the middle of its range so that the
    gesture always changes something. */
template <class Get>
Row stepped (juce::String name, const char* control, Get get,
             const juce::Identifier* section = &ParameterIds::oscillator)
{
    return { name,
             section,
             Kind::integer,
             control,
             [get] (OscillatorsPage& p) { return (double) steppedValue (get (p)); },
             [get] (OscillatorsPage& p)
             {
                 // The getters passed in spell out a reference as their return type. Without it a
                 // lambda would return by value and try to copy the component.
                 auto& c = get (p);
                 const auto range = steppedRange (c);
                 // The added 1 matters for a control with two values. With 0 to 1 the middle is (0
                 // + 1 + 1) / 2 = 1, so 0 steps up and 1 steps down. Without it the middle would
                 // be 0, and a control at 0 would be turned down against its end. With 0 to 4 the
                 // middle is 2.
                 const auto up = steppedValue (c) < (range.getStart() + range.getEnd() + 1) / 2;
                 tarvell::test::turnWheel (c, up ? 1.0f : -1.0f);
             } };
}

// For knobs whose own value is already the normalised one, so it is compared with the tree
// unconverted. The section is fixed to the oscillator one.
template <class Get>
Row knob (juce::String name, const char* control, Get get)
{
    return { name,
             &ParameterIds::oscillator,
             Kind::normalised,
             control,
             [get] (OscillatorsPage& p) { return get (p).getValue(); },
             [get] (OscillatorsPage& p)
             {
                 auto& k = get (p);
                 // Jumps to the other half, so the value moves by at least 0.3: 0.5 goes to 0.2,
                 // and 0.49 goes to 0.8. The synchronous notification has listeners run before the
                 // gesture returns.
                 k.setValue (k.getValue() < 0.5 ? 0.8 : 0.2, juce::sendNotificationSync);
             } };
}

template <class Get>
Row bar (juce::String name, const char* control, Get get)
{
    return { name,
             &ParameterIds::oscillator,
             Kind::normalised,
             control,
             [get] (OscillatorsPage& p)
             {
                 auto& b = get (p);
                 // A bipolar bar runs from -1 to 1 while the tree holds 0 to 1, so -0.5 is
                 // compared as 0.25 and the centre as 0.5. Whether a bar is bipolar is asked of
                 // the control itself, so the table need not say.
                 return b.isBipolar() ? (b.getValue() + 1.0) * 0.5 : (double) b.getValue();
             },
             [get] (OscillatorsPage& p)
             {
                 auto& b = get (p);
                 const auto low = b.isBipolar() ? -1.0f : 0.0f;
                 // The threshold is the middle of the bar's range: 0.5 for a plain bar and 0 for a
                 // bipolar one. Below it the bar goes to 0.8, otherwise to 0.1 above its lower
                 // end, which is 0.1 or -0.9. The value therefore changes wherever it stood.
                 b.setValue (b.getValue() < (low + 1.0f) * 0.5f ? 0.8f : low + 0.1f, true);
             } };
}

/** A field of the envelope graphic, dragged by its handle: attack and release sideways, the
    decay handle sideways for the decay and up or down for the sustain level. */
inline Row shape (const char* name, int field)
{
    // Shared by both functions of the row, so the field that is read back is also the one that
    // decides the direction of the drag.
    const auto value = [field] (const EnvelopeShape& s)
    {
        switch (field)
        {
            case 0:
                return s.attack;
            case 2:
                return s.decay;
            case 4:
                return s.sustainLevel;
            // Reached with field 6 in this table. Another number would also read the release, so a
            // new field needs its own case.
            default:
                return s.release;
        }
    };
    return { name,
             &ParameterIds::oscillator,
             Kind::normalised,
             "envelope graphic",
             [value] (OscillatorsPage& p)
             { return (double) value (p.getAmpEnvelope().getGraphic().getShape()); },
             [value, field] (OscillatorsPage& p)
             {
                 auto& graphic = p.getAmpEnvelope().getGraphic();
                 // The sustain level has no handle of its own and is moved by the decay's, number
                 // 2. For the other fields used here the field number is the handle number.
                 const auto handle = field == 4 ? 2 : field;
                 const auto from = graphic.getHandleBounds (handle).getCentre();
                 // Drags towards the roomier half, so a value at either end still has somewhere to
                 // go. For the sustain level the sign is turned round below because y grows
                 // downwards on screen.
                 const auto towards = value (graphic.getShape()) < 0.5f ? 1.0f : -1.0f;
                 // Sustain level grows upwards.
                 const auto to = field == 4 ? from.translated (0.0f, -20.0f * towards)
                                            : from.translated (12.0f * towards, 0.0f);
                 // The press has to land on the handle's centre to take hold of it. The first
                 // point stays the place of the press throughout, and the second is where the
                 // mouse is now.
                 graphic.mouseDown (tarvell::test::mouseEvent (graphic, from, from));
                 graphic.mouseDrag (tarvell::test::mouseEvent (graphic, from, to));
                 graphic.mouseUp (tarvell::test::mouseEvent (graphic, from, to));
             } };
}

/** Every parameter of the page, in the order the page binds them. */
inline std::vector<Row> pageRows()
{
    std::vector<Row> rows;
    using P = OscillatorsPage;
    using Osc = OscillatorControls;

    // Ten rows for each oscillator, with the index counted from 0 and the name from 1: i = 0 gives
    // "Osc1 Density" and the page's oscillator 0.
    for (int i = 0; i < 3; ++i)
    {
        // Captures i by value, since the rows call this long after the loop has ended. The lambdas
        // built on it copy it for the same reason.
        const auto osc = [i] (P& p) -> Osc& { return p.getOscillator (i); };
        const auto n = "Osc" + juce::String (i + 1) + " ";
        const auto knobOf = [osc] (Osc::Knob k)
        {
            return [osc, k] (P& p) -> SimpleKnob& { return osc (p).getKnob (k); };
        };
        const auto name = [n] (const char* s) { return n + s; };
        // Refers to the local vector and is used only inside the loop. It must not be stored in a
        // row.
        auto add = [&rows] (Row row) { rows.push_back (std::move (row)); };

        add (stepped (name ("Waveform/WT/Audio"), "waveform selector",
                      [osc] (P& p) -> SpriteControl& { return osc (p).getWaveformSelector(); }));
        add (knob (name ("Pulsewidth/WTindex"), "knob 0", knobOf (Osc::pulseWidthKnob)));
        add (knob (name ("Wavetable Interpolate"), "knob 1",
                   knobOf (Osc::wavetableInterpolationKnob)));
        // Sync depth is knob 3 and comes before band width, knob 2. The rows are not in knob
        // order, so the knob has to be named and cannot be counted.
        add (knob (name ("Sync Depth"), "knob 3", knobOf (Osc::virtualSyncKnob)));
        add (knob (name ("BandWidth"), "knob 2", knobOf (Osc::hardKnob)));
        add (knob (name ("Cents Offset"), "knob 4", knobOf (Osc::centsKnob)));
        add (knob (name ("Density Detune"), "knob 5", knobOf (Osc::densityDetuneKnob)));
        add (knob (name ("Density"), "knob 6", knobOf (Osc::densityKnob)));
        add (stepped (name ("Bendwheel>Pitch"), "pitch wheel",
                      [osc] (P& p) -> NumericTextControl&
                      { return osc (p).getPitchWheelControl(); }));
        add (stepped (name ("Semitone Offset"), "semitone",
                      [osc] (P& p) -> NumericTextControl&
                      { return osc (p).getSemitoneControl(); }));
    }

    const auto env = [] (P& p) -> EnvelopeControls& { return p.getAmpEnvelope(); };
    const auto envBar = [env] (EnvelopeControls::Bar b)
    {
        return [env, b] (P& p) -> BarGraphControl& { return env (p).getBar (b); };
    };
    const auto envKnob = [env] (EnvelopeControls::Knob k)
    {
        return [env, k] (P& p) -> SimpleKnob& { return env (p).getKnob (k); };
    };
    // The second argument is the field number that shape() understands. Only even numbers occur,
    // and they double as handle numbers except for 4.
    rows.push_back (shape ("AmpEnv Attack", 0));
    rows.push_back (shape ("AmpEnv Decay", 2));
    rows.push_back (shape ("AmpEnv Sustain Level", 4));
    rows.push_back (shape ("AmpEnv Release", 6));
    rows.push_back (
        bar ("AmpEnv Attack Slope", "attack slope bar", envBar (EnvelopeControls::attackSlopeBar)));
    rows.push_back (
        bar ("AmpEnv Decay Slope", "decay slope bar", envBar (EnvelopeControls::decaySlopeBar)));
    rows.push_back (
        bar ("AmpEnv Sustain Rate", "sustain rate bar", envBar (EnvelopeControls::sustainRateBar)));
    rows.push_back (
        bar ("AmpEnv Attack Track", "attack track bar", envBar (EnvelopeControls::attackTrackBar)));
    rows.push_back (
        bar ("AmpEnv Decay Track", "decay track bar", envBar (EnvelopeControls::decayTrackBar)));
    rows.push_back (
        bar ("AmpEnv Sustain Time", "sustain time bar", envBar (EnvelopeControls::sustainTimeBar)));
    rows.push_back (
        knob ("AmpEnv Velocity", "velocity knob", envKnob (EnvelopeControls::velocityKnob)));
    rows.push_back (
        knob ("AmpEnv A/D Repeats", "repeat knob", envKnob (EnvelopeControls::repeatKnob)));
    rows.push_back (knob ("AmpEnv Level Track", "level track knob",
                          envKnob (EnvelopeControls::levelTrackKnob)));
    rows.push_back (stepped ("AmpEnv MonoMulti Trigger", "trigger chooser",
                             [env] (P& p) -> MultiTextControl&
                             { return env (p).getTriggerChooser(); }));
    rows.push_back (stepped ("AmpEnv Touch Trigger", "touch trigger chooser",
                             [env] (P& p) -> MultiTextControl&
                             { return env (p).getTouchTriggerChooser(); }));
    // The one row outside the oscillator section. With the default section, treeValue would look
    // for this parameter in the wrong place.
    rows.push_back (stepped (
        "Env Level Track Scaling", "track note",
        [env] (P& p) -> NumericTextControl& { return env (p).getTrackNote(); },
        &ParameterIds::global));

    rows.push_back (knob ("Osc123 Drift", "drift knob",
                          [] (P& p) -> SimpleKnob&
                          { return p.getCommonControls().getDriftKnob(); }));
    rows.push_back (stepped ("Osc123 Start Phase", "phase",
                             [] (P& p) -> NumericTextControl&
                             { return p.getCommonControls().getStartPhaseControl(); }));
    rows.push_back (stepped ("Osc123 Fixed Note", "fixed note",
                             [] (P& p) -> NumericTextControl&
                             { return p.getCommonControls().getFixedNoteControl(); }));
    rows.push_back (knob ("Osc123 Vibrato Rate", "vibrato rate knob",
                          [] (P& p) -> SimpleKnob&
                          { return p.getCommonControls().getVibratoRateKnob(); }));
    rows.push_back (knob ("Osc123 Vibrato Depth", "vibrato depth knob",
                          [] (P& p) -> SimpleKnob&
                          { return p.getCommonControls().getVibratoDepthKnob(); }));
    rows.push_back (stepped ("Noise Type", "noise type chooser",
                             [] (P& p) -> MultiTextControl&
                             { return p.getNoiseControls().getTypeChooser(); }));

    // In channel order, as the loop uses c for both the name and the bar: entry 3, the first ring
    // modulator, goes with bar 3. A new channel needs a name here, or the loop would read past the
    // end.
    const char* const mixNames[] = { "Osc1 Mix Level",          "Osc2 Mix Level",
                                     "Osc3 Mix Level",          "Osc13 Ringmod Mix Level",
                                     "Osc23 Ringmod Mix Level", "Noise Mix Level" };
    for (int c = 0; c < MixerControls::numChannels; ++c)
        rows.push_back (bar (mixNames[c], "mixer bar",
                             [c] (P& p) -> BarGraphControl&
                             { return p.getMixerControls().getBar (c); }));
    rows.push_back (knob ("Pre-FX Level", "effects level knob",
                          [] (P& p) -> SimpleKnob&
                          { return p.getLevelControls().getPreFxKnob(); }));
    rows.push_back (knob ("Post-FX Level", "output level knob",
                          [] (P& p) -> SimpleKnob&
                          { return p.getLevelControls().getPostFxKnob(); }));

    rows.push_back (stepped ("Unison Count", "voices chooser",
                             [] (P& p) -> MultiTextControl&
                             { return p.getUnisonControls().getVoicesChooser(); }));
    rows.push_back (knob ("Unison Detune", "unison detune knob",
                          [] (P& p) -> SimpleKnob&
                          { return p.getUnisonControls().getDetuneKnob(); }));
    rows.push_back (knob ("Portamento Rate", "portamento time knob",
                          [] (P& p) -> SimpleKnob&
                          { return p.getPortamentoControls().getTimeKnob(); }));
    rows.push_back (stepped ("Pre-Glide", "pre glide",
                             [] (P& p) -> NumericTextControl&
                             { return p.getPortamentoControls().getPreGlideControl(); }));
    rows.push_back (stepped ("Portamento expo/linear", "portamento mode chooser",
                             [] (P& p) -> MultiTextControl&
                             { return p.getPortamentoControls().getModeChooser(); }));
    rows.push_back (stepped ("Polyphony Mode", "polyphony chooser",
                             [] (P& p) -> MultiTextControl&
                             { return p.getPolyphonyControls().getModeChooser(); }));
    // Thirty rows for the oscillators, sixteen for the envelope and twenty for the remaining
    // groups make 66 with six mixer channels.
    return rows;
}
} // namespace oscillators_test
