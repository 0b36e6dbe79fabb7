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
} // namespace tarvell::platform::detail
