#pragma once

#include "widgets/SimpleBarGraph.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The last value the synthesizer reported for a performance controller, as a bar from 0 to
    127. */
class ReceivedValueIndicator : public juce::Component
{
public:
    ReceivedValueIndicator();

    SimpleBarGraph& getBar() noexcept { return bar; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SimpleBarGraph bar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReceivedValueIndicator)
};

/** The detail panel of a modulation source that has nothing to edit: its title and, for the
    controllers, the value last received. */
class ModDetails : public juce::Component
{
public:
    ModDetails (juce::String title, bool showReceivedValue);

    const juce::String& getTitle() const noexcept { return title; }
    bool showsReceivedValue() const noexcept { return receivedValue.isVisible(); }
    ReceivedValueIndicator& getReceivedValue() noexcept { return receivedValue; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::String title;
    ReceivedValueIndicator receivedValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModDetails)
};
