#pragma once

#include "plugin/UserPreferences.h"
#include "plugin/ZeltControlAudioProcessor.h"
#include "plugin/ZeltControlEditor.h"
#include "tests/support/DebugOutput.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace tarvell::test
{
/** Sets an environment variable (or removes it, for an empty optional) and restores the old
    value when it goes. */
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* variableName, std::optional<std::string> value)
        : name (variableName)
    {
        if (const auto* old = std::getenv (name))
            previous = old;
        set (value);
    }

    ~ScopedEnvironment() { set (previous); }

private:
    void set (const std::optional<std::string>& value)
    {
        if (value.has_value())
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }

    const char* name;
    std::optional<std::string> previous;
};

/** Points HOME at a fresh temporary folder, so that no test reads or writes the user's own
    settings; the folder is deleted afterwards. */
class ScopedHome
{
public:
    ScopedHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("tarvell-plugin-home-" + juce::Uuid().toString()))
        , home ("HOME", folder.getFullPathName().toStdString())
    {
        folder.createDirectory();
    }

    ~ScopedHome() { folder.deleteRecursively(); }

    /** Where the editor's own settings are expected on this system. */
    juce::File settingsFile() const
    {
        return folder.getChildFile (".config/Quorlan/Tarvell.settings");
    }

    /** Writes a settings file as a previous run (or a person with a text editor) left it. */
    void storeZoom (const juce::String& zoomText) const
    {
        auto file = settingsFile();
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                              "  <VALUE name=\"zoomFactor\" val=\""
                              + zoomText + "\"/>\n</PROPERTIES>\n");
    }

    const juce::File folder;

private:
    ScopedEnvironment home;
};

/** The processor with the editor it built, taken over the way the wrapper does; the editor is
    destroyed first, then the processor, then whatever they left queued is delivered. */
struct Shell
{
    Shell();
    ~Shell();

    /** As the wrapper does when it deletes the window's content; the processor lives on. */
    void destroyEditor();

    std::unique_ptr<quorlan::ZeltControlAudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace tarvell::test
