#include "plugin/GUI.h"

namespace
{
constexpr juce::uint32 editorBackground = 0xff0b0e15;
}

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
    g.fillAll (juce::Colour (editorBackground));
}
