// The framework shows its X11 classes only to a translation unit that asks for them before its
// first include of the module.
#if defined(__linux__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "plugin/QueuedWindowEvents.h"

#if JUCE_LINUX || JUCE_BSD
    #include <juce_events/native/juce_linux_EventLoopInternal.h>

struct QueuedWindowEvents::Follower final : private juce::ComponentPeer::VBlankListener,
                                            private juce::AsyncUpdater
{
    explicit Follower (juce::Component& ownerToFollow)
        : owner (ownerToFollow)
    {
    }

    ~Follower() override
    {
        cancelPendingUpdate();
        detach();
    }

    void follow()
    {
        auto* current = owner.getPeer();
        if (current != peer)
            detach();

        // A window made at the address of one that was replaced is a new window: adding again
        // is harmless, as a listener is added once.
        peer = current;
        if (peer != nullptr)
            peer->addVBlankListener (this);
    }

private:
    void detach()
    {
        // A window that was replaced took its listeners with it.
        if (peer != nullptr && juce::ComponentPeer::isValidPeer (peer))
            peer->removeVBlankListener (this);
        peer = nullptr;
    }

    static ::Display* getDisplay()
    {
        if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
            return windowSystem->getDisplay();
        return nullptr;
    }

    void onVBlank() override
    {
        auto* display = getDisplay();
        if (display == nullptr)
            return;

        int queued = 0;
        {
            juce::XWindowSystemUtilities::ScopedXLock lock;
            queued = juce::X11Symbols::getInstance()->xPending (display);
        }
        // Handled from the message queue, not inside the window's frame callback, as an event
        // may replace or close that window.
        if (queued > 0)
            triggerAsyncUpdate();
    }

    void handleAsyncUpdate() override
    {
        if (auto* display = getDisplay())
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (
                juce::X11Symbols::getInstance()->xConnectionNumber (display));
    }

    juce::Component& owner;
    juce::ComponentPeer* peer = nullptr;
};
#else
struct QueuedWindowEvents::Follower
{
    explicit Follower (juce::Component&) {}
    void follow() {}
};
#endif

QueuedWindowEvents::QueuedWindowEvents (juce::Component& owner)
    : follower (std::make_unique<Follower> (owner))
{
}

QueuedWindowEvents::~QueuedWindowEvents() = default;

void QueuedWindowEvents::followWindow()
{
    follower->follow();
}
