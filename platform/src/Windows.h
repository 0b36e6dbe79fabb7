#pragma once

#include "platform/src/ObjectTable.h"

#include <string>

namespace tarvell::platform::detail
{
/** Sends WM_DEVICECHANGE with `event` (DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE) and a
    device-interface broadcast for `path` to every window registered for `interfaceClass`. Each
    window receives it on its own thread when that thread next takes its messages; the caller
    does not wait. Expects `lock()` to be held. */
void broadcastDeviceInterfaceChange (WPARAM event, const GUID& interfaceClass,
                                     const std::string& path);

/** Removes the windows and the message queue of a thread that is ending (without the lock). */
void releaseThreadWindows (DWORD thread);
} // namespace tarvell::platform::detail
