#pragma once

#include "widgets/FittedTextIndicator.h"
#include "widgets/MultiTextControl.h"

#include <functional>

/** The voice mode: mono, mono with auto-glide, the two polyphonic modes or mono 2. Binds
    nothing: a callback out, a silent setter in. */
class PolyphonyControls : public juce::Component
{
public:
    PolyphonyControls();

    std::function<void (int)> onModeChange;

    void setMode (int index);

    MultiTextControl& getModeChooser() noexcept { return modeChooser; }
    FittedTextIndicator& getCaption() noexcept { return caption; }

    void resized() override;

private:
    FittedTextIndicator caption;
    MultiTextControl modeChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PolyphonyControls)
};
