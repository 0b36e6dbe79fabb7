#include "plugin/UserPreferences.h"

UserPreferences::UserPreferences()
    : propertiesFile (std::make_unique<juce::PropertiesFile> (getOptions()))
{
}

UserPreferences::~UserPreferences() = default;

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
    if (!propertiesFile->containsKey (zoomFactorKey))
        return 1.0f;

    // The framework reads text that is no number as 0. A window of a few pixels cannot be used
    // to set the zoom back, and one of many times the screen takes gigabytes to draw.
    const auto stored = propertiesFile->getDoubleValue (zoomFactorKey, 1.0);
    if (!(stored >= (double) minimumZoom && stored <= (double) maximumZoom))
        return 1.0f;

    return (float) stored;
}
