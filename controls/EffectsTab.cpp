/*
 * Draws a page tab whose lamps follow the effects section of the project tree. The constructor
 * builds the lamps, makes them children and then registers one callback per parameter with the
 * binder; each callback reads its value from the section again and picks the lamp's colour index.
 * Nothing here writes to the tree.
 */
#include "controls/EffectsTab.h"

#include "model/ParameterIds.h"
#include "model/ProjectTree.h"
#include "widgets/Fonts.h"
#include "widgets/MakeChildrenClickThrough.h"
#include "widgets/Palette.h"

namespace
{
// Indexed by slot in step with slotLamps, so it needs numSlots entries in slot order.
const juce::Identifier slotSelects[] = {
    ParameterIds::fxSlot1EffectSelect, ParameterIds::fxSlot2EffectSelect,
    ParameterIds::fxSlot3EffectSelect, ParameterIds::fxSlot4EffectSelect,
    ParameterIds::fxSlot5EffectSelect,
};

SimpleTextIndicator lamp (const char* text, int justification)
{
    return tabText (text, Palette::textDimSkyBlueColours, justification, getRegularFont14());
}
} // namespace

// The binder is built from fx, so fx has to be declared before it. Being the last member, the
// binder is also destroyed first, while the lamps its callbacks refer to still exist.
EffectsTab::EffectsTab (juce::Component& page, juce::ValueTree tree)
    : MainTabsBase ("Effects Tab", page)
    , caption (tabText ("Effects", Palette::textDimBrightColours, juce::Justification::left,
                        getSemiboldFont16()))
    , arp (lamp ("Arp", juce::Justification::left))
    , vocoder (lamp ("Voc", juce::Justification::centred))
    , vocalTune (lamp ("VT", juce::Justification::right))
    , fx (sectionOf (tree, ParameterIds::fx))
    , bind (fx)
{
    // The lamps are made before any callback is registered, because the callbacks dereference
    // them. Slot 0 is labelled "1".
    for (int slot = 0; slot < numSlots; ++slot)
        slotLamps[(size_t) slot] = std::make_unique<SimpleTextIndicator> (
            juce::String (slot + 1), Palette::textDimSkyBlueColours.size(),
            Palette::textDimSkyBlueColours.data(), juce::Justification::left, getRegularFont14());

    addAndMakeVisible (caption);
    for (auto& slotLamp : slotLamps)
        addAndMakeVisible (*slotLamp);
    addAndMakeVisible (arp);
    addAndMakeVisible (vocoder);
    addAndMakeVisible (vocalTune);
    makeChildrenClickThrough (*this);

    // A slot lamp is lit while the slot holds an effect (0 is bypass).
    for (int slot = 0; slot < numSlots; ++slot)
        bind.show (slotSelects[slot],
                   [this, slot]
                   {
                       // The parameter holds an effect number, not a colour index, so every
                       // non-zero value is folded to 1: effect 3 lights the lamp just as effect 1
                       // does.
                       slotLamps[(size_t) slot]->setColourIndex (
                           getParameterInt (fx, slotSelects[slot]) != 0 ? 1 : 0);
                   });
    // Here the value itself serves as the colour index, 0 for off and 1 for on.
    bind.show (ParameterIds::arpeggiatorOn,
               [this] { arp.setColourIndex (getParameterInt (fx, ParameterIds::arpeggiatorOn)); });
    bind.show (ParameterIds::vocoderOn,
               [this] { vocoder.setColourIndex (getParameterInt (fx, ParameterIds::vocoderOn)); });
    bind.show (ParameterIds::vocalTuneMode,
               [this] {
                   // A mode, not a switch, so as with the slots any value but 0 lights the lamp.
                   vocalTune.setColourIndex (
                       getParameterInt (fx, ParameterIds::vocalTuneMode) != 0 ? 1 : 0);
               });
}

EffectsTab::~EffectsTab() = default;

void EffectsTab::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    MainTabsBase::paintButton (g, highlighted, down);
    // Drawn after the base class has painted, so that the divider stays on top.
    paintColumnDivider (g);
}

void EffectsTab::resized()
{
    // At a width of 300 the left column takes 105, and the caption 85 of it from x = 10. The gaps
    // and five lamps of 15 leave 88 for the three named lamps.
    auto area = getLocalBounds();
    auto left = area.removeFromLeft ((int) (getWidth() * 0.35));
    caption.setBounds (left.getX() + 10, 0, juce::jmax (0, left.getWidth() - 20), getHeight());

    area.removeFromLeft (8);
    area.removeFromRight (16);
    for (auto& slotLamp : slotLamps)
        slotLamp->setBounds (area.removeFromLeft (15));
    area.removeFromLeft (8);

    // Integer division: 88 gives three lamps of 29 and leaves one pixel unused at the right.
    const auto third = area.getWidth() / 3;
    arp.setBounds (area.removeFromLeft (third));
    vocoder.setBounds (area.removeFromLeft (third));
    vocalTune.setBounds (area.removeFromLeft (third));
}
