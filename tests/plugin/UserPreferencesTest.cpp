/*
 * Checks where the zoom setting is stored, when it is written and which stored values are
 * accepted. Each test points HOME at a temporary folder before it first touches the shared
 * preferences.
 */
#include "ShellFixture.h"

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
    // The limits 0.5 and 4 are themselves accepted. A value beyond them is replaced by 1 and not
    // moved to the nearer limit, so 4.01 gives 1, as does text that is not a number.
    const Case cases[] = {
        { std::nullopt, 1.0f }, { "0.75", 0.75f },   { "2", 2.0f },    { "0.5", 0.5f },
        { "4", 4.0f },          { "3.999", 3.999f }, { "0.49", 1.0f }, { "4.01", 1.0f },
        { "0.002", 1.0f },      { "20", 1.0f },      { "28", 1.0f },   { "29", 1.0f },
        { "1e-4", 1.0f },       { "0", 1.0f },       { "-0", 1.0f },   { "-2", 1.0f },
        { "nan", 1.0f },        { "inf", 1.0f },     { "-inf", 1.0f }, { "1e400", 1.0f },
        { "1e300", 1.0f },      { "1e-60", 1.0f },   { "big", 1.0f },  { "", 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.value_or ("(none)"));
        ScopedHome home;
        if (c.stored.has_value())
            home.storeZoom (*c.stored);
        // Declared after the home folder so that it is released first, while HOME still points
        // there; each row then starts with a new object.
        juce::SharedResourcePointer<UserPreferences> preferences;
        EXPECT_EQ (preferences->getZoomFactor(), c.zoom);
    }
}
