#include "ShellFixture.h"

#include "plugin/SettingsFileCheck.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using tarvell::test::ScopedHome;

TEST (UserPreferences, KeepsTheZoomInTarvellSettingsInTheQuorlanFolderOfTheUsersApplicationData)
{
    ScopedHome home;
    const auto file = home.settingsFile();
    ASSERT_FALSE (file.exists());

    {
        // Both pointers share one object, which is destroyed when the second of them leaves this
        // block.
        juce::SharedResourcePointer<UserPreferences> first;
        juce::SharedResourcePointer<UserPreferences> second;
        EXPECT_EQ (&*first, &*second);
        EXPECT_EQ (first->propertiesFile->getFile(), file);
        first->propertiesFile->setValue ("zoomFactor", 1.75);
    }
    // The last holder's release saved the change.
    ASSERT_TRUE (file.existsAsFile());
    const auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    const auto* value = xml->getChildByAttribute ("name", "zoomFactor");
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->getDoubleAttribute ("val"), 1.75);

    // Written while no holder exists, so the next one builds a new object and reads 1.25 from the
    // file.
    home.storeZoom ("1.25");
    juce::SharedResourcePointer<UserPreferences> later;
    EXPECT_EQ (later->getZoomFactor(), 1.25f);
}

TEST (UserPreferences, ReadsAZoomOutsideHalfToFourTimesAsOne)
{
    struct Case
    {
        std::optional<juce::String> stored;
        float zoom;
    };
    const Case cases[] = {
        { std::nullopt, 1.0f },
        { "0.75", 0.75f },
        { "2", 2.0f },
        { "0.5", 0.5f },
        { "4", 4.0f },
        { "3.999", 3.999f },
        { "0.49", 1.0f },
        { "4.01", 1.0f },
        { "0.002", 1.0f },
        { "20", 1.0f },
        { "28", 1.0f },
        { "29", 1.0f },
        { "1e-4", 1.0f },
        { "0", 1.0f },
        { "-0", 1.0f },
        { "-2", 1.0f },
        { "nan", 1.0f },
        { "inf", 1.0f },
        { "-inf", 1.0f },
        { "1e400", 1.0f },
        { "1e300", 1.0f },
        { "1e-60", 1.0f },
        { "big", 1.0f },
        { "", 1.0f },
        // Only a number in full counts, whatever the framework's reading of its start says.
        { "1.5abc", 1.0f },
        { "2,5", 1.0f },
        { "1.5.2", 1.0f },
        { "0x2", 1.0f },
        { " 1.5 ", 1.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.value_or ("(none)"));
        ScopedHome home;
        if (c.stored.has_value())
            home.storeZoom (*c.stored);
        juce::SharedResourcePointer<UserPreferences> preferences;
        EXPECT_EQ (preferences->getZoomFactor(), c.zoom);
    }
}

namespace
{
/** Settings files that the framework's reader would hang or crash on, or take too long over,
    made at `file`; each case names what the file is. */
struct BadSettingsFile
{
    const char* what;
    std::function<void (const juce::File& file)> make;
};

std::string nested (int levels)
{
    std::string text = "<PROPERTIES>";
    for (int level = 0; level < levels; ++level)
        text += "<a>";
    return text;
}

const std::vector<BadSettingsFile>& badSettingsFiles()
{
    static const std::vector<BadSettingsFile> files{
        { "a pipe", [] (const juce::File& f)
          { ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); } },
        { "a folder", [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory()); } },
        { "more than 1 MB",
          [] (const juce::File& f)
          {
              std::string text = "<PROPERTIES>";
              while (text.size() <= (1u << 20))
                  text += "<VALUE name=\"k" + std::to_string (text.size()) + "\" val=\"1\"/>";
              f.replaceWithText (text + "</PROPERTIES>");
          } },
        { "nested 200,000 deep",
          [] (const juce::File& f) { f.replaceWithText (nested (200000)); } },
        { "nested 17 deep and closed",
          [] (const juce::File& f)
          {
              std::string closing;
              for (int level = 0; level < 16; ++level)
                  closing += "</a>";
              f.replaceWithText (nested (16) + closing + "</PROPERTIES>");
          } },
        { "text with trailing junk",
          [] (const juce::File& f)
          {
              f.replaceWithText ("<PROPERTIES><VALUE name=\"zoomFactor\" val=\"1.5\"/>"
                                 "</PROPERTIES>\n"
                                 + nested (100));
          } },
        { "a list that is never closed",
          [] (const juce::File& f) { f.replaceWithText ("<PROPERTIES><VALUE name=\"a\""); } },
        { "random bytes",
          [] (const juce::File& f)
          {
              juce::MemoryBlock bytes (4096);
              juce::Random random (99);
              random.fillBitsRandomly (bytes.getData(), bytes.getSize());
              f.replaceWithData (bytes.getData(), bytes.getSize());
          } },
    };
    return files;
}

/** The type and size of what is at `file`, to see that it was left as it was. */
std::pair<std::filesystem::file_type, std::uintmax_t> shapeOf (const juce::File& file)
{
    const std::filesystem::path path (file.getFullPathName().toStdString());
    std::error_code error;
    const auto type = std::filesystem::symlink_status (path, error).type();
    return { type,
             type == std::filesystem::file_type::regular ? std::filesystem::file_size (path) : 0 };
}
} // namespace

TEST (SettingsFileCheck, AcceptsSettingsListsAndRefusesWhatTheFrameworkCouldNotReadSafely)
{
    ScopedHome home;
    const auto file = home.folder.getChildFile ("checked.settings");
    EXPECT_EQ (SettingsFileCheck::whyNotReadable (file), "") << "a missing file starts empty";

    for (const char* good :
         { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"a\" "
           "val=\"x>y\"/>\n  <VALUE name=\"audioSetup\">\n    <DEVICESETUP deviceType=\"ALSA\"/>"
           "\n  </VALUE>\n</PROPERTIES>\n<!-- a comment -->\n",
           "\xEF\xBB\xBF<PROPERTIES/>" })
    {
        SCOPED_TRACE (good);
        std::ofstream (file.getFullPathName().toStdString(), std::ios::binary) << good;
        EXPECT_EQ (SettingsFileCheck::whyNotReadable (file), "");
    }

    for (const auto& bad : badSettingsFiles())
    {
        SCOPED_TRACE (bad.what);
        ASSERT_TRUE (file.deleteRecursively());
        bad.make (file);
        EXPECT_NE (SettingsFileCheck::whyNotReadable (file), "");
    }
}

TEST (UserPreferences, StartWithTheDefaultsFromABadFileAndReplaceItOnlyWhenASettingChanges)
{
    for (const auto& bad : badSettingsFiles())
    {
        SCOPED_TRACE (bad.what);
        ScopedHome home;
        const auto file = home.settingsFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        bad.make (file);
        const auto before = shapeOf (file);
        {
            tarvell::test::DebugOutputCapture output;
            juce::SharedResourcePointer<UserPreferences> preferences;
            EXPECT_EQ (preferences->getZoomFactor(), 1.0f);
            const auto lines = output.lines();
            ASSERT_EQ (lines.size(), 1u);
            EXPECT_NE (
                lines[0].find ("\"" + file.getFullPathName().toStdString() + "\" not read ("),
                std::string::npos)
                << lines[0];
            EXPECT_NE (lines[0].find ("default settings"), std::string::npos) << lines[0];
        }
        EXPECT_EQ (shapeOf (file), before) << "kept while nothing changed";

        {
            juce::SharedResourcePointer<UserPreferences> preferences;
            preferences->setZoomFactor (1.5);
            ASSERT_TRUE (file.existsAsFile());
            EXPECT_EQ (SettingsFileCheck::whyNotReadable (file), "");
        }
        juce::SharedResourcePointer<UserPreferences> later;
        EXPECT_EQ (later->getZoomFactor(), 1.5f);
    }
}

TEST (UserPreferences, AChosenZoomIsOnDiskAtOnce)
{
    ScopedHome home;
    juce::SharedResourcePointer<UserPreferences> preferences;
    preferences->setZoomFactor (1.75);
    const auto xml = juce::XmlDocument::parse (home.settingsFile());
    ASSERT_NE (xml, nullptr);
    const auto* value = xml->getChildByAttribute ("name", "zoomFactor");
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->getDoubleAttribute ("val"), 1.75);
}

TEST (WrapperSettings, ABadFileIsMovedAsideBeforeTheWrapperReadsItAndAGoodOneIsLeft)
{
    for (const auto& bad : badSettingsFiles())
    {
        SCOPED_TRACE (bad.what);
        ScopedHome home;
        const auto file = SettingsFileCheck::wrapperSettingsFile ("Tarvell Editor");
        EXPECT_EQ (file, home.folder.getChildFile (".config/Tarvell Editor.settings"));
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        bad.make (file);
        const auto before = shapeOf (file);

        tarvell::test::DebugOutputCapture output;
        SettingsFileCheck::setAsideUnreadableWrapperSettings ("Tarvell Editor");
        EXPECT_FALSE (std::filesystem::exists (
            std::filesystem::symlink_status (file.getFullPathName().toStdString())));
        const auto kept = file.getSiblingFile ("Tarvell Editor.settings.unreadable");
        EXPECT_EQ (shapeOf (kept), before);
        const auto lines = output.lines();
        ASSERT_EQ (lines.size(), 1u);
        EXPECT_NE (lines[0].find (kept.getFullPathName().toStdString()), std::string::npos)
            << lines[0];
    }

    ScopedHome home;
    const auto file = SettingsFileCheck::wrapperSettingsFile ("Tarvell Editor");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    file.replaceWithText ("<PROPERTIES><VALUE name=\"windowX\" val=\"10\"/></PROPERTIES>");
    tarvell::test::DebugOutputCapture output;
    SettingsFileCheck::setAsideUnreadableWrapperSettings ("Tarvell Editor");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (output.lines().empty());
}
