/*
 * Declares the vocoder panel, whose child widgets a ControlBinder ties to the tree given to the
 * constructor. The order in which the members are declared matters, across the public and private
 * sections.
 */
#pragma once

#include "controls/ControlBinder.h"
#include "controls/SharedShapeTables.h"
#include "widgets/MultiTextControl.h"
#include "widgets/SharedSpriteButton.h"
#include "widgets/SimpleKnob.h"
#include "widgets/SimpleTextIndicator.h"

/** The vocoder panel of the effects page, bound to the "FX" section. */
class VocoderControls : public juce::Component
{
public:
    /* Must match the rows of knobSpecs: a row too few would leave a null parameter pointer for the
       constructor to dereference. */
    static constexpr int numKnobs = 11;

    explicit VocoderControls (juce::ValueTree fxTree);

    /* The index must lie in 0 to numKnobs - 1, as OwnedArray returns null outside its range. */
    SimpleKnob& getKnob (int index) { return *knobs[index]; }
    const SimpleTextIndicator& getKnobCaption (int index) const { return *knobCaptions[index]; }

    /** What the panel shows and edits, for owners that account for every parameter. */
    const ControlBinder& getBinder() const noexcept { return bind; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /* Stands before the toggles because their constructors take its button sprite. */
    juce::SharedResourcePointer<SharedShapeTables> shapes;
    juce::OwnedArray<SimpleKnob> knobs;
    juce::OwnedArray<SimpleTextIndicator> knobCaptions;
    SimpleTextIndicator levelCaption, formantCaption, filtersCaption, gateCaption, sibilanceCaption;

public:
    SharedSpriteButton onToggle, freezeToggle;
    SimpleTextIndicator onCaption, freezeCaption, modeCaption, typeCaption, sourceCaption;
    MultiTextControl modeChooser, typeChooser, sourceChooser;

private:
    /* Declared last, so it is destroyed before the widgets bound to it. */
    ControlBinder bind;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VocoderControls)
};
