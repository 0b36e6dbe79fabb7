#pragma once

#include "controls/ArpeggiatorControls.h"
#include "controls/ControlBinder.h"
#include "controls/MainPagesBase.h"
#include "pages/effects/ArpVocoderVocalTuneTabControls.h"
#include "pages/effects/EffectEditControls.h"
#include "pages/effects/EffectRoutingControls.h"
#include "pages/effects/VocalTuneControls.h"
#include "pages/effects/VocoderControls.h"
#include "pages/effects/editors/EffectEditorBindings.h"

#include <memory>
#include <vector>

/** The effects page: five effect slots with their types and amounts, their routing, feedback
    and dry/wet balance, the editor of the selected slot's effect, the pan section, the "Chord"
    switch and the arpeggiator, vocoder and vocal-tune panels. Bound to the "FX" section. */
class EffectsPage : public MainPagesBase
{
public:
    explicit EffectsPage (juce::ValueTree fxTree);
    ~EffectsPage() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Brings the slots, the type matrix, the title and the shown editor in line with "Fx Slot"
        and the five slots' effect types. */
    void refreshEffectSlots();

    /** Whether the page, one of its editors or one of its panels shows and edits `id`. Makes
        the editors not shown yet, to ask their bindings. */
    bool bindsParameter (const juce::Identifier& id);

    EffectEditControls& getEditControls() noexcept { return editControls; }
    EffectRoutingControls& getRoutingControls() noexcept { return routingControls; }
    ArpVocoderVocalTuneTabControls& getTabControls() noexcept { return tabControls; }
    juce::Component& getPanel (int index) { return *panels[index]; }
    PanControls& getPanControls() noexcept { return panControls; }
    juce::Button& getChordToggle() noexcept { return chordToggle; }

private:
    void bindRouting();
    void bindSlots();
    void addEditors();
    /** Adds the maker of the next type's editor, which binds the editor once it is made. */
    template <class MakeEditor>
    void addEditor (MakeEditor makeEditor);

    /** An effect editor made when first shown, with the binder of its controls (declared after
        it, so that it stops listening before the editor goes). */
    struct BoundEditor
    {
        std::unique_ptr<juce::Component> editor;
        std::unique_ptr<ControlBinder> binder;
    };

    juce::SharedResourcePointer<SharedShapeTables> shapes;
    EffectEditControls editControls;
    EffectRoutingControls routingControls;
    ArpVocoderVocalTuneTabControls tabControls;
    juce::OwnedArray<juce::Component> panels;
    ArpeggiatorControls* arpeggiator = nullptr;
    VocoderControls* vocoder = nullptr;
    VocalTuneControls* vocalTune = nullptr;
    SharedSpriteButton chordToggle;
    SimpleTextIndicator chordCaption;
    PanControls panControls;

    juce::Component bypassEditor;
    std::vector<std::unique_ptr<BoundEditor>> boundEditors;

    juce::ValueTree fx;
    ControlBinder bind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsPage)
};
