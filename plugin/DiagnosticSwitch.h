#pragma once

#include <juce_core/juce_core.h>

namespace quorlan
{
/** A developer switch in the environment is on only when it says exactly "ON"; unset, "on" and
    anything else leave it off. Read once, by whoever owns the switch. */
inline bool isDiagnosticSwitchOn (const juce::String& name)
{
    return juce::SystemStats::getEnvironmentVariable (name, {}) == "ON";
}
} // namespace quorlan
