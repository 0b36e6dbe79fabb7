/*
 * Checks the fixed name tables through nameAt, the bounds-checked read that turns an index into
 * text. One test ties each array's real size to its count constant and to its end names, a second
 * pins entries in the middle, and a third reads outside the tables. Together they guard the
 * position of names, since an index is all that a caller passes.
 */
#include "controls/NameTables.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace quorlan;

TEST (NameTables, HoldTheirCountsAndTheirFirstAndLastNames)
{
    struct Case
    {
        const char* table;
        int size, count;
        const char* first;
        const char* last;
        const char* firstRead;
        const char* lastRead;
    };
    // Each row pairs the array's measured size with its declared constant, and the expected end
    // names with what nameAt returns. The literal last indices are count - 1, such as 69 for the
    // 70 mod destinations.
    const Case cases[] = {
        { "sync rates", (int) std::size (syncRateNames), numSyncRateNames, "Off", "64 beats",
          nameAt (syncRateNames, 0), nameAt (syncRateNames, numSyncRateNames - 1) },
        { "waveforms", (int) std::size (lfoWaveformNames), numLfoWaveformNames, "Sine", "2511",
          nameAt (lfoWaveformNames, 0), nameAt (lfoWaveformNames, numLfoWaveformNames - 1) },
        { "fade types", (int) std::size (lfoFadeTypeNames), numLfoFadeTypeNames, "Fade In",
          "Gate Out", nameAt (lfoFadeTypeNames, 0), nameAt (lfoFadeTypeNames, 3) },
        { "trigger modes", (int) std::size (triggerModeNames), numTriggerModeNames, "Legato",
          "Re-Trigger", nameAt (triggerModeNames, 0), nameAt (triggerModeNames, 1) },
        { "touch triggers", (int) std::size (touchTriggerNames), numTouchTriggerNames, "Off",
          "A8Enable", nameAt (touchTriggerNames, 0), nameAt (touchTriggerNames, 24) },
        { "filter types", (int) std::size (filterTypeNames), numFilterTypeNames, "LP6nr", "HP24",
          nameAt (filterTypeNames, 0), nameAt (filterTypeNames, 13) },
        { "distortion types", (int) std::size (distortionTypeNames), numDistortionTypeNames,
          "Diode", "RateDown", nameAt (distortionTypeNames, 0), nameAt (distortionTypeNames, 6) },
        { "mod sources", (int) std::size (modSourceNames), numModSourceNames, "Direct",
          "Audio Envelope", nameAt (modSourceNames, 0), nameAt (modSourceNames, 18) },
        { "mod destinations", (int) std::size (modDestinationNames), numModDestinationNames,
          "Osc123 Pitch", "Pitch Shift", nameAt (modDestinationNames, 0),
          nameAt (modDestinationNames, 69) },
    };
    // These run in the same order as the rows above, so a new row needs its count at the same
    // position. Being literals, they also catch an array and its constant changing together.
    const int expectedCounts[] = { 36, 38, 4, 2, 25, 14, 7, 19, 70 };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.table);
        EXPECT_EQ (c.size, c.count);
        EXPECT_EQ (c.count, expectedCounts[i]);
        EXPECT_STREQ (c.firstRead, c.first);
        EXPECT_STREQ (c.lastRead, c.last);
    }

    // The amp envelope count covers just the first 9 of the 25 touch triggers, so index 8 must
    // stay the last of that group; reordering the shared table would break it.
    EXPECT_EQ (numAmpEnvelopeTouchTriggerNames, 9);
    EXPECT_STREQ (nameAt (touchTriggerNames, numAmpEnvelopeTouchTriggerNames - 1), "A8ReTrigger");
}

TEST (NameTables, FollowTheSynthesizersOwnNames)
{
    // Swapping two middle entries would pass the count and end checks, so these pin single
    // positions. Spelling is compared exactly, including "Cromatic".
    EXPECT_STREQ (nameAt (syncRateNames, 25), "18 + 2/3");
    EXPECT_STREQ (nameAt (syncRateNames, 1), "32nd T");
    EXPECT_STREQ (nameAt (syncRateNames, 19), "8 beats");
    EXPECT_STREQ (nameAt (distortionTypeNames, 3), "Shaper");
    EXPECT_STREQ (nameAt (lfoWaveformNames, 23), "Cromatic 16");
}

TEST (NameTables, IndicesOutsideATableGiveAnEmptyName)
{
    const int indices[] = { -1, -1000, std::numeric_limits<int>::min() };

    for (const auto index : indices)
    {
        SCOPED_TRACE (index);
        EXPECT_STREQ (nameAt (syncRateNames, index), "");
        EXPECT_STREQ (nameAt (modDestinationNames, index), "");
    }

    // The first index past the end equals the count: 4 for the four fade types.
    EXPECT_STREQ (nameAt (syncRateNames, numSyncRateNames), "");
    EXPECT_STREQ (nameAt (lfoFadeTypeNames, 4), "");
    EXPECT_STREQ (nameAt (modSourceNames, std::numeric_limits<int>::max()), "");

    // No entry is null or empty, so "" always means "outside".
    for (int i = 0; i < numModDestinationNames; ++i)
        ASSERT_GT (std::strlen (nameAt (modDestinationNames, i)), 0u) << i;
}
