#pragma once

#include <string>

namespace tarvell::platform::detail
{
/** Makes a built-in Windows library ("ksuser.dll") loadable or missing; false for a name that
    is not built in. */
bool setBuiltinLibraryAvailable (const std::string& name, bool available);
/** The same with `lock()` held. */
bool setBuiltinLibraryAvailableLocked (const std::string& name, bool available);
} // namespace tarvell::platform::detail
