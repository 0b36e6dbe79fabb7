#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorlan
{
/** Shows a shared vector drawing fitted into its bounds. It never changes the drawing, which
    other components may show at the same time, and never takes the mouse. */
class IconComponent : public juce::Component
{
public:
    explicit IconComponent (std::shared_ptr<juce::Drawable> drawable);

    const std::shared_ptr<juce::Drawable>& getDrawable() const noexcept { return drawable; }

    void paint (juce::Graphics& g) override;

    juce::RectanglePlacement placement{ juce::RectanglePlacement::centred };

private:
    std::shared_ptr<juce::Drawable> drawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconComponent)
};
} // namespace quorlan
