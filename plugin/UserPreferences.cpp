#include "plugin/UserPreferences.h"

#include "plugin/SettingsFileCheck.h"

#include <charconv>
#include <string>

UserPreferences::UserPreferences()
{
    const auto options = getOptions();
    const auto file = options.getDefaultFile();
    const auto reason = SettingsFileCheck::whyNotReadable (file);
    if (reason.isEmpty())
    {
        propertiesFile = std::make_unique<juce::PropertiesFile> (options);
        return;
    }
    juce::Logger::outputDebugString ("Settings file \"" + file.getFullPathName() + "\" not read ("
                                     + reason
                                     + "): starting with the default settings; the file is kept "
                                       "until a setting is changed");
    refusedFile = file;
    // Held in memory only until a change replaces the refused file.
    propertiesFile = std::make_unique<juce::PropertiesFile> (juce::File(), options);
}

UserPreferences::~UserPreferences()
{
    if (propertiesFile->needsToBeSaved())
        save();
}

juce::PropertiesFile::Options UserPreferences::getOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Tarvell";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
    // The framework would put a folder name straight under the home folder here; the
    // application-data folder of these systems is ~/.config, where the wrapper keeps its file too.
    options.folderName = "~/.config/Quorlan";
#else
    options.folderName = "Quorlan";
#endif
    return options;
}

float UserPreferences::getZoomFactor() const
{
    // The framework reads the number at the start of a text and ignores the rest ("2,5" as 2):
    // only a text that is a number in full counts. A window of a few pixels cannot be used to
    // set the zoom back, and one of many times the screen takes gigabytes to draw.
    const auto text = propertiesFile->getValue (zoomFactorKey).trim().toStdString();
    double stored = 0.0;
    const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), stored);
    if (error != std::errc() || end != text.data() + text.size()
        || !(stored >= (double) minimumZoom && stored <= (double) maximumZoom))
        return 1.0f;

    return (float) stored;
}

void UserPreferences::setZoomFactor (double zoom)
{
    propertiesFile->setValue (zoomFactorKey, zoom);
    save();
    sendActionMessage (zoomFactorKey);
}

void UserPreferences::save()
{
    if (refusedFile != juce::File())
    {
        // A change replaces the file that could not be read, as any save of it would. What
        // cannot be removed (a folder with files in it) stays, and the settings stay in memory.
        const auto path = SettingsFileCheck::pathOf (refusedFile);
        std::error_code error;
        std::filesystem::remove (path, error);
        if (std::filesystem::exists (std::filesystem::symlink_status (path, error)))
            return;
        auto replacement = std::make_unique<juce::PropertiesFile> (refusedFile, getOptions());
        replacement->addAllPropertiesFrom (*propertiesFile);
        propertiesFile = std::move (replacement);
        refusedFile = juce::File();
    }
    propertiesFile->saveIfNeeded();
}
