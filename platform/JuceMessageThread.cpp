#include "platform/JuceMessageThread.h"

#if defined(_WIN32)

namespace tarvell::platform
{
void installJuceMessageThreadHook() {}
} // namespace tarvell::platform

#else

    #include "platform/StandIn.h"

    #include <juce_events/juce_events.h>

namespace
{
bool deliverOnJuceThread (int queueDescriptor)
{
    // Asks without creating, since a MessageManager made here would take the calling thread for
    // the message thread.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || !messageManager->isThisTheMessageThread())
        return false;
    juce::LinuxEventLoop::registerFdCallback (queueDescriptor, [] (int)
                                              { tarvell::platform::dispatchPendingMessages(); });
    return true;
}
} // namespace

namespace tarvell::platform
{
void installJuceMessageThreadHook()
{
    setWindowThreadHook (&deliverOnJuceThread);
}
} // namespace tarvell::platform

#endif
