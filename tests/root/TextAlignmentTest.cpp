/*
 * Builds one editor window on a fresh project tree and checks the alignment flags of its text
 * widgets against a table. A row's scope function gathers owner components from the window;
 * collect then walks below each owner, keyOf names the components it meets and flagsOf reads the
 * alignment of those whose name equals the row's key. The flags found go into a set that must
 * equal the row's set, so a missing alignment, an unexpected one and a key that matches no widget
 * all fail. Rows only read the window, so one row cannot change what a later one finds.
 */
#include "controls/ArpeggiatorControls.h"
#include "controls/EffectsTab.h"
#include "controls/EnvelopeControls.h"
#include "controls/FiltersTab.h"
#include "controls/GlobalControls.h"
#include "controls/LfoControls.h"
#include "controls/ModulationTab.h"
#include "controls/OscillatorsTab.h"
#include "controls/PerformTab.h"
#include "model/ProjectTree.h"
#include "pages/effects/EffectsPage.h"
#include "pages/effects/PanControls.h"
#include "pages/effects/VocalTuneControls.h"
#include "pages/effects/VocoderControls.h"
#include "pages/filters/FiltersPage.h"
#include "pages/modulation/ModRoutingControls.h"
#include "pages/modulation/ModSlotList.h"
#include "pages/oscillators/MixerControls.h"
#include "pages/oscillators/PolyphonyControls.h"
#include "plugin/GUI.h"
#include "widgets/MultiTextIndicator.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using Scope = juce::Array<juce::Component*> (*) (GUI&);

// Walks depth first and appends matches to whatever `found` already holds. `c` itself is not
// tested, so a caller that wants it must add it. Visibility is not checked: widgets on hidden
// pages and panels are found too.
void collect (juce::Component& c, const std::function<bool (juce::Component&)>& wanted,
              juce::Array<juce::Component*>& found)
{
    for (auto* child : c.getChildren())
    {
        if (wanted (*child))
            found.add (child);
        // Goes on below a match as well, so an owner nested in another owner of the same type is
        // listed too. Its widgets would then be collected twice, which the set of flags absorbs.
        collect (*child, wanted, found);
    }
}

/** Every component of type T in the window. */
template <typename T>
juce::Array<juce::Component*> every (GUI& gui)
{
    juce::Array<juce::Component*> found;
    collect (
        gui, [] (juce::Component& c) { return dynamic_cast<T*> (&c) != nullptr; }, found);
    return found;
}

/** How a text widget is named in the table: a caption or label by its text, a chooser or
    read-out of a list by "list:" and its first entry. */
juce::String keyOf (juce::Component& c)
{
    // Tried first: a list widget that also passes for one of the types below would otherwise be
    // keyed by the text it shows now and miss its "list:" row. The first entry stays the same
    // whichever entry is chosen.
    if (auto* multi = dynamic_cast<MultiTextIndicator*> (&c))
        return "list:" + multi->getTexts()[0];
    if (auto* text = dynamic_cast<SimpleTextIndicator*> (&c))
        return text->getText();
    if (auto* label = dynamic_cast<juce::Label*> (&c))
        return label->getText();
    // Components of other types get the empty string, which equals no key in the table.
    return {};
}

// Gives the complete flag word, vertical flags included, so the comparison is exact: centredLeft
// is 33 (left 1 plus verticallyCentred 32) and does not satisfy a row that expects left.
int flagsOf (juce::Component& c)
{
    if (auto* text = dynamic_cast<SimpleTextIndicator*> (&c))
        return text->getJustification();
    if (auto* label = dynamic_cast<juce::Label*> (&c))
        return label->getJustificationType().getFlags();
    // No expected set holds -1, so a row that picks up a component without text fails.
    return -1;
}

constexpr int left = juce::Justification::left;
constexpr int right = juce::Justification::right;
constexpr int centred = juce::Justification::centred;

// The strip's read-outs of the last parameter change their texts: found by what they are.
juce::Array<juce::Component*> parameterName (GUI& gui)
{
    return { &gui.getGlobalControls().getParameterNameLabel() };
}

juce::Array<juce::Component*> parameterValue (GUI& gui)
{
    return { &gui.getGlobalControls().getParameterValueLabel() };
}

// One row of the table. `scope` is a plain function pointer, which every<T> and the two read-out
// functions both fit; a lambda with captures would not.
struct Case
{
    const char* owner;
    Scope scope;
    const char* key;     // null: the scope's own components
    std::set<int> flags; // one per distinct alignment among the owner's widgets with this key
};
} // namespace

TEST (TextAlignment, EveryCaptionChooserAndReadOutIsAlignedWithExactlyItsOwnFlags)
{
    // A set with two entries needs both: the "Sync" row of LfoControls passes only if some of
    // those widgets are left-aligned, some centred and none anything else.
    const Case cases[] = {
        { "GlobalControls", every<GlobalControls>, "Send to\nLibrarian", { right } },
        { "GlobalControls", parameterName, nullptr, { left } },
        { "GlobalControls", parameterValue, nullptr, { right } },
        { "GlobalControls", every<GlobalControls>, "quorlan TARVELL", { centred } },

        { "EnvelopeControls", every<EnvelopeControls>, "Mono", { right } },
        { "EnvelopeControls", every<EnvelopeControls>, "Animate", { right } },
        { "EnvelopeControls", every<EnvelopeControls>, "Trigger", { centred } },

        { "LfoControls", every<LfoControls>, "One Shot", { left } },
        { "LfoControls", every<LfoControls>, "Key Sync", { left } },
        { "LfoControls", every<LfoControls>, "Sync", { left, centred } },
        { "LfoControls", every<LfoControls>, "Phase", { left } },
        { "LfoControls", every<LfoControls>, "Trigger", { left } },
        { "LfoControls", every<LfoControls>, "Fade Type", { left } },
        { "LfoControls", every<LfoControls>, "Common", { centred } },

        { "ArpeggiatorControls", every<ArpeggiatorControls>, "On", { left } },
        { "ArpeggiatorControls", every<ArpeggiatorControls>, "Latch", { right } },
        { "ArpeggiatorControls", every<ArpeggiatorControls>, "Pattern", { right } },

        { "EffectsTab", every<EffectsTab>, "Effects", { left } },
        { "EffectsTab", every<EffectsTab>, "1", { left } },
        { "EffectsTab", every<EffectsTab>, "5", { left } },
        { "EffectsTab", every<EffectsTab>, "Arp", { left } },
        { "EffectsTab", every<EffectsTab>, "Voc", { centred } },
        { "EffectsTab", every<EffectsTab>, "VT", { right } },
        { "FiltersTab", every<FiltersTab>, "Filter 1", { left } },
        { "FiltersTab", every<FiltersTab>, "Filter 2", { left } },
        { "FiltersTab", every<FiltersTab>, "list:LP6nr", { left } },
        { "FiltersTab", every<FiltersTab>, "F", { left } },
        { "FiltersTab", every<FiltersTab>, "D", { left } },
        { "PerformTab", every<PerformTab>, "Perform", { left } },
        { "PerformTab", every<PerformTab>, "Tweak", { right } },
        { "PerformTab", every<PerformTab>, "Animate", { right } },
        { "PerformTab", every<PerformTab>, "1", { centred } },
        { "OscillatorsTab", every<OscillatorsTab>, "Oscillator 1", { left } },
        { "OscillatorsTab", every<OscillatorsTab>, "Voice", { left } },
        { "OscillatorsTab", every<OscillatorsTab>, "%+d Semi", { left } },
        { "OscillatorsTab", every<OscillatorsTab>, "%+d Detune", { left } },
        { "OscillatorsTab", every<OscillatorsTab>, "2*3", { left } },
        { "OscillatorsTab", every<OscillatorsTab>, "N", { left } },
        { "OscillatorsTab", every<OscillatorsTab>, "Portamento", { left } },
        { "OscillatorsTab", every<OscillatorsTab>, "Unison", { centred } },
        { "OscillatorsTab", every<OscillatorsTab>, "Poly", { right } },
        { "ModulationTab", every<ModulationTab>, "Modulation", { left } },
        { "ModulationTab", every<ModulationTab>, "LFOs", { left } },
        { "ModulationTab", every<ModulationTab>, "A", { right } },
        { "ModulationTab", every<ModulationTab>, "6", { right } },

        { "PolyphonyControls", every<PolyphonyControls>, "Polyphonic Mode", { right } },
        { "MixerControls", every<MixerControls>, "__Osc 1", { left } },

        { "ModRoutingControls", every<ModRoutingControls>, "Source 1", { left } },
        { "ModRoutingControls", every<ModRoutingControls>, "Source 2", { left } },
        { "ModRoutingControls", every<ModRoutingControls>, "Animate", { left } },
        { "ModRoutingControls", every<ModRoutingControls>, "Destination", { left } },
        { "ModRoutingControls", every<ModRoutingControls>, "list:Direct", { left } },
        { "ModRoutingControls", every<ModRoutingControls>, "list:Osc123 Pitch", { left } },
        { "ModSlotRow", every<ModSlotList::ModSlotRow>, "1", { left } },
        { "ModSlotRow", every<ModSlotList::ModSlotRow>, "20", { left } },

        { "EffectsPage", every<EffectsPage>, "Chord", { right } },
        { "EffectsPage", every<EffectsPage>, "list:BYPASS", { left } },
        { "PanControls", every<PanControls>, "Sync Rate", { right } },
        { "VocoderControls", every<VocoderControls>, "Freeze", { right } },
        { "VocoderControls", every<VocoderControls>, "Source", { right } },
        { "VocalTuneControls", every<VocalTuneControls>, "Scale", { right } },
        { "VocalTuneControls", every<VocalTuneControls>, "Insert", { right } },
        { "FiltersPage", every<FiltersPage>, "Frequency\nLink", { right } },
        { "FiltersPage", every<FiltersPage>, "Resonance\nLink", { left } },
    };

    juce::ValueTree tree = buildProjectTree();
    GUI gui{ tree };
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.owner) + " \"" + juce::String (c.key) + "\"");
        const auto owners = c.scope (gui);
        // A scope that finds nothing ends the whole test here, later rows included, whereas a
        // wrong alignment below is recorded and the loop goes on.
        ASSERT_FALSE (owners.isEmpty());
        juce::Array<juce::Component*> widgets;
        // With a null key the component found by the scope is itself the widget to read, and keyOf
        // is not consulted.
        for (auto* owner : owners)
            if (c.key == nullptr)
                widgets.add (owner);
            else
                collect (
                    *owner, [&c] (juce::Component& w) { return keyOf (w) == c.key; }, widgets);
        // Duplicates collapse: ten left-aligned widgets give { left }. With no widget the set
        // stays empty, and since each row expects at least one flag, a renamed caption fails too.
        std::set<int> found;
        for (auto* w : widgets)
            found.insert (flagsOf (*w));
        EXPECT_EQ (found, c.flags);
    }
}
