#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>

/** A look at a settings file before the framework's reader gets it. That reader blocks on a
    pipe, takes time that grows with the square of the number of values, and recurses once per
    level of nesting; a file that it could not read safely is never given to it. */
namespace SettingsFileCheck
{
/** The largest settings file that is read. */
constexpr juce::int64 largestFile = 1 << 20;

/** The deepest nesting of elements that is read: the list, its values, and a value that is an
    element of its own (the audio set-up) with a few levels below it. */
constexpr int deepestNesting = 16;

/** Why the file at `file` must not be read, as the end of a sentence ("it is not a regular
    file"); empty when it may be read, which includes a file that does not exist. Nothing is
    opened before the file is known to be a regular one, and at most `largestFile` bytes and one
    more are read. */
juce::String whyNotReadable (const juce::File& file);

/** The file's path for the standard library. The framework's names are UTF-8, which a plain
    string would give to Windows in the machine's code page (wrong for a user folder with
    letters outside it). */
std::filesystem::path pathOf (const juce::File& file);

/** The standalone wrapper's own settings file, where the framework's application of that name
    keeps it. */
juce::File wrapperSettingsFile (const juce::String& applicationName);

/** Moves an unreadable wrapper settings file aside to a new name beside it, so that the wrapper
    starts with its defaults and the user's file is kept; one line on the debugger output says
    so. To be called before the wrapper's application object reads its settings. */
void setAsideUnreadableWrapperSettings (const juce::String& applicationName);
} // namespace SettingsFileCheck
