#pragma once

#include "platform/src/ObjectTable.h"

#include <string>

namespace tarvell::platform::detail
{
class RegistryStore;

/** All expect `lock()` to be held. */
void reloadRegistry();
std::string registryFile();
RegistryStore& registryStore();
void saveRegistry();
/** Opens a key of the store by its full path; null with `status` set when it does not exist. */
HKEY openKeyLocked (const std::string& path, REGSAM access, LSTATUS& status);
} // namespace tarvell::platform::detail
