#include "plugin/GUI.h"

#include "model/ParameterIds.h"
#include "widgets/Palette.h"

GUI::GUI (juce::ValueTree projectTree)
    : tree (std::move (projectTree))
    , globalControls (tree)
    , performPage (tree)
    , filtersPage (tree.getChildWithName (ParameterIds::filter),
                   tree.getChildWithName (ParameterIds::global))
    , modulationPage (tree)
    , effectsPage (tree.getChildWithName (ParameterIds::fx))
{
    addAndMakeVisible (globalControls);
    for (auto* page : getPages())
        addChildComponent (page);

    designWidth = 1067;
    designHeight = 600;
    setSize (designWidth, designHeight);

    globalControls.onPatchStep = [this] (bool up)
    {
        if (onPatchStep)
            onPatchStep (up);
    };
}

GUI::~GUI() = default;

juce::Array<juce::Component*> GUI::getPages()
{
    return { &performPage, &filtersPage, &modulationPage, &effectsPage };
}

juce::Array<juce::Component*> GUI::getPagesAndTabs()
{
    auto all = getPages();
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
    for (auto* page : getPages())
        page->setBounds (pageArea);
}
