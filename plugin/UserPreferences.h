#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <memory>

/** The editor's own settings file, one per process, shared through
    `juce::SharedResourcePointer<UserPreferences>`: the first holder creates it and the last one
    deletes it, which saves any change still pending.

    Whoever changes a setting writes it into `propertiesFile` and then broadcasts its key as the
    action message, so that every listener re-reads it.

    A file that cannot be read safely (see SettingsFileCheck) is left as it is: the settings
    start at their defaults, one line on the debugger output says why, and the file is only
    replaced when a setting changes. */
class UserPreferences : public juce::ActionBroadcaster
{
public:
    /** The key of the window scale, and the action message that announces its change. */
    static constexpr const char* zoomFactorKey = "zoomFactor";

    UserPreferences();
    ~UserPreferences() override;

    /** Where the file lives and how it is written: Tarvell.settings in the Quorlan folder of the
        user's application-data folder, saved 3 s after a change and on destruction. */
    static juce::PropertiesFile::Options getOptions();

    /** The smallest and the largest window scale that a stored zoom may set. */
    static constexpr float minimumZoom = 0.5f;
    static constexpr float maximumZoom = 4.0f;

    /** The stored window scale. A missing entry, and anything that is not a number from
        `minimumZoom` to `maximumZoom`, reads as 1.0, so a damaged or hand-edited file can never
        leave the window too small to use or too large to draw. */
    float getZoomFactor() const;

    /** Stores a new window scale, writes the file at once (a choice the user made must survive
        the program being stopped right after it) and announces it. */
    void setZoomFactor (double zoom);

    /** Writes pending changes now. A settings file that was not read, because it was no
        settings list, is replaced by what is held in memory. */
    void save();

    std::unique_ptr<juce::PropertiesFile> propertiesFile;

private:
    /** The settings file that was refused and is kept until a setting changes; none otherwise. */
    juce::File refusedFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserPreferences)
};
