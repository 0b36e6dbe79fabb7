#pragma once

#include "controls/EffectsTab.h"
#include "controls/FiltersTab.h"
#include "controls/GlobalControls.h"
#include "controls/ModulationTab.h"
#include "controls/OscillatorsTab.h"
#include "controls/PerformTab.h"
#include "pages/effects/EffectsPage.h"
#include "pages/filters/FiltersPage.h"
#include "pages/modulation/ModulationPage.h"
#include "pages/oscillators/OscillatorsPage.h"
#include "pages/perform/PerformPage.h"
#include "plugin/ScalableGUI.h"
#include "plugin/UserPreferences.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

/** The root component of the editor window, laid out at 1067 x 600: the global strip at the
    top left, the five tabs below it and the page that the chosen tab shows on the right. */
class GUI : public ScalableGUI
{
public:
    /** Builds every page and tab on its sections of the patch tree (keeps a reference to it). */
    explicit GUI (juce::ValueTree projectTree);
    ~GUI() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The synthesizer's connection as the window shows it: connected, the pages and tabs are
        enabled and opaque; disconnected, they ignore the mouse and are drawn half transparent,
        and the strip says "Disconnected". */
    void showConnected();
    void showDisconnected();

    /** Steps the synthesizer to the next (true) or previous (false) patch; empty until the
        owner connects it. */
    std::function<void (bool up)> onPatchStep;

    GlobalControls& getGlobalControls() noexcept { return globalControls; }
    /** The five pages, in the order perform, oscillators, filters, modulation, effects. */
    juce::Array<juce::Component*> getPages();
    /** The five tabs, in the same order. */
    juce::Array<juce::Button*> getTabs();
    /** The pages, then the tabs. */
    juce::Array<juce::Component*> getPagesAndTabs();

private:
    void showConnection (bool connected);

    juce::ValueTree tree;
    // Before the strip, whose size menu reads and stores the zoom in it.
    juce::SharedResourcePointer<UserPreferences> preferences;
    GlobalControls globalControls;
    PerformPage performPage;
    OscillatorsPage oscillatorsPage;
    FiltersPage filtersPage;
    ModulationPage modulationPage;
    EffectsPage effectsPage;
    PerformTab performTab;
    OscillatorsTab oscillatorsTab;
    FiltersTab filtersTab;
    ModulationTab modulationTab;
    EffectsTab effectsTab;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GUI)
};
