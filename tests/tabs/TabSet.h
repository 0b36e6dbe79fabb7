#pragma once

#include "controls/EffectsTab.h"
#include "controls/FiltersTab.h"
#include "controls/ModulationTab.h"
#include "controls/OscillatorsTab.h"
#include "controls/PerformTab.h"

#include <array>

namespace tarvell::test
{
/** The five tabs as the window builds and places them, each with a plain stand-in for its page:
    perform on the root, the others on their sections, the modulation tab given "Oscillator",
    "Filter" and "Modulation" in that order. */
struct TabSet
{
    enum Index
    {
        performIndex,
        oscillatorsIndex,
        filtersIndex,
        modulationIndex,
        effectsIndex,
        numTabs
    };

    explicit TabSet (juce::ValueTree root);
    ~TabSet();

    MainTabsBase& tab (int index);
    juce::Component& page (int index) { return pages[(size_t) index]; }

    /** The tabs' bounds at the window's design size. */
    static const std::array<juce::Rectangle<int>, numTabs> windowBounds;

    /** Renders every tab on and off, enabled and disabled (alpha 0.5, as the window shows them
        while the synthesizer is away), one row per tab, on the window's background. */
    juce::Image renderStates();

    /** One tab as the window shows it, on the window's background, at `scale`. */
    juce::Image renderTab (int index, float scale);

    /** The window's background behind the tabs and pages. */
    struct Window : juce::Component
    {
        void paint (juce::Graphics& g) override;
    };

    Window window;
    std::array<juce::Component, numTabs> pages;
    PerformTab perform;
    OscillatorsTab oscillators;
    FiltersTab filters;
    ModulationTab modulation;
    EffectsTab effects;
};
} // namespace tarvell::test
