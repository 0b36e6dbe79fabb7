#pragma once

// Window messages for windows of JUCE's message thread on Linux.
//
// On Windows, JUCE's message loop dispatches the messages of every window of its thread. On
// Linux the stand-in keeps them in its own queue; once the hook is installed, as soon as the JUCE
// message thread creates a window (such as the KS-MIDI library's device-change window), JUCE's
// loop watches that thread's queue and delivers its messages there.
//
// The hook is installed by a call, never by a static initialiser: a file whose only job is such
// an initialiser is left out by the linker when it sits in an archive that nothing else uses.

namespace tarvell::platform
{
/** Installs the hook (idempotent). Call it on start-up, before the message thread creates its
    first window. Does nothing on Windows. */
void installJuceMessageThreadHook();
} // namespace tarvell::platform
