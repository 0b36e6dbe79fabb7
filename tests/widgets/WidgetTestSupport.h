#pragma once

#include "MouseEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace widget_test
{
using tarvell::test::mouseAt;
using tarvell::test::mouseEvent;
using tarvell::test::wheel;

/** Presses at the centre and drags vertically by `dy` pixels (negative = up). */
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

/** The colour at the centre of the component as it paints itself. */
inline juce::Colour centreColour (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image.getPixelAt (component.getWidth() / 2, component.getHeight() / 2);
}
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
} // namespace widget_test
