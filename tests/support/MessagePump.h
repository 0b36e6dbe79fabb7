#pragma once

#include <functional>

namespace tarvell::test
{
/** Runs the JUCE message loop until `condition` holds or `timeoutMs` has passed; returns whether
    the condition held. Tests use it instead of sleeping while another thread works. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Delivers every message that is already queued (posted calls, async updates). */
void pumpPending();
} // namespace tarvell::test
