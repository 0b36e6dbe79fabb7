/*
 * Carries values both ways between widgets and a patch tree. A user's edit runs the callback that
 * a trait's listen or a bindReported overload installed, which writes the parameter into its
 * section. The tree then notifies the binder, which looks the property name up and runs the stored
 * refreshes, and these read the section again and set the widget. Sections are resolved when a
 * control is bound, so the property should already be in the tree by then. Live binders also
 * register in one static list, which anyShows searches.
 */
#include "controls/ControlBinder.h"

#include "widgets/BarGraphControl.h"
#include "widgets/MultiTextControl.h"
#include "widgets/NumericTextControl.h"

#include <algorithm>
#include <cmath>
#include <vector>

ParameterRange parameterRange (const juce::Identifier& id)
{
    if (const auto definition = findDefinitionByName (parameterDefinitions, id.toString()))
    {
        const auto& midi = definition->getMidiParameter();

        // Both parts must be present, otherwise the result falls through to {0, 0}. The stored
        // range is a width, not a maximum: a minimum of -64 with a range of 127 gives {-64, 63}.
        if (!isAbsent (midi.min) && !isAbsent (midi.midiRange))
            return { midi.min, midi.min + midi.midiRange };
    }

    return {};
}

float bipolarBarToNormalised (float v, const ParameterTriple& triple)
{
    const auto range = (int) std::lround (triple.range);

    // Without a usable range there is no integer to snap to, so v maps linearly: 0.5 gives 0.75. A
    // NaN or infinite v counts as 0 and gives 0.5, even when the triple has a range.
    if (range < 1 || !std::isfinite (v))
        return (juce::jlimit (-1.0f, 1.0f, std::isfinite (v) ? v : 0.0f) + 1.0f) * 0.5f;

    v = juce::jlimit (-1.0f, 1.0f, v);
    const auto minimum = (int) std::lround (triple.min);
    const auto maximum = minimum + range;
    // The synthesizer's bipolar values centre on 0; a range that does not hold 0 centres on its
    // middle, rounded up as MIDI's 64 of 0..127 is.
    const auto centre = (minimum < 0 && maximum > 0) ? 0 : minimum + (range + 1) / 2;
    // Each side of the centre is scaled by its own width, so both ends are reached exactly. For
    // -64 to 63 the centre is 0, with 63 steps above and 64 below; for 0 to 127 it is 64.
    const auto span = v >= 0.0f ? maximum - centre : centre - minimum;
    // Halves round away from the centre: v = 0.5 over 63 steps is 31.5 and becomes 32. With a
    // minimum of -64 and a range of 127 the function then returns 96 / 127, about 0.756.
    const auto value = centre + (int) std::lround (v * (float) span);

    return (float) ((double) (value - minimum) / (double) range);
}

juce::ValueTree findSectionHolding (const juce::ValueTree& tree, const juce::Identifier& id)
{
    // A std::function rather than auto, because the lambda calls itself by name through the
    // reference capture.
    const std::function<juce::ValueTree (const juce::ValueTree&)> search =
        [&] (const juce::ValueTree& node) -> juce::ValueTree
    {
        if (node.hasProperty (id))
            return node;

        for (const auto& child : node)
            if (auto found = search (child); found.isValid())
                return found;

        return {};
    };

    if (auto found = search (tree); found.isValid())
        return found;

    return tree;
}

namespace
{
/** Every binder alive, touched on the message thread only. */
std::vector<const ControlBinder*>& liveBinders()
{
    // Built on first use inside a binder's constructor, so the list outlives even a binder with
    // static storage.
    static std::vector<const ControlBinder*> binders;
    return binders;
}
} // namespace

ControlBinder::ControlBinder (juce::ValueTree treeToListenTo)
    : tree (std::move (treeToListenTo))
{
    tree.addListener (this);
    liveBinders().push_back (this);
}

ControlBinder::~ControlBinder()
{
    tree.removeListener (this);
    auto& binders = liveBinders();
    binders.erase (std::remove (binders.begin(), binders.end(), this), binders.end());
}

bool ControlBinder::anyShows (const juce::ValueTree& root, const juce::Identifier& id)
{
    for (const auto* binder : liveBinders())
    {
        const auto& bound = binder->tree;
        // A binder on a parent of root does not count, even if it shows the property.
        const bool inRoot = bound == root || bound.isAChildOf (root);
        // Only refresh entries count; a name known just through also() or the fallback is not
        // shown.
        if (inRoot && binder->callbacks.count (id) > 0)
            return true;
    }
    return false;
}

void ControlBinder::addBoundName (const juce::Identifier& id)
{
    // Identifiers pool their text, so equal names share one address and the pointer can stand for
    // the name. The vector must stay sorted and free of duplicates for the binary search in
    // valueTreePropertyChanged.
    const void* name = id.getCharPointer().getAddress();
    const auto at = std::lower_bound (boundNames.begin(), boundNames.end(), name);
    if (at == boundNames.end() || *at != name)
        boundNames.insert (at, name);
}

void ControlBinder::addEntry (const juce::Identifier& id, std::function<void()> refresh)
{
    addBoundName (id);
    auto& entry = callbacks[id];

    // Several controls may show one parameter: the earlier refresh is moved into a wrapper that
    // runs it first, then the new one. Assigning directly would leave the earlier control stale.
    if (entry)
        entry = [first = std::move (entry), second = refresh]
        {
            first();
            second();
        };
    else
        entry = refresh;

    // Runs just the new refresh, since those chained before it ran when they were bound.
    refresh();
}

void ControlBinder::bindReported (std::function<void (int)>& groupCallback,
                                  const juce::Identifier& id, std::function<void (int)> setter,
                                  Scale)
{
    auto section = findSectionHolding (tree, id);
    // Replaces whatever the group's callback member held. The lambda keeps its own handle to the
    // section, and mutable lets it pass that handle on for writing.
    groupCallback = [section, id] (int value) mutable { setParameterInt (section, id, value); };
    addEntry (id,
              [setter = std::move (setter), section, id]
              {
                  if (setter)
                      setter (getParameterInt (section, id));
              });
}

void ControlBinder::bindReported (std::function<void (bool)>& groupCallback,
                                  const juce::Identifier& id, std::function<void (bool)> setter,
                                  Scale)
{
    auto section = findSectionHolding (tree, id);
    groupCallback = [section, id] (bool on) mutable { setParameterInt (section, id, on ? 1 : 0); };
    addEntry (id,
              [setter = std::move (setter), section, id]
              {
                  // Any non-zero integer shows as on, though a user's change writes only 1 or 0.
                  if (setter)
                      setter (getParameterInt (section, id) != 0);
              });
}

void ControlBinder::bindReported (std::function<void (float)>& groupCallback,
                                  const juce::Identifier& id, std::function<void (float)> setter,
                                  Scale scale)
{
    auto section = findSectionHolding (tree, id);

    if (scale == Scale::bipolar)
        groupCallback = [section, id] (float x) mutable
        {
            // Undoes the group's (v + 1) * 0.5 first, so x = 0.75 becomes v = 0.5. The triple is
            // read at each edit, so the snapping follows what the section holds then.
            setParameterNormalised (
                section, id,
                bipolarBarToNormalised (2.0f * x - 1.0f, readParameterTriple (section[id])));
        };
    else
        groupCallback = [section, id] (float x) mutable
        { setParameterNormalised (section, id, x); };

    addEntry (id,
              [setter = std::move (setter), section, id]
              {
                  // The setter gets the normalised value in either scale; a bipolar group has to
                  // turn it back into a bar position itself.
                  if (setter)
                      setter (getParameterNormalised (section, id));
              });
}

int ControlBinder::readInt (const juce::Identifier& id) const
{
    // Searches the tree on every call, unlike a bound control, which keeps the section found at
    // binding.
    return getParameterInt (findSectionHolding (tree, id), id);
}

float ControlBinder::readNormalised (const juce::Identifier& id) const
{
    return getParameterNormalised (findSectionHolding (tree, id), id);
}

void ControlBinder::writeInt (const juce::Identifier& id, int value)
{
    auto section = findSectionHolding (tree, id);
    setParameterInt (section, id, value);
}

void ControlBinder::writeNormalised (const juce::Identifier& id, float value)
{
    auto section = findSectionHolding (tree, id);
    setParameterNormalised (section, id, value);
}

void ControlBinder::also (const juce::Identifier& id, std::function<void()> reaction)
{
    // An empty function stored here would throw when the property changes.
    if (!reaction)
        return;

    // Without this the early filter would discard the change before the reactions are looked at.
    addBoundName (id);
    auto& entry = reactions[id];

    if (entry)
        entry = [first = std::move (entry), second = std::move (reaction)]
        {
            first();
            second();
        };
    else
        entry = std::move (reaction);
}

void ControlBinder::otherwise (
    std::function<void (juce::ValueTree&, const juce::Identifier&)> newFallback)
{
    // There is one fallback; a later call replaces it.
    fallback = std::move (newFallback);
}

void ControlBinder::valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& id)
{
    // Entries are keyed by name alone, so a change in another section with the same property name
    // also runs them. Each bound control still reads its own section.
    if (!std::binary_search (boundNames.begin(), boundNames.end(),
                             (const void*) id.getCharPointer().getAddress()))
    {
        if (fallback)
            fallback (changed, id);
        return;
    }

    const auto entry = callbacks.find (id);
    const auto reaction = reactions.find (id);

    // The refresh goes first, so a reaction sees the control already updated.
    if (entry != callbacks.end())
        entry->second();

    if (reaction != reactions.end())
        reaction->second();

    if (entry == callbacks.end() && reaction == reactions.end() && fallback)
        fallback (changed, id);
}

int BoundParameter::readInt() const
{
    return getParameterInt (section, id);
}

float BoundParameter::readNormalised() const
{
    return getParameterNormalised (section, id);
}

ParameterTriple BoundParameter::readTriple() const
{
    return readParameterTriple (section[id]);
}

void BoundParameter::writeInt (int value) const
{
    // Copying a ValueTree copies the handle, not the data, so this const method still writes to
    // the shared section.
    auto tree = section;
    setParameterInt (tree, id, value);
}

void BoundParameter::writeNormalised (float value) const
{
    auto tree = section;
    setParameterNormalised (tree, id, value);
}

void ButtonTrait::listen (juce::Button& button, const BoundParameter& parameter, BindingScale scale)
{
    if (scale == BindingScale::fullRange)
        button.onClick = [&button, parameter]
        { parameter.writeNormalised (button.getToggleState() ? 1.0f : 0.0f); };
    else
        button.onClick = [&button, parameter]
        { parameter.writeInt (button.getToggleState() ? 1 : 0); };
}

void ButtonTrait::show (juce::Button& button, const BoundParameter& parameter, BindingScale scale)
{
    // In fullRange any value above 0 lights the button, so a stored 0.3 shows as on.
    const auto on = scale == BindingScale::fullRange ? parameter.readNormalised() > 0.0f
                                                     : parameter.readInt() != 0;
    button.setToggleState (on, juce::dontSendNotification);
}

void KnobTrait::listen (juce::Slider& knob, const BoundParameter& parameter, BindingScale)
{
    // The slider's value is written unscaled, so the knob needs a range of 0 to 1.
    knob.onValueChange = [&knob, parameter]
    { parameter.writeNormalised ((float) knob.getValue()); };
}

void KnobTrait::show (juce::Slider& knob, const BoundParameter& parameter, BindingScale)
{
    // Suppressing the notification keeps onValueChange from writing the value back.
    knob.setValue (parameter.readNormalised(), juce::dontSendNotification);
}

void ChooserTrait::listen (MultiTextControl& control, const BoundParameter& parameter, BindingScale)
{
    control.onChange = [parameter] (int index) { parameter.writeInt (index); };
}

void ChooserTrait::show (MultiTextControl& control, const BoundParameter& parameter, BindingScale)
{
    control.setIndex (parameter.readInt(), false);
}

void NumberTrait::listen (NumericTextControl& control, const BoundParameter& parameter,
                          BindingScale)
{
    control.onChange = [parameter] (int value) { parameter.writeInt (value); };
}

void NumberTrait::show (NumericTextControl& control, const BoundParameter& parameter, BindingScale)
{
    control.setValue (parameter.readInt());
}

void BarTrait::listen (BarGraphControl& bar, const BoundParameter& parameter, BindingScale scale)
{
    // The bar's kind is tested once, here, so it must be made bipolar before it is bound. At v = 0
    // with a minimum of -64 and a range of 127, continuous writes 0.5, while the last branch
    // writes 64 / 127, the exact place of integer 0.
    if (!bar.isBipolar())
        bar.onChange = [parameter] (float v) { parameter.writeNormalised (v); };
    else if (scale == BindingScale::continuous)
        bar.onChange = [parameter] (float v) { parameter.writeNormalised ((v + 1.0f) * 0.5f); };
    else
        bar.onChange = [parameter] (float v)
        { parameter.writeNormalised (bipolarBarToNormalised (v, parameter.readTriple())); };
}

void BarTrait::show (BarGraphControl& bar, const BoundParameter& parameter, BindingScale)
{
    const auto normalised = parameter.readNormalised();
    // The inverse is linear, whichever scale wrote the value: 64 / 127 shows at about 0.008, not
    // exactly 0.
    bar.setValue (bar.isBipolar() ? 2.0f * normalised - 1.0f : normalised, false);
}
