#pragma once

#include "widgets/FittedTextIndicator.h"
#include "widgets/MultiTextControl.h"

#include <functional>

/** The noise source's colour. Binds nothing: a callback out, a silent setter in. */
class NoiseControls : public juce::Component
{
public:
    NoiseControls();

    std::function<void (int)> onTypeChange;

    void setType (int index);

    MultiTextControl& getTypeChooser() noexcept { return typeChooser; }
    FittedTextIndicator& getTypeCaption() noexcept { return typeCaption; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    FittedTextIndicator typeCaption;
    MultiTextControl typeChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoiseControls)
};
