#include "platform/JuceMessageThread.h"

#include "platform/StandIn.h"

#include <juce_events/juce_events.h>

namespace
{
bool deliverOnJuceThread (int queueDescriptor)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || !messageManager->isThisTheMessageThread())
        return false;
    juce::LinuxEventLoop::registerFdCallback (queueDescriptor, [] (int)
                                              { tarvell::platform::dispatchPendingMessages(); });
    return true;
}

// Runs when the program starts, because this file is linked as an object, not from an archive.
const bool installed = []
{
    tarvell::platform::installJuceMessageThreadHook();
    return true;
}();
} // namespace

namespace tarvell::platform
{
void installJuceMessageThreadHook()
{
    setWindowThreadHook (&deliverOnJuceThread);
}
} // namespace tarvell::platform
