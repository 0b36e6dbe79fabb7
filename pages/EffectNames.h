/*
 * Holds constant display texts for reverb types, delay ratios and gator modes, where the place in
 * the table is the value, so an entry moved or inserted changes the text of those after it.
 */
#pragma once

// The read-out texts of the effect editors, each indexed by its parameters' value.
namespace quorlan
{
inline constexpr const char* reverbTypeNames[] = { "Chamber",   "SmallRoom", "LargeRoom",
                                                   "SmallHall", "LargeHall", "GreatHall" };

inline constexpr const char* delayRatioNames[] = { "L 1/1 R",  "L 4/3 R", "L 3/4 R", "L 3/2 R",
                                                   "L 2/3 R",  "L 2/1 R", "L 1/2 R", "L 3/1 R",
                                                   "L 1/3 R",  "L 4/1 R", "L 1/4 R", "L 1/OFF R",
                                                   "L OFF/1 R" };

inline constexpr const char* gatorModeNames[] = {
    "Mono 16",   "Mono Alternate 1",   "Mono Alternate 2",
    "Stereo 16", "Stereo Alternate 1", "Stereo Alternate 2"
};
// Counts the entries of gatorModeNames by hand, so both change together; valid indices are 0 to 5.
inline constexpr int numGatorModeNames = 6;
} // namespace quorlan
