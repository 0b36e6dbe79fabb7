// The framework's own start of a standalone plug-in, after one look at the wrapper's settings
// file: the wrapper reads it with the framework's reader as soon as it builds its window.

#include "plugin/SettingsFileCheck.h"

#include <juce_events/juce_events.h>

// Defined by the framework's standalone application.
juce::JUCEApplicationBase* juce_CreateApplication();

extern "C" JUCE_MAIN_FUNCTION
{
    SettingsFileCheck::setAsideUnreadableWrapperSettings (JucePlugin_Name);
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (JUCE_MAIN_FUNCTION_ARGS);
}
