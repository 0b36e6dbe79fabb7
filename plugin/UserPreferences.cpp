#include "plugin/UserPreferences.h"

#include <cmath>
#include <limits>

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

    // The framework reads text that is no number as 0; a hand-edited or damaged file must not
    // shrink the window to nothing or make it infinite.
    const auto stored = propertiesFile->getDoubleValue (zoomFactorKey, 1.0);
    if (!(std::isfinite (stored) && stored > 0.0 && stored <= std::numeric_limits<float>::max()))
        return 1.0f;

    const auto zoom = (float) stored;
    return zoom > 0.0f ? zoom : 1.0f;
}
