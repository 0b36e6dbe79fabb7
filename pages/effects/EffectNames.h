#pragma once

// The read-out texts of the effect editors, each indexed by its parameters' value.
namespace quorlan
{
/** The 15 effect types of "Fx Slot1 Effect Select" ... "Fx Slot5 Effect Select": the long names
    for menus and the editor title, the short ones for the slot choosers and the type matrix. */
inline constexpr const char* effectTypeNames[] = { "BYPASS",
                                                   "EQ",
                                                   "Compressor 1",
                                                   "Compressor 2",
                                                   "Distortion 1",
                                                   "Distortion 2",
                                                   "Delay 1",
                                                   "Delay 2",
                                                   "Reverb 1",
                                                   "Reverb 2",
                                                   "Chorus/Phaser 1",
                                                   "Chorus/Phaser 2",
                                                   "Chorus/Phaser 3",
                                                   "Chorus/Phaser 4",
                                                   "Gator" };
inline constexpr const char* effectTypeShortNames[] = {
    "BYPASS",       "EQ",       "Compressor 1", "Compressor 2", "Distortion 1",
    "Distortion 2", "Delay 1",  "Delay 2",      "Reverb 1",     "Reverb 2",
    "Chorus 1",     "Chorus 2", "Chorus 3",     "Chorus 4",     "Gator"
};
inline constexpr int numEffectTypes = 15;
inline constexpr int numEffectSlots = 5;
inline constexpr int numEffectRoutings = 8;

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
inline constexpr int numGatorModeNames = 6;
} // namespace quorlan
