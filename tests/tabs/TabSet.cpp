/*
 * Builds the five tabs on one patch tree inside a window component and renders them to images for
 * the tests. The constructor adds hidden pages first and the tabs after them. Both render methods
 * take their pictures through the window, so a tab appears with its background and its alpha.
 */
#include "TabSet.h"

#include "model/ParameterIds.h"
#include "widgets/Palette.h"

namespace tarvell::test
{
// The rows touch without gaps: each y is the previous y plus its height, 199 + 36 = 235 up to 563
// + 37 = 600, the window's height.
const std::array<juce::Rectangle<int>, TabSet::numTabs> TabSet::windowBounds{ {
    { 2, 199, 296, 36 },
    { 2, 235, 296, 160 },
    { 2, 395, 296, 68 },
    { 2, 463, 296, 100 },
    { 2, 563, 296, 37 },
} };

// The pages are declared before the tabs, so they exist when the tabs take them here and outlive
// them on destruction.
TabSet::TabSet (juce::ValueTree root)
    : perform (pages[performIndex], root)
    , oscillators (pages[oscillatorsIndex], root.getChildWithName (ParameterIds::oscillator))
    , filters (pages[filtersIndex], root.getChildWithName (ParameterIds::filter))
    , modulation (pages[modulationIndex], root.getChildWithName (ParameterIds::oscillator),
                  root.getChildWithName (ParameterIds::filter),
                  root.getChildWithName (ParameterIds::modulation))
    , effects (pages[effectsIndex], root.getChildWithName (ParameterIds::fx))
{
    window.setSize (1067, 600);
    const char* const names[] = { "Perform Page", "Oscillators Page", "Filters Page",
                                  "Modulation Page", "Effects Page" };
    for (int i = 0; i < numTabs; ++i)
    {
        pages[(size_t) i].setName (names[i]);
        pages[(size_t) i].setBounds (292, 0, 775, 600);
        window.addChildComponent (pages[(size_t) i]);
    }
    // A second loop puts every tab in front of every page. The order matters because they overlap:
    // tabs reach x = 298 while pages start at 292.
    for (int i = 0; i < numTabs; ++i)
    {
        window.addAndMakeVisible (tab (i));
        tab (i).setBounds (windowBounds[(size_t) i]);
    }
}

TabSet::~TabSet() = default;

void TabSet::Window::paint (juce::Graphics& g)
{
    g.fillAll (Palette::editorBackground);
}

MainTabsBase& TabSet::tab (int index)
{
    // The order must match the Index enum, and index must lie within 0 to numTabs - 1, as nothing
    // checks it.
    MainTabsBase* const tabs[] = { &perform, &oscillators, &filters, &modulation, &effects };
    return *tabs[index];
}

juce::Image TabSet::renderTab (int index, float scale)
{
    const auto bounds = tab (index).getBounds();
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) bounds.getWidth() * scale),
                       juce::roundToInt ((float) bounds.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (Palette::editorBackground);
    // The snapshot is already scaled, so it goes in pixel for pixel: a 296 x 160 tab at scale 3
    // fills 888 x 480.
    g.drawImageAt (window.createComponentSnapshot (bounds, true, scale), 0, 0);
    return image;
}

juce::Image TabSet::renderStates()
{
    constexpr int gap = 8;
    constexpr int columns = 4;
    const auto cellWidth = windowBounds[0].getWidth() + gap;
    // One gap above the first row and one below each row: 8 + 401 + 5 * 8 = 449.
    auto height = gap;
    for (const auto& bounds : windowBounds)
        height += bounds.getHeight() + gap;

    juce::Image sheet (juce::Image::ARGB, gap + columns * cellWidth, height, true);
    juce::Graphics g (sheet);
    g.fillAll (Palette::editorBackground);

    for (int column = 0; column < columns; ++column)
    {
        // Columns from left to right: on, off, on but disabled, off and disabled.
        const auto on = column % 2 == 0;
        const auto enabled = column < 2;
        auto y = gap;

        for (int i = 0; i < numTabs; ++i)
        {
            auto& t = tab (i);
            t.setToggleState (on, juce::dontSendNotification);
            t.setEnabled (enabled);
            t.setAlpha (enabled ? 1.0f : 0.5f);
            // Taken from the window because a component's snapshot of itself ignores its own
            // alpha, which would lose the dimming.
            g.drawImageAt (window.createComponentSnapshot (t.getBounds()), gap + column * cellWidth,
                           y);
            t.setToggleState (false, juce::dontSendNotification);
            t.setEnabled (true);
            t.setAlpha (1.0f);
            y += t.getHeight() + gap;
        }
    }

    return sheet;
}
} // namespace tarvell::test
