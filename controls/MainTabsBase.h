#pragma once

#include "widgets/ColourSet.h"
#include "widgets/SimpleTextIndicator.h"
#include "widgets/TabButton.h"

#include <juce_data_structures/juce_data_structures.h>

/** The tall tab buttons of the left column: a radio group of five, each showing its page while
    it is on, and each a live summary of that page drawn on top of the tab.

    A lit tab is a panel with rounded left corners whose right side opens into its page; an
    unlit one is a rounded outline kept clear of the page. */
class MainTabsBase : public TabButton
{
public:
    /** The radio group the five tabs share. */
    static constexpr int radioGroup = 1;

    /** Does not take ownership of `page`. */
    MainTabsBase (juce::String name, juce::Component& page);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
    void resized() override {}

    /** The outline of a lit tab within `r`: rounded on the left, closed or open on the right
        (the open form stops 2 pixels short, so its stroke leaves the page edge to the page). */
    static void makeTabOutline (juce::Path& path, juce::Rectangle<float> r, bool openOnRight);

    /** The section of type `type`: `tree` itself when it is one, else its child of that type
        (a tab may be given the root or the section). */
    static juce::ValueTree sectionOf (const juce::ValueTree& tree, const juce::Identifier& type);

    /** The left column's width, where the captions go; the summaries start one pixel right of
        it. */
    int getColumnWidth() const noexcept { return (int) (0.35 * (getWidth() - 7)); }
    /** The height inside the outline. */
    int getInnerHeight() const noexcept { return juce::jmax (0, getHeight() - 4); }

protected:
    /** The divider between the captions and the summaries. */
    void paintColumnDivider (juce::Graphics& g) const;
    /** A divider between two rows, at `y`. */
    void paintRowDivider (juce::Graphics& g, int y) const;
    /** A caption's bounds in the row from `top`, `height` high. */
    juce::Rectangle<int> captionBounds (int top, int height) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainTabsBase)
};

/** A summary's text, dark (colour 0) until its tab lights it (colour 1). */
inline SimpleTextIndicator tabText (const char* text, const ColourSet& colours, int justification,
                                    juce::Font font)
{
    return { text, colours.size(), colours.data(), justification, std::move (font) };
}
