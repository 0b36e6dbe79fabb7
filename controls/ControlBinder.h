#pragma once

#include "model/ProjectTree.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <type_traits>
#include <vector>

class BarGraphControl;
class MultiTextControl;
class NumericTextControl;

/*  How a page, tab or panel ties its controls to the patch tree.

    The owner keeps one ControlBinder, declared after every control and group it binds (members
    go in reverse order, so the binder stops listening before any control goes), made from the
    tree the owner listens to: a section, or the root.

    A widget that the owner holds itself binds in one line (the widget's trait, declared
    above the binder, says which callback it reports through and how it shows a value):

        bind.control (cutoffKnob, ParameterIds::filter1Frequency);
        bind.control (latchButton, ParameterIds::arpeggiatorLatch);
        bind.control (panBar, ParameterIds::panPosition);   // bipolar when the bar is

    A bipolar bar writes the integer it shows (centre 0, ends minimum and maximum), so bar and
    synthesizer agree; Scale::continuous writes (v + 1) * 0.5 as it stands. A control whose
    range the owner fixes takes it from the definition: parameterRange (id).

    A binding writes every user change into the section that holds the parameter and shows
    every change of the parameter on the control, always without notification, so a refresh
    never writes back. The control shows the tree's value from the moment it is bound: nothing
    is left to a first change that may never come (a dump that equals what the tree holds
    notifies nobody).

    A group that binds nothing itself (it reports through its own std::function members and
    is refreshed through silent setters) is bound through a table of rows, one per control:
    the callback member, the parameter (or the key of its suffix, which the owner names), the
    silent setter and the scale:

        const ControlBinder::Row<LfoControls> lfoRows[] = {
            { &LfoControls::onRateChange, LfoKey::rate, &LfoControls::setRate },
            ...
        };
        bind.group (lfo, lfoRows, [] (int key) { return named ("Lfo1", lfoSuffixes[key]); });

    A callback carrying an int writes the integer, a bool writes 1 or 0, a float writes the
    normalised value (Scale::bipolar: the group forwards (v + 1) * 0.5 of a bipolar bar).

    A control whose one callback carries several parameters (the envelope graphic's shape)
    writes them itself through writeInt / writeNormalised, and shows each parameter through
    show, which the binder runs like any other refresh:

        bind.show (ids::ampEnvAttack, [this]
                   { env.setShapeValue (bind.readNormalised (ids::ampEnvAttack), 0); });

    An owner that must do more when a property changes adds a reaction, which runs after the
    property's refresh (or alone when nothing is bound to it), and an owner that handles
    properties it has no binding for adds a fallback:

        bind.also (ids::lfo1Waveform, [this] { waveformPlot.repaint(); });
        bind.otherwise ([this] (juce::ValueTree& tree, const juce::Identifier& property)
                        { updateTweakTargets (tree, property); });

    What an owner draws from a parameter that no single control shows (a lamp, a frame, a
    read-out of several parameters) is bound with show too, shown at once and after every
    change:

        bind.show (ids::touch1, [this] { animate.setTouched (0, isTouched (0)); });

    Reactions and the fallback run on changes only.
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

/** How a value that a control reports is written, and shown back. */
enum class BindingScale
{
    plain,      // an index or a number as the integer, on/off as 1 or 0, a float as the
                // normalised value; a bipolar bar as the integer it shows
    bipolar,    // a float that a group forwards as (v + 1) * 0.5 of a bipolar bar, written as
                // the integer the bar shows
    continuous, // a bipolar bar's (v + 1) * 0.5 as it stands
    fullRange   // on/off as the normalised 1.0 or 0.0, on while above 0 (a pattern step)
};

/** The parameter of one binding: the section that holds it and its name. Writes notify the
    section's listeners; with no such property in the section nothing is written. */
struct BoundParameter
{
    juce::ValueTree section;
    juce::Identifier id;

    int readInt() const;
    float readNormalised() const;
    ParameterTriple readTriple() const;
    void writeInt (int value) const;
    void writeNormalised (float value) const;
};

/*  What the binder needs of each kind of widget it binds directly: `listen` points the widget's
    own callback at the parameter, `show` sets the widget from it without notification. The
    binder picks the trait by overload on the widget's type (controlTraitOf), so a subclass of a
    widget binds as the widget does.
*/

struct ButtonTrait
{
    static void listen (juce::Button&, const BoundParameter&, BindingScale);
    static void show (juce::Button&, const BoundParameter&, BindingScale);
};

struct KnobTrait
{
    static void listen (juce::Slider&, const BoundParameter&, BindingScale);
    static void show (juce::Slider&, const BoundParameter&, BindingScale);
};

struct ChooserTrait
{
    static void listen (MultiTextControl&, const BoundParameter&, BindingScale);
    static void show (MultiTextControl&, const BoundParameter&, BindingScale);
};

struct NumberTrait
{
    static void listen (NumericTextControl&, const BoundParameter&, BindingScale);
    static void show (NumericTextControl&, const BoundParameter&, BindingScale);
};

struct BarTrait
{
    static void listen (BarGraphControl&, const BoundParameter&, BindingScale);
    static void show (BarGraphControl&, const BoundParameter&, BindingScale);
};

ButtonTrait controlTraitOf (juce::Button&);
KnobTrait controlTraitOf (juce::Slider&);
ChooserTrait controlTraitOf (MultiTextControl&);
NumberTrait controlTraitOf (NumericTextControl&);
BarTrait controlTraitOf (BarGraphControl&);

class ControlBinder : private juce::ValueTree::Listener
{
public:
    using Scale = BindingScale;

    /** A parameter of a row: its name, or the key of its suffix (which the owner names when it
        binds the table). */
    struct NameOrKey
    {
        NameOrKey (const juce::Identifier& name)
            : id (&name)
        {
        }
        NameOrKey (int suffixKey)
            : key (suffixKey)
        {
        }

        const juce::Identifier* id = nullptr;
        int key = -1;
    };

    /** One control of a group: the group's callback member that reports a user's change, its
        parameter, and the silent setter (a member function of the group, or a function of the
        group and the value) that shows it. A setter that takes the parameter's integer after
        the value (a knob whose read-out names the value) is given both. */
    template <class Group>
    class Row
    {
    public:
        template <class Value, class Owner, class Setter,
                  class = std::enable_if_t<std::is_base_of_v<Owner, Group>>>
        Row (std::function<void (Value)> Owner::*callback, NameOrKey rowParameter, Setter setter,
             Scale scale = Scale::plain)
            : parameter (rowParameter)
            , bindTo (
                  [callback, setter, scale] (ControlBinder& binder, Group& group,
                                             const juce::Identifier& id)
                  {
                      std::function<void (Value)> show;
                      if constexpr (std::is_invocable_v<Setter, Group&, Value, int>)
                          show = [&group, setter,
                                  parameter = BoundParameter{
                                      findSectionHolding (binder.getTree(), id), id }] (Value v) {
                              std::invoke (setter, group, v, parameter.readInt());
                          };
                      else
                          show = [&group, setter] (Value v) { std::invoke (setter, group, v); };
                      binder.bindReported (group.*callback, id, std::move (show), scale);
                  })
        {
        }

    private:
        friend class ControlBinder;
        NameOrKey parameter;
        std::function<void (ControlBinder&, Group&, const juce::Identifier&)> bindTo;
    };

    /** Starts listening to `tree` (a section or the root; the binder keeps a reference). */
    explicit ControlBinder (juce::ValueTree tree);
    ~ControlBinder() override;

    /** Whether any binder alive now shows `id` of `root` (a binder on `root` or on one of its
        sections, with an entry for the property): how the editor proves that every parameter of
        a patch has a control. Message thread only. */
    static bool anyShows (const juce::ValueTree& root, const juce::Identifier& id);

    /** A widget the owner holds: writes each user change and shows the parameter, as the
        widget's trait says (a button on/off, a knob or a unipolar bar the normalised value, a
        chooser or a number the integer, a bipolar bar as `scale` says). */
    template <class Widget>
    void control (Widget& widget, const juce::Identifier& id, Scale scale = Scale::plain)
    {
        using Trait = decltype (controlTraitOf (widget));
        const BoundParameter parameter{ findSectionHolding (tree, id), id };
        Trait::listen (widget, parameter, scale);
        addEntry (id, [&widget, parameter, scale] { Trait::show (widget, parameter, scale); });
    }

    /** Every row of `rows` on `group`, in order; `nameOf` names a row's suffix key. */
    template <class Group, class Rows>
    void group (Group& group, const Rows& rows,
                const std::function<juce::Identifier (int)>& nameOf = {})
    {
        for (const Row<Group>& row : rows)
        {
            // A row that names its parameter by a suffix key needs the owner to name it.
            jassert (row.parameter.id != nullptr || nameOf);
            row.bindTo (*this, group,
                        row.parameter.id != nullptr ? *row.parameter.id
                                                    : nameOf (row.parameter.key));
        }
    }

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

    /** The tree the binder listens to. */
    juce::ValueTree& getTree() noexcept { return tree; }
    const PropertyCallbackMap& getCallbacks() const noexcept { return callbacks; }

private:
    /** A group's callback writes the parameter; `setter` (which must not call the callback)
        shows it. */
    void bindReported (std::function<void (int)>& callback, const juce::Identifier& id,
                       std::function<void (int)> setter, Scale scale);
    void bindReported (std::function<void (bool)>& callback, const juce::Identifier& id,
                       std::function<void (bool)> setter, Scale scale);
    void bindReported (std::function<void (float)>& callback, const juce::Identifier& id,
                       std::function<void (float)> setter, Scale scale);
    /** Adds `refresh` as the entry of `id` (after any entry it already has) and runs it once. */
    void addEntry (const juce::Identifier& id, std::function<void()> refresh);
    void addBoundName (const juce::Identifier& id);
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
