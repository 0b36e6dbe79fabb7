#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Hands window-system events that the framework has already taken off the display connection,
    but not yet handled, to the framework's own event handling.

    On X11 the framework reads events while it waits for replies of its own (when it destroys a
    pop-up window, or makes a larger back buffer after the window grew). The exposures read that
    way stay queued inside Xlib (and requests that would bring more wait unsent in its buffer),
    where the event loop's poll of the connection cannot see them:
    the area that a closed menu covered, or that an enlargement added, is not painted until the
    next input event arrives. Once a frame of the window this follows, any such queued events are
    handed on, so they are painted within a frame. Elsewhere this does nothing. */
class QueuedWindowEvents
{
public:
    /** Follows the window that shows `owner`, from when it has one on. */
    explicit QueuedWindowEvents (juce::Component& owner);
    ~QueuedWindowEvents();

    /** Follows the owner's current window; call when its window may have been created or
        replaced. */
    void followWindow();

private:
    struct Follower;
    std::unique_ptr<Follower> follower;

    JUCE_DECLARE_NON_COPYABLE (QueuedWindowEvents)
};
