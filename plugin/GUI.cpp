#include "plugin/GUI.h"

#include "widgets/Palette.h"

GUI::GUI (juce::ValueTree projectTree)
    : tree (std::move (projectTree))
{
    designWidth = 1067;
    designHeight = 600;
    setSize (designWidth, designHeight);
}

GUI::~GUI() = default;

void GUI::paint (juce::Graphics& g)
{
    g.fillAll (Palette::editorBackground);
}
