// The debugger output: standard error, or a hook that tests install to capture it.

#include "platform/StandIn.h"

#include "platform/src/Text.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace
{
// Guards the pointer returned by currentHook(), which emit() reads and setDebugOutputHook()
// replaces, possibly on different threads.
std::mutex& hookLock()
{
    // Allocated once and never deleted, so debugger output written while static objects are being
    // destroyed still finds a live mutex.
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::shared_ptr<tarvell::platform::DebugOutputHook>& currentHook()
{
    static auto* hook = new std::shared_ptr<tarvell::platform::DebugOutputHook>();
    return *hook;
}

void emit (const std::string& text)
{
    // This copy shares ownership of the hook, so a call in progress keeps a valid function even if
    // another thread installs a new one meanwhile.
    std::shared_ptr<tarvell::platform::DebugOutputHook> hook;
    {
        std::lock_guard held (hookLock());
        hook = currentHook();
    }
    // The hook runs without the lock, so it may itself write debugger output.
    if (hook != nullptr && *hook)
    {
        (*hook) (text);
        return;
    }
    std::fwrite (text.data(), 1, text.size(), stderr);
    std::fflush (stderr);
}

} // namespace

namespace tarvell::platform
{
DebugOutputHook setDebugOutputHook (DebugOutputHook hook)
{
    auto replacement = std::make_shared<DebugOutputHook> (std::move (hook));
    std::lock_guard held (hookLock());
    auto previous = currentHook();
    currentHook() = std::move (replacement);
    // Returns a copy of the former hook, or an empty one if none was set. Installing an empty hook
    // sends output back to standard error, because emit() tests the function as well as the
    // pointer.
    return previous != nullptr ? *previous : DebugOutputHook();
}
} // namespace tarvell::platform

extern "C"
{
    void WINAPI OutputDebugStringA (LPCSTR lpOutputString)
    {
        if (lpOutputString != nullptr)
            emit (lpOutputString);
    }

    void WINAPI OutputDebugStringW (LPCWSTR lpOutputString)
    {
        if (lpOutputString == nullptr)
            return;
        std::string text;
        for (auto* c = lpOutputString; *c != 0; ++c)
            tarvell::platform::detail::appendUtf8 (text, static_cast<std::uint32_t> (*c));
        emit (text);
    }
}
