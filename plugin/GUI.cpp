/*
 * Builds the editor window on one patch tree and switches it between its connected and
 * disconnected look. The constructor gives the pages and tabs their parts of the tree, wires the
 * strip's callbacks and turns on the oscillators tab last. getPages() and getTabs() feed the
 * constructor, the layout and the connection display, so a new page or tab must be entered there
 * too.
 */
#include "plugin/GUI.h"

#include "model/ParameterIds.h"
#include "widgets/Palette.h"

namespace
{
// A ValueTree shares its data, so edits made through the result reach the whole patch. An absent
// section comes back as an invalid tree; no child is created.
juce::ValueTree section (const juce::ValueTree& root, const juce::Identifier& id)
{
    return root.getChildWithName (id);
}
} // namespace

GUI::GUI (juce::ValueTree projectTree)
    : tree (std::move (projectTree))
    , globalControls (tree)
    , performPage (tree)
    , oscillatorsPage (section (tree, ParameterIds::oscillator),
                       section (tree, ParameterIds::global))
    , filtersPage (section (tree, ParameterIds::filter), section (tree, ParameterIds::global))
    , modulationPage (tree)
    , effectsPage (section (tree, ParameterIds::fx))
    , performTab (performPage, tree)
    , oscillatorsTab (oscillatorsPage, section (tree, ParameterIds::oscillator))
    , filtersTab (filtersPage, section (tree, ParameterIds::filter))
    // The tab finds each section by its name, whatever the order they come in.
    , modulationTab (modulationPage, section (tree, ParameterIds::oscillator),
                     section (tree, ParameterIds::filter), section (tree, ParameterIds::modulation))
    , effectsTab (effectsPage, section (tree, ParameterIds::fx))
{
    addAndMakeVisible (globalControls);
    for (auto* page : getPages())
        addChildComponent (page);
    for (auto* tab : getTabs())
        addAndMakeVisible (tab);

    designWidth = 1067;
    designHeight = 600;
    setSize (designWidth, designHeight);

    // The zoom as the editor applies it to this window, not whatever text the file holds; a
    // stored choice makes the editor follow.
    globalControls.zoomInUse = [this] { return preferences->getZoomFactor(); };
    globalControls.onZoomChosen = [this] (double zoom) { preferences->setZoomFactor (zoom); };

    // The member is looked up at each call, so the owner may set it after construction; while it
    // is empty a step does nothing.
    globalControls.onPatchStep = [this] (bool up)
    {
        if (onPatchStep)
            onPatchStep (up);
    };

    // The notification lets the tab's listeners react as they would to a click; without it only
    // the toggle state would change.
    oscillatorsTab.setToggleState (true, juce::sendNotification);
}

GUI::~GUI() = default;

juce::Array<juce::Component*> GUI::getPages()
{
    return { &performPage, &oscillatorsPage, &filtersPage, &modulationPage, &effectsPage };
}

juce::Array<juce::Button*> GUI::getTabs()
{
    return { &performTab, &oscillatorsTab, &filtersTab, &modulationTab, &effectsTab };
}

juce::Array<juce::Component*> GUI::getPagesAndTabs()
{
    auto all = getPages();
    for (auto* tab : getTabs())
        all.add (tab);
    return all;
}

void GUI::showConnected()
{
    showConnection (true);
}

void GUI::showDisconnected()
{
    showConnection (false);
}

void GUI::showConnection (bool connected)
{
    // The strip is told of the state but not disabled, as it is not among the pages and tabs.
    globalControls.setConnected (connected);
    const auto pagesAndTabs = getPagesAndTabs();
    for (auto* component : pagesAndTabs)
        component->setEnabled (connected);
    for (auto* component : pagesAndTabs)
        component->setAlpha (connected ? 1.0f : 0.5f);
}

void GUI::paint (juce::Graphics& g)
{
    g.fillAll (Palette::editorBackground);
}

void GUI::resized()
{
    auto r = getLocalBounds();
    r.removeFromLeft (2);
    auto column = r.removeFromLeft (290);
    const auto pageArea = getLocalBounds().withTrimmedLeft (292);

    globalControls.setBounds (column.removeFromTop (199));
    // The tabs reach 6 pixels into the page area, so a lit tab opens into its page.
    auto tabs = column.withWidth (296);
    performTab.setBounds (tabs.removeFromTop (36));
    oscillatorsTab.setBounds (tabs.removeFromTop (160));
    filtersTab.setBounds (tabs.removeFromTop (68));
    modulationTab.setBounds (tabs.removeFromTop (100));
    // Takes what is left: 600 - (199 + 36 + 160 + 68 + 100) = 37 pixels, so changing a height
    // above changes this one.
    effectsTab.setBounds (tabs);

    // Hidden pages are placed too, so showing one needs no new layout.
    for (auto* page : getPages())
        page->setBounds (pageArea);
}
