/*
 * Turns the page's controls into rows of closures, one that reads a control as a normalised value
 * and one that changes it, so that a test can loop over them without knowing the control types.
 * Small builders make the rows and rest on one another: filterKnobRow on knobRow, chooserRow on
 * intRow. allBindings calls them for both filters, the routing and link buttons, and the envelope.
 * The closures receive the page as an argument, so the table can be built before or after the
 * page, as long as both use the same trees.
 */
#pragma once

// The filters page's bindings as a table, for the unit tests and for the page on the simulated
// synthesizer: per parameter, how its control shows it and how the user changes it.

#include "pages/filters/FiltersPage.h"

#include "model/ParameterIds.h"
#include "model/ProjectTree.h"

#include "MessagePump.h"
#include "WriteRecorder.h"

#include <functional>
#include <vector>

namespace filters_test
{
namespace ids = ParameterIds;

using tarvell::test::WriteRecorder;

/** A click as the user makes it: posted by the button and delivered by the message loop. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    // Without this the click would still be waiting in the queue when the caller reads the result.
    tarvell::test::pumpPending();
}

// How a row's control is driven and read, in the parameter's normalised value.
using Shown = std::function<double (FiltersPage&)>;
using UserSets = std::function<void (FiltersPage&, double normalised, int value)>;

// One row of the table. A caller passes `user` the same value in both forms, because a row uses
// only one of them: knobs, bars and shape fields take the normalised form, integer controls the
// other.
struct Binding
{
    // Points at the identifier given to the row builder instead of copying it, so that object must
    // outlive the table; a temporary would leave the pointer dangling.
    const juce::Identifier* id;
    const char* control;
    Shown shown;
    UserSets user;
};

inline ParameterTriple tripleOf (const juce::ValueTree& section, const juce::Identifier& id)
{
    return readParameterTriple (section[id]);
}

inline double normalisedOf (const ParameterTriple& t, int value)
{
    // The result is not clamped, so a reading outside the parameter's range is not mistaken for
    // one of its end values.
    return (value - t.min) / t.range;
}

inline Binding knobRow (const juce::Identifier& id, const char* name,
                        std::function<juce::Slider&(FiltersPage&)> knob)
{
    // The slider's own value is taken as the normalised value, with no conversion. The synchronous
    // notification runs the slider's listeners before setValue returns; JUCE sends none if the
    // value stays the same.
    return { &id, name, [knob] (FiltersPage& p) { return knob (p).getValue(); },
             [knob] (FiltersPage& p, double n, int)
             { knob (p).setValue (n, juce::sendNotificationSync); } };
}

inline Binding filterKnobRow (const juce::Identifier& id, int filter, FilterControls::Knob knob,
                              const char* name)
{
    // The explicit return type is needed: without it the lambda would return the slider by value,
    // and a slider cannot be copied.
    return knobRow (id, name,
                    [filter, knob] (FiltersPage& p) -> juce::Slider&
                    { return p.getFilter (filter).getKnob (knob); });
}

/** An integer control, read and driven by its integer; `value` converts for the table. */
inline Binding intRow (const juce::Identifier& id, const char* name,
                       std::function<int (FiltersPage&)> shown,
                       std::function<void (FiltersPage&, int)> user, juce::ValueTree section)
{
    // The closure holds its own ValueTree handle to the same shared data and reads the triple on
    // each call, so it uses the section's current minimum and range.
    return { &id, name,
             [shown, section, id] (FiltersPage& p)
             { return normalisedOf (tripleOf (section, id), shown (p)); },
             [user] (FiltersPage& p, double, int value) { user (p, value); } };
}

inline Binding chooserRow (const juce::Identifier& id, const char* name,
                           std::function<MultiTextControl&(FiltersPage&)> chooser,
                           juce::ValueTree section)
{
    // Menu results count from 1, because JUCE reports 0 for a menu closed without a choice. Index
    // 0 is therefore sent as 1.
    return intRow (
        id, name, [chooser] (FiltersPage& p) { return chooser (p).getIndex(); },
        [chooser] (FiltersPage& p, int v) { chooser (p).handleMenuResult (v + 1); }, section);
}

inline Binding barRow (const juce::Identifier& id, EnvelopeControls::Bar bar, const char* name)
{
    // These three bars run from -1 to 1, the others from 0 to 1. A normalised 0.75 is set as 2 *
    // 0.75 - 1 = 0.5 and read back as (0.5 + 1) * 0.5 = 0.75.
    const auto bipolar = bar == EnvelopeControls::attackTrackBar
                         || bar == EnvelopeControls::decayTrackBar
                         || bar == EnvelopeControls::sustainRateBar;
    return { &id, name,
             [bar, bipolar] (FiltersPage& p)
             {
                 const double v = p.getEnvelope().getBar (bar).getValue();
                 return bipolar ? (v + 1.0) * 0.5 : v;
             },
             [bar, bipolar] (FiltersPage& p, double n, int) {
                 p.getEnvelope().getBar (bar).setValue ((float) (bipolar ? 2.0 * n - 1.0 : n),
                                                        true);
             } };
}

inline Binding shapeRow (const juce::Identifier& id, float EnvelopeShape::*field, const char* name)
{
    return { &id, name,
             [field] (FiltersPage& p)
             { return (double) (p.getEnvelope().getGraphic().getShape().*field); },
             [field] (FiltersPage& p, double n, int)
             {
                 // What the graphic reports after a drag that moved one handle along one axis.
                 auto shape = p.getEnvelope().getGraphic().getShape();
                 shape.*field = (float) n;
                 // The edit is made on a copy and goes out through the callback; the graphic is
                 // not touched here. `shown` gives the new value only once the change has come
                 // back to the graphic.
                 p.getEnvelope().onShapeChange (shape);
             } };
}

// The integer rows keep the tree they are given and take their minimum and range from it, so
// `filter` and `global` should be the trees the page was built on.
inline std::vector<Binding> allBindings (juce::ValueTree filter, juce::ValueTree global)
{
    using F = FilterControls;
    using E = EnvelopeControls;
    std::vector<Binding> rows;
    // One line per filter. The column order is tied to the indices used below: 0 to 5 are knobs, 6
    // is the drive type and 7 the filter type, so a change of order must be made in both lines and
    // in the loop.
    const juce::Identifier* filterIds[2][8] = {
        { &ids::filter1Track, &ids::filtEnvFilter1Freq, &ids::filter1Frequency,
          &ids::filter1Resonance, &ids::filter1QNormalise, &ids::filter1Drive,
          &ids::filter1DriveType, &ids::filter1Type },
        { &ids::filter2Track, &ids::filtEnvFilter2Freq, &ids::filter2Frequency,
          &ids::filter2Resonance, &ids::filter2QNormalise, &ids::filter2Drive,
          &ids::filter2DriveType, &ids::filter2Type },
    };
    for (int f = 0; f < 2; ++f)
    {
        const auto* i = filterIds[f];
        // Dereferencing passes on the identifier itself, so the row stores the address of the
        // ParameterIds object and not one inside this local array.
        rows.push_back (filterKnobRow (*i[0], f, F::trackKnob, "Keytrack knob"));
        rows.push_back (filterKnobRow (*i[1], f, F::envAmountKnob, "envelope amount knob"));
        rows.push_back (filterKnobRow (*i[2], f, F::frequencyKnob, "frequency knob"));
        rows.push_back (filterKnobRow (*i[3], f, F::resonanceKnob, "resonance knob"));
        rows.push_back (filterKnobRow (*i[4], f, F::qNormaliseKnob, "Q Normalise knob"));
        rows.push_back (filterKnobRow (*i[5], f, F::driveKnob, "drive amount knob"));
        rows.push_back (chooserRow (
            *i[6], "drive type choice",
            [f] (FiltersPage& p) -> MultiTextControl&
            { return p.getFilter (f).getDriveTypeChoice(); },
            filter));
        // Only the name strip is driven, so the shape strip agrees afterwards only if the page has
        // updated it. Name 3 with shape 2, for example, reads as -1000, which matches no type.
        rows.push_back (intRow (
            *i[7], "filter-type strips",
            [f] (FiltersPage& p)
            {
                // Both strips show the type; a strip that lags shows as a mismatch.
                auto& g = p.getFilter (f);
                return g.getShapeStrip().getIndex() == g.getNameStrip().getIndex()
                           ? g.getShapeStrip().getIndex()
                           : -1000;
            },
            [f] (FiltersPage& p, int v)
            { p.getFilter (f).getNameStrip().handleMenuResult (v + 1); },
            filter));
    }

    rows.push_back (knobRow (ids::filterBalance, "balance knob",
                             [] (FiltersPage& p) -> juce::Slider&
                             { return p.getRoutingControls().getBalanceKnob(); }));
    // The routing value is itself the button number, with no offset of 1 as for menu results.
    rows.push_back (intRow (
        ids::filterRouting, "routing buttons",
        [] (FiltersPage& p) { return p.getRoutingButtons().getRouting(); },
        [] (FiltersPage& p, int v) { click (p.getRoutingButtons().getButton (v)); }, filter));
    // The reference to `filter` is used only while this function runs; intRow takes its own copy,
    // so no returned row refers to a local. As `button` is a plain function pointer, the lambdas
    // passed for it must not capture anything.
    const auto linkRow = [&filter] (const juce::Identifier& id, const char* name,
                                    juce::Button& (*button) (FiltersPage&) )
    {
        return intRow (
            id, name, [button] (FiltersPage& p) { return button (p).getToggleState() ? 1 : 0; },
            [button] (FiltersPage& p, int v)
            {
                // A click flips the button, so it is sent only when the state differs. Asking for
                // 1 while the button is already on would otherwise turn it off.
                if (button (p).getToggleState() != (v != 0))
                    click (button (p));
            },
            filter);
    };
    rows.push_back (linkRow (ids::filterFreqLink, "frequency link button",
                             [] (FiltersPage& p) -> juce::Button&
                             { return p.getLinkButtons().getFrequencyLinkButton(); }));
    rows.push_back (linkRow (ids::filterResLink, "resonance link button",
                             [] (FiltersPage& p) -> juce::Button&
                             { return p.getLinkButtons().getResonanceLinkButton(); }));

    // These four are the fields that the graphic's handles drag; the two curves and the tilt get
    // no row of this kind.
    rows.push_back (shapeRow (ids::filtEnvAttack, &EnvelopeShape::attack, "graphic attack"));
    rows.push_back (shapeRow (ids::filtEnvDecay, &EnvelopeShape::decay, "graphic decay"));
    rows.push_back (
        shapeRow (ids::filtEnvSustainLevel, &EnvelopeShape::sustainLevel, "graphic sustain"));
    rows.push_back (shapeRow (ids::filtEnvRelease, &EnvelopeShape::release, "graphic release"));
    rows.push_back (barRow (ids::filtEnvAttackSlope, E::attackSlopeBar, "attack slope bar"));
    rows.push_back (barRow (ids::filtEnvDecaySlope, E::decaySlopeBar, "decay slope bar"));
    rows.push_back (barRow (ids::filtEnvAttackTrack, E::attackTrackBar, "attack track bar"));
    rows.push_back (barRow (ids::filtEnvDecayTrack, E::decayTrackBar, "decay track bar"));
    rows.push_back (barRow (ids::filtEnvSustainRate, E::sustainRateBar, "sustain rate bar"));
    rows.push_back (barRow (ids::filtEnvSustainTime, E::sustainTimeBar, "sustain time bar"));
    // Makes the getter for one knob. `k` is captured by value because the getter outlives this
    // call.
    const auto envKnob = [] (E::Knob k)
    {
        return [k] (FiltersPage& p) -> juce::Slider& { return p.getEnvelope().getKnob (k); };
    };
    rows.push_back (knobRow (ids::filtEnvVelocity, "velocity knob", envKnob (E::velocityKnob)));
    rows.push_back (knobRow (ids::filtEnvADRepeats, "repeat knob", envKnob (E::repeatKnob)));
    rows.push_back (
        knobRow (ids::filtEnvLevelTrack, "level track knob", envKnob (E::levelTrackKnob)));
    rows.push_back (chooserRow (
        ids::filtEnvMonoMultiTrigger, "trigger chooser",
        [] (FiltersPage& p) -> MultiTextControl& { return p.getEnvelope().getTriggerChooser(); },
        filter));
    rows.push_back (chooserRow (
        ids::filtEnvTouchTrigger, "touch trigger chooser",
        [] (FiltersPage& p) -> MultiTextControl&
        { return p.getEnvelope().getTouchTriggerChooser(); },
        filter));
    // The one row that takes its minimum and range from the global section. The control is read by
    // its value but driven by a menu result one higher, so value 0 is sent as 1.
    rows.push_back (intRow (
        ids::envLevelTrackScaling, "track note",
        [] (FiltersPage& p) { return p.getEnvelope().getTrackNote().getValue(); },
        [] (FiltersPage& p, int v) { p.getEnvelope().getTrackNote().handleMenuResult (v + 1); },
        global));
    return rows;
}
} // namespace filters_test
