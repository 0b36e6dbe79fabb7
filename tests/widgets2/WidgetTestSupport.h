#pragma once

#include "MouseEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace widgets2_test
{
using tarvell::test::mouseAt;
using tarvell::test::wheel;

/** Counts the repaint requests a component makes: a cached image attached to it is told about
    each one, even while the component is not on the screen. The component owns the attached
    image; the count is shared so either may go first. Do not render a counted component. */
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& component)
    {
        component.setVisible (true);
        component.setCachedComponentImage (new Probe (counter));
        *counter = 0;
    }

    int count() const { return *counter; }
    void reset() { *counter = 0; }

private:
    struct Probe : juce::CachedComponentImage
    {
        explicit Probe (std::shared_ptr<int> c)
            : counter (std::move (c))
        {
        }
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            ++*counter;
            return true;
        }
        bool invalidate (const juce::Rectangle<int>&) override
        {
            ++*counter;
            return true;
        }
        void releaseResources() override {}
        std::shared_ptr<int> counter;
    };

    std::shared_ptr<int> counter = std::make_shared<int> (0);
};

/** Renders a component on its own into an image of its size. */
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()),
                       juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

inline bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance
           && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance
           && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}
} // namespace widgets2_test
