#pragma once

#include "model/ProjectTree.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

class BarGraphControl;
class MultiTextControl;
class NumericTextControl;
class SharedSpriteControl;
class SpriteControl;

/*  How a page, tab or panel ties its controls to the patch tree.

    The owner keeps one ControlBinder, declared after every control and group it binds (members
    go in reverse order, so the binder stops listening before any control goes), made from the
    tree the owner listens to: a section, or the root. Each binding is one line in the owner's
    constructor:

        bind.knob (cutoffKnob, ParameterIds::filter1Frequency);
        bind.onOff (latchButton, ParameterIds::arpeggiatorLatch);
        bind.bar (panBar, ParameterIds::panPosition);   // bipolar when the bar is

    A bipolar bar writes the integer it shows (centre 0, ends minimum and maximum), so bar and
    synthesizer agree; Bipolar::continuous writes (v + 1) * 0.5 as it stands. A control whose
    range the owner fixes takes it from the definition: parameterRange (id).

    A binding writes every user change into the section that holds the parameter and shows
    every change of the parameter on the control, always without notification, so a refresh
    never writes back. The control shows the tree's value from the moment it is bound: nothing
    is left to a first change that may never come (a dump that equals what the tree holds
    notifies nobody).

    A group that binds nothing itself (it reports through its own std::function members and
    is refreshed through silent setters) is bound one control at a time; the binder assigns
    the group's callback and calls the setter:

        bind.delegated (lfo.onRateChange, ids::lfo1Rate, [this] (float x) { lfo.setRate (x); });
        bind.delegated (env.onAttackTrackChange, ids::ampEnvAttackTrack,
                        [this] (float x) { env.setAttackTrack (x); },
                        ControlBinder::Scale::bipolar);

    A callback carrying an int writes the integer, a bool writes 1 or 0, a float writes the
    normalised value (Scale::bipolar: the group forwards (v + 1) * 0.5 of a bipolar bar). Any
    widget with such a callback member and a silent setter (the cell matrices' onSelect, the
    rotated toggle's onToggle) binds the same way.

    A control whose one callback carries several parameters (the envelope graphic's shape)
    writes them itself through writeInt / writeNormalised, and gives each parameter its own
    entry, which the binder runs like any other refresh:

        bind.show (ids::ampEnvAttack, [this]
                   { env.setShapeValue (bind.readNormalised (ids::ampEnvAttack), 0); });

    An owner that must do more when a property changes adds a reaction, which runs after the
    property's refresh (or alone when nothing is bound to it), and an owner that handles
    properties it has no binding for adds a fallback:

        bind.also (ids::lfo1Waveform, [this] { waveformPlot.repaint(); });
        bind.otherwise ([this] (juce::ValueTree& tree, const juce::Identifier& property)
                        { updateTweakTargets (tree, property); });

    What an owner draws from a parameter that no single control shows (a lamp, a frame, a
    read-out of several parameters) is bound as a display, shown at once and after every change:

        bind.show (ids::touch1, [this] { animate.setTouched (0, isTouched (0)); });

    Reactions and the fallback run on changes only; refreshAll() runs every entry (not the
    reactions) as a change of each property would.
*/

/** Per parameter, what to do when it changes: show it on its control. */
using PropertyCallbackMap = std::map<juce::Identifier, std::function<void()>>;

/** An integer parameter's range as its definition gives it (minimum and maximum); {0, 0} for a
    name without a definition. Controls whose range a page would otherwise fix use it. */
struct ParameterRange
{
    int minimum = 0;
    int maximum = 0;
};
ParameterRange parameterRange (const juce::Identifier& id);

/** The normalised value a bipolar bar at v (-1 to 1) writes to an integer parameter of the
    given triple: the integer it shows, with the centre on 0 (or, for a range that does not
    hold 0, on its middle) and the ends on the minimum and the maximum. Without a range, the
    plain (v + 1) * 0.5. */
float bipolarBarToNormalised (float v, const ParameterTriple& triple);

/** The first of `tree` and its descendants (depth-first, in child order) that holds the
    property; `tree` itself when none does. */
juce::ValueTree findSectionHolding (const juce::ValueTree& tree, const juce::Identifier& id);

class ControlBinder : private juce::ValueTree::Listener
{
public:
    /** How a bipolar bar's value is written. */
    enum class Bipolar
    {
        integerSteps, // the integer the bar shows; for the synthesizer's integer parameters
        continuous    // (v + 1) * 0.5 as it stands
    };

    /** How a float that a group forwards is written. */
    enum class Scale
    {
        normalised, // as it stands
        bipolar     // (v + 1) * 0.5 of a bipolar bar, written as the integer the bar shows
    };

    /** Starts listening to `tree` (a section or the root; the binder keeps a reference). */
    explicit ControlBinder (juce::ValueTree tree);
    ~ControlBinder() override;

    /** Whether any binder alive now shows `id` of `root` (a binder on `root` or on one of its
        sections, with an entry for the property): how the editor proves that every parameter of
        a patch has a control. Message thread only. */
    static bool anyShows (const juce::ValueTree& root, const juce::Identifier& id);

    /** A button whose click toggles it: writes the integer 1 or 0; on while the integer is not
        0. */
    void onOff (juce::Button& button, const juce::Identifier& id);
    /** A pattern step button: writes the normalised 1.0 or 0.0; on while it is above 0. */
    void step (juce::Button& button, const juce::Identifier& id);
    /** A knob over 0 to 1: writes and shows the normalised value. */
    void knob (juce::Slider& knob, const juce::Identifier& id);
    /** A text chooser: writes and shows the integer as the chosen index. */
    void chooser (MultiTextControl& control, const juce::Identifier& id);
    /** A numeric control: writes and shows the integer. */
    void number (NumericTextControl& control, const juce::Identifier& id);
    /** A film-strip chooser: writes and shows the integer as the frame index. */
    void filmStrip (SpriteControl& control, const juce::Identifier& id);
    void filmStrip (SharedSpriteControl& control, const juce::Identifier& id);
    /** A bar: unipolar writes and shows the normalised value; bipolar shows
        2 * normalised - 1 and writes as `bipolar` says. */
    void bar (BarGraphControl& bar, const juce::Identifier& id,
              Bipolar bipolar = Bipolar::integerSteps);

    /** A group's control: assigns `groupCallback` to write the parameter and refreshes through
        `setter` (which must not call the callback). */
    void delegated (std::function<void (int)>& groupCallback, const juce::Identifier& id,
                    std::function<void (int)> setter);
    void delegated (std::function<void (bool)>& groupCallback, const juce::Identifier& id,
                    std::function<void (bool)> setter);
    void delegated (std::function<void (float)>& groupCallback, const juce::Identifier& id,
                    std::function<void (float)> setter, Scale scale = Scale::normalised);

    /** A refresh of the owner's own: run now, on every change of the property and by
        refreshAll. It must not write into the tree. The same as show. */
    void entry (const juce::Identifier& id, std::function<void()> refresh);

    /** Reads and writes of the section that holds the property (nothing is written when no
        section holds it). */
    int readInt (const juce::Identifier& id) const;
    float readNormalised (const juce::Identifier& id) const;
    void writeInt (const juce::Identifier& id, int value);
    void writeNormalised (const juce::Identifier& id, float value);

    /** Shows the property through `refresh`, now and after every change: for what an owner
        draws from a parameter that no single control shows (lamps, frames, read-outs). */
    void show (const juce::Identifier& id, std::function<void()> refresh)
    {
        addEntry (id, std::move (refresh));
    }

    /** Runs `reaction` after every change of the property (after its refresh, if bound). */
    void also (const juce::Identifier& id, std::function<void()> reaction);
    /** Runs `fallback` for every change of a property that has no entry. */
    void otherwise (std::function<void (juce::ValueTree&, const juce::Identifier&)> fallback);

    /** Runs every entry, as a change of each bound property would. */
    void refreshAll();

    /** The tree the binder listens to. */
    juce::ValueTree& getTree() noexcept { return tree; }
    const PropertyCallbackMap& getCallbacks() const noexcept { return callbacks; }

private:
    /** Adds `refresh` as the entry of `id` (after any entry it already has) and runs it once. */
    void addEntry (const juce::Identifier& id, std::function<void()> refresh);
    void addBoundName (const juce::Identifier& id);
    template <class Control>
    void bindIndexed (Control& control, const juce::Identifier& id);
    void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& id) override;

    juce::ValueTree tree;
    PropertyCallbackMap callbacks;
    PropertyCallbackMap reactions;
    // The pooled text of every name with an entry or a reaction, in address order: a binder on
    // the root hears every change of the patch, most of them for names it has nothing bound
    // to, and this turns those away without comparing names.
    std::vector<const void*> boundNames;
    std::function<void (juce::ValueTree&, const juce::Identifier&)> fallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlBinder)
};
