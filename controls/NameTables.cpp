#include "controls/NameTables.h"

#include <iterator>

// The counts that callers pass to the text widgets must match the tables they name.
namespace quorlan
{
static_assert (std::size (syncRateNames) == numSyncRateNames);
static_assert (std::size (lfoWaveformNames) == numLfoWaveformNames);
static_assert (std::size (lfoFadeTypeNames) == numLfoFadeTypeNames);
static_assert (std::size (triggerModeNames) == numTriggerModeNames);
static_assert (std::size (touchTriggerNames) == numTouchTriggerNames);
static_assert (std::size (filterTypeNames) == numFilterTypeNames);
static_assert (std::size (distortionTypeNames) == numDistortionTypeNames);
static_assert (std::size (modSourceNames) == numModSourceNames);
static_assert (std::size (modDestinationNames) == numModDestinationNames);
} // namespace quorlan
