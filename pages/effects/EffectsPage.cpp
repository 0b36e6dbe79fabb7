/*
 * Joins the effects page's controls to the parameter tree. User edits are written to the tree
 * through binders, and the functions registered with bind.show bring tree values back to the
 * controls. Slot selection and slot types meet in refreshEffectSlots, which recomputes the type
 * matrix, the shown editor and the slots' used lists from the tree. Effect editors are created by
 * makers handed to editControls, each with a binder of its own.
 */
#include "pages/effects/EffectsPage.h"

#include "model/ParameterIds.h"
#include "model/ProjectTree.h"
#include "pages/effects/EffectNames.h"
#include "pages/effects/EffectWidgetStyle.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

namespace
{
// Slot 0 gives "Fx Slot1 Effect Select": slots count from 0 in code and from 1 in parameter names.
juce::Identifier slotEffect (int slot)
{
    return juce::Identifier ("Fx Slot" + juce::String (slot + 1) + " Effect Select");
}

// Unlike the effect select name, this one has no space after "Fx": slot 0 gives "FxSlot1 Level".
juce::Identifier slotLevel (int slot)
{
    return juce::Identifier ("FxSlot" + juce::String (slot + 1) + " Level");
}
} // namespace

EffectsPage::EffectsPage (juce::ValueTree fxTree)
    : MainPagesBase ("Effects Page")
    , chordToggle (&shapes->getButtonSprite(), 0, 1, true)
    , chordCaption (makeEffectCaption ("Chord", getSemiboldFont16(), juce::Justification::right))
    , fx (fxTree)
    , bind (fxTree)
{
    addAndMakeVisible (editControls);
    addAndMakeVisible (routingControls);
    addAndMakeVisible (tabControls);

    // The order of adding is the tab index: 0 arpeggiator, 1 vocoder, 2 vocal tune. Only the first
    // starts visible, and onTabChanged then shows the panel whose index equals the tab.
    addAndMakeVisible (arpeggiator = static_cast<ArpeggiatorControls*> (
                           panels.add (new ArpeggiatorControls (fx))));
    addChildComponent (vocoder =
                           static_cast<VocoderControls*> (panels.add (new VocoderControls (fx))));
    addChildComponent (
        vocalTune = static_cast<VocalTuneControls*> (panels.add (new VocalTuneControls (fx))));
    tabControls.onTabChanged = [this] (int tab)
    {
        for (int i = 0; i < panels.size(); ++i)
            panels[i]->setVisible (i == tab);
    };

    addAndMakeVisible (chordCaption);
    addAndMakeVisible (chordToggle);
    addAndMakeVisible (panControls);

    bindRouting();
    bindSlots();
    bindEffectEditor (bind, panControls);
    bind.control (chordToggle, ParameterIds::chorderOn);
    addEditors();
    // Comes after addEditors, because showing the selected slot's type needs that type's editor to
    // be registered.
    refreshEffectSlots();
}

EffectsPage::~EffectsPage() = default;

void EffectsPage::bindRouting()
{
    using Routing = EffectRoutingControls;
    // Each row ties a callback to its parameter and to the setter that shows it. The setters never
    // call back, so showing a value does not write it again.
    static const ControlBinder::Row<Routing> rows[] = {
        { &Routing::onFeedbackChanged, ParameterIds::fxFeedback, &Routing::setFeedback },
        { &Routing::onDryWetChanged, ParameterIds::dryWetBalance, &Routing::setDryWet },
        { &Routing::onRoutingChanged, ParameterIds::fxRouting, &Routing::setRouting },
    };
    bind.group (routingControls, rows);
}

void EffectsPage::bindSlots()
{
    auto& r = routingControls;
    r.onSlotLevelChanged = [this] (int slot, float x)
    {
        if (juce::isPositiveAndBelow (slot, quorlan::numEffectSlots))
            bind.writeNormalised (slotLevel (slot), x);
    };
    for (int slot = 0; slot < quorlan::numEffectSlots; ++slot)
        bind.show (slotLevel (slot),
                   [this, slot] {
                       routingControls.setSlotLevel (slot,
                                                     getParameterNormalised (fx, slotLevel (slot)));
                   });

    // "Fx Slot" lives only in the editor: it has no definition, so nothing goes to the
    // synthesizer when a slot is picked.
    r.onSlotSelected = [this] (int slot)
    {
        if (juce::isPositiveAndBelow (slot, quorlan::numEffectSlots))
            bind.writeInt (ParameterIds::fxSlot, slot);
    };
    // A slot number out of range keeps the former selection. A valid one needs the full refresh as
    // well, because the lit type, the disabled types and the open editor all depend on which slot
    // is selected.
    bind.show (ParameterIds::fxSlot,
               [this]
               {
                   const auto slot = getParameterInt (fx, ParameterIds::fxSlot);
                   if (!juce::isPositiveAndBelow (slot, quorlan::numEffectSlots))
                       return;
                   routingControls.selectSlot (slot);
                   editControls.setSelectedSlot (slot);
                   refreshEffectSlots();
               });

    r.onSlotEffectChanged = [this] (int slot, int type)
    {
        if (juce::isPositiveAndBelow (slot, quorlan::numEffectSlots))
            bind.writeInt (slotEffect (slot), type);
    };
    // The type matrix belongs to no slot, so the selected one is read from the tree at the moment
    // of the click.
    editControls.onTypeSelected = [this] (int type)
    {
        const auto slot = getParameterInt (fx, ParameterIds::fxSlot);
        if (juce::isPositiveAndBelow (slot, quorlan::numEffectSlots))
            bind.writeInt (slotEffect (slot), type);
    };
    // One slot's new type changes what the other slots may choose, so a change in any of them
    // refreshes all five.
    for (int slot = 0; slot < quorlan::numEffectSlots; ++slot)
        bind.show (slotEffect (slot), [this] { refreshEffectSlots(); });
}

void EffectsPage::addEditors()
{
    // The editors stand in the order of the effect types, so an editor's index is its type.
    editControls.addEffectEditor ([this] { return &bypassEditor; });
    // From here the types run 1 equalizer, 2 and 3 compressors, 4 and 5 distortions, 6 and 7
    // delays, 8 and 9 reverbs, 10 to 13 chorus/phasers and 14 gator. Changing the order would open
    // the wrong editor for a type.
    addEditor ([] { return std::make_unique<EqualizerControls>(); });
    for (int i = 0; i < 2; ++i)
        addEditor ([i] { return std::make_unique<CompressorControls> (i); });
    for (int i = 0; i < 2; ++i)
        addEditor ([i] { return std::make_unique<DistortionControls> (i); });
    for (int i = 0; i < 2; ++i)
        addEditor ([i] { return std::make_unique<DelayControls> (i); });
    for (int i = 0; i < 2; ++i)
        addEditor ([i] { return std::make_unique<ReverbControls> (i); });
    for (int i = 0; i < 4; ++i)
        addEditor ([i] { return std::make_unique<ChorusPhaserControls> (i); });
    addEditor ([] { return std::make_unique<GatorControls>(); });
}

template <class MakeEditor>
void EffectsPage::addEditor (MakeEditor makeEditor)
{
    // makeEditor is captured by copy because the maker outlives this call.
    editControls.addEffectEditor (
        [this, makeEditor]() -> juce::Component*
        {
            auto editor = makeEditor();
            auto bound = std::make_unique<BoundEditor>();
            // Its own binder shows the tree on the editor from the moment it is made.
            bound->binder = std::make_unique<ControlBinder> (fx);
            bindEffectEditor (*bound->binder, *editor);
            bound->editor = std::move (editor);
            // The page owns the editor and hands out a plain pointer. That pointer stays valid as
            // boundEditors grows, since each BoundEditor sits in its own heap allocation.
            return boundEditors.emplace_back (std::move (bound))->editor.get();
        });
}

// Marks are only ever added in the loop, so the old ones are cleared first. With slot 0 selected
// and types 3, 6, 0, 0, 0, type 3 is lit and its editor shown, 6 is disabled, and every slot's
// used list becomes 3 and 6. "BYPASS" is neither disabled nor listed, so several slots can hold
// it.
void EffectsPage::refreshEffectSlots()
{
    const auto selected = getParameterInt (fx, ParameterIds::fxSlot);
    editControls.clearTypes();
    routingControls.clearUsedEffects();

    for (int slot = 0; slot < quorlan::numEffectSlots; ++slot)
    {
        const auto type = getParameterInt (fx, slotEffect (slot));
        if (slot == selected)
        {
            editControls.setTypeLit (type, true);
            editControls.showEditor (type);
        }
        else if (type >= 1 && type < quorlan::numEffectTypes)
        {
            editControls.setTypeDisabled (type, true);
        }
        routingControls.setSlotEffect (slot, type);
        if (type > 0 && type < quorlan::numEffectTypes)
            routingControls.addUsedEffect (type);
    }
}

bool EffectsPage::bindsParameter (const juce::Identifier& id)
{
    // Asks for every editor first, since an editor's binder joins boundEditors only when its maker
    // has run.
    for (int type = 0; type < quorlan::numEffectTypes; ++type)
        editControls.getEditor (type);

    const auto holds = [&id] (const ControlBinder& binder)
    { return binder.getCallbacks().count (id) > 0; };
    for (const auto& bound : boundEditors)
        if (holds (*bound->binder))
            return true;
    return holds (bind) || holds (arpeggiator->getBinder()) || holds (vocoder->getBinder())
           || holds (vocalTune->getBinder());
}

void EffectsPage::paint (juce::Graphics& g)
{
    MainPagesBase::paint (g);
    g.setColour (Palette::textDim.withAlpha (0.5f));
    // Inset by 18 pixels at both ends, the same side margin that resized() uses.
    g.drawHorizontalLine (432, 18.0f, (float) (getWidth() - 18));
}

// Fixed strips are cut from the top and bottom, and the routing controls take what is left between
// them. At a width of 700 the area is 664 wide; the pan controls and their gap leave 488, and the
// chord toggle and caption leave 381 for the tabs.
void EffectsPage::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    auto area = juce::Rectangle<int> (18, 14, juce::jmax (0, W - 36), juce::jmax (0, H - 28));
    editControls.setBounds (area.removeFromTop (148));

    auto strip = area.removeFromBottom (138);
    panControls.setBounds (strip.removeFromRight (164));
    strip.removeFromRight (12);

    auto tabRow = strip.removeFromTop (23);
    // Hidden panels get the same bounds too, so a tab change needs no new layout.
    for (auto* panel : panels)
        panel->setBounds (strip);
    chordToggle.setBounds (tabRow.removeFromRight (27));
    chordCaption.setBounds (tabRow.removeFromRight (80).reduced (4, 0).translated (0, -4));
    tabControls.setBounds (tabRow);

    routingControls.setBounds (area.withTrimmedBottom (19).reduced (0, 12));
}
