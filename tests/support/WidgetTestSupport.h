#pragma once

// Helpers for driving and looking at widgets without a screen: mouse gestures, the items of a
// menu, images of solid film strips, renders of a component, a repaint counter and a sheet
// component for screenshots.

#include "MouseEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace tarvell::test
{
/** Presses at (10, 50) and drags vertically by each of `dys` in turn, in pixels from the press
    (negative = up). */
inline void pressAndDrag (juce::Component& component, std::initializer_list<int> dys)
{
    const juce::Point<int> start (10, 50);
    component.mouseDown (mouseAt (component, start));
    for (auto dy : dys)
        component.mouseDrag (mouseAt (component, start.translated (0, dy), start));
}

inline void turnWheel (juce::Component& component, float deltaY)
{
    component.mouseWheelMove (mouseAt (component, { 5, 5 }), wheel (deltaY));
}

/** The items of a menu, flattened. */
struct MenuItemInfo
{
    int id;
    juce::String text;
    bool enabled, ticked;
};

inline std::vector<MenuItemInfo> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItemInfo> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();
        if (item.itemID != 0)
            items.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked });
    }
    return items;
}

/** A strip of solid frames, frame i in frameColour (i), each frameWidth x frameHeight. */
inline juce::Colour frameColour (int frame)
{
    return juce::Colour::fromHSV ((float) (frame % 12) / 12.0f, 0.9f,
                                  0.35f + 0.05f * (float) (frame / 12 % 12), 1.0f);
}

inline juce::Image solidStrip (int numFrames, bool vertical, int frameWidth, int frameHeight)
{
    juce::Image image (juce::Image::ARGB, vertical ? frameWidth : frameWidth * numFrames,
                       vertical ? frameHeight * numFrames : frameHeight, true);
    juce::Graphics g (image);
    for (int i = 0; i < numFrames; ++i)
    {
        g.setColour (frameColour (i));
        g.fillRect (vertical ? juce::Rectangle<int> (0, i * frameHeight, frameWidth, frameHeight)
                             : juce::Rectangle<int> (i * frameWidth, 0, frameWidth, frameHeight));
    }
    return image;
}

/** Renders a component on its own into an image of its size. */
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()),
                       juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

/** The colour at the centre of the component as it paints itself. */
inline juce::Colour centreColour (juce::Component& component)
{
    return render (component).getPixelAt (component.getWidth() / 2, component.getHeight() / 2);
}

inline bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance
           && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance
           && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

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

/** A component that owns the widgets a screenshot sheet shows. */
class SheetComponent : public juce::Component
{
protected:
    void add (std::unique_ptr<juce::Component> child, juce::Rectangle<int> bounds)
    {
        child->setBounds (bounds);
        addAndMakeVisible (*child);
        children.push_back (std::move (child));
    }

private:
    std::vector<std::unique_ptr<juce::Component>> children;
};
} // namespace tarvell::test
