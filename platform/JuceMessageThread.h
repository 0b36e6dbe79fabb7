#pragma once

// Window messages for windows of JUCE's message thread on Linux.
//
// On Windows, JUCE's message loop dispatches the messages of every window of its thread. On
// Linux the stand-in keeps them in its own queue; linking the CMake target
// `tarvell_platform_juce` installs a hook so that, as soon as the JUCE message thread creates a
// window (such as the KS-MIDI library's device-change window), JUCE's loop watches that
// thread's queue and delivers its messages there. Nothing needs to be called; the function
// below only makes the dependency explicit where a target wants to.

namespace tarvell::platform
{
/** Installs the hook (idempotent). Does nothing on Windows. */
void installJuceMessageThreadHook();
} // namespace tarvell::platform
