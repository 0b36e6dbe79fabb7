#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The base of the five editor pages: a rounded panel in the page colour with a bright
    outline. The page's children lie on it. */
class MainPagesBase : public juce::Component
{
public:
    explicit MainPagesBase (const juce::String& name);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPagesBase)
};
