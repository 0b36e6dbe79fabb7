#include "MessagePump.h"

#include <juce_events/juce_events.h>

namespace tarvell::test
{
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    auto* mm = juce::MessageManager::getInstance();
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        mm->runDispatchLoopUntil (5);
    }
    return true;
}

void pumpPending()
{
    // A marker posted behind everything queued now: once it has run, so has the rest.
    bool reached = false;
    juce::MessageManager::callAsync ([&reached] { reached = true; });
    pumpUntil ([&reached] { return reached; }, 10000);
}
} // namespace tarvell::test
