// The stand-in's own functions for tests and start-up code (platform/StandIn.h).

#include "platform/StandIn.h"

#include "platform/src/Registry.h"

namespace tarvell::platform
{
void reloadRegistry()
{
    std::lock_guard held (detail::lock());
    // The detail:: prefix is needed: without it the name would mean this very function, which
    // would call itself while holding the lock.
    detail::reloadRegistry();
}

std::string registryFile()
{
    std::lock_guard held (detail::lock());
    return detail::registryFile();
}

// The value returned is meant to be passed to handlesOpenSince(), which then reports on handles
// relative to that point.
std::uint64_t handleCheckpoint()
{
    std::lock_guard held (detail::lock());
    return detail::ObjectTable::get().checkpoint();
}

std::vector<std::string> handlesOpenSince (std::uint64_t checkpoint)
{
    std::lock_guard held (detail::lock());
    return detail::ObjectTable::get().openSince (checkpoint);
}

std::vector<std::string> takeHandleFaults()
{
    std::lock_guard held (detail::lock());
    return detail::ObjectTable::get().takeFaults();
}
} // namespace tarvell::platform
