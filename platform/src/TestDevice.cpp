// A device whose requests stay pending until a test completes them: the bench for the
// overlapped-I/O behaviour of the stand-in, independent of any simulated driver.

#include "platform/StandIn.h"

#include "platform/src/Files.h"

#include <chrono>

using namespace tarvell::platform::detail;

namespace
{
struct PendingDevice
{
    std::string path;
    // Weak references, so this list does not keep a file alive once its other owners have let go.
    std::vector<std::weak_ptr<FileObject>> openFiles;
};

struct PendingFile final : FileObject
{
    std::string describe() const override { return "test device file " + path; }

    IoOutcome control (const std::shared_ptr<IoRequest>&, DWORD, void*, DWORD, void*,
                       DWORD) override
    {
        // Every control request is left pending, whatever its code or buffers;
        // completeTestDeviceRequest() finishes it later.
        return IoOutcome::pendingRequest();
    }

    std::string path;
};

std::vector<PendingDevice>& devices()
{
    static auto* list = new std::vector<PendingDevice>();
    return *list;
}

// The pointer leads into the vector, so it holds only until a device is added.
PendingDevice* findDevice (const std::string& path)
{
    for (auto& device : devices())
        if (equalsIgnoringCase (device.path, path))
            return &device;
    return nullptr;
}
} // namespace

namespace tarvell::platform
{
void addPendingTestDevice (const std::string& path)
{
    // A static initialiser runs once, so the opener is registered a single time however many
    // devices are added. It looks devices up when called and so also finds those added later.
    static const bool openerAdded = []
    {
        addDeviceOpener (
            [] (const std::string& wanted, DWORD, DWORD&) -> std::shared_ptr<FileObject>
            {
                auto* device = findDevice (wanted);
                if (device == nullptr)
                    return nullptr;
                auto file = std::make_shared<PendingFile>();
                file->path = device->path;
                device->openFiles.push_back (file);
                return file;
            });
        return true;
    }();
    (void) openerAdded;
    std::lock_guard held (lock());
    // Adding a path again, even in other letter case, keeps the existing device and its open
    // files.
    if (findDevice (path) == nullptr)
        devices().push_back ({ path, {} });
}

bool completeTestDeviceRequest (const std::string& path, DWORD error, DWORD bytes)
{
    std::lock_guard held (lock());
    auto* device = findDevice (path);
    if (device == nullptr)
        return false;
    // Completes one request per call: the front one of the first file, in order of opening, that
    // has any pending.
    for (auto& weak : device->openFiles)
    {
        auto file = weak.lock();
        if (file != nullptr && !file->pending.empty())
        {
            // A copy is taken, so the request stays valid here even if completing it changes the
            // queue.
            auto request = file->pending.front();
            completeRequest (*file, request, error, bytes);
            return true;
        }
    }
    return false;
}

namespace
{
// Expects the lock to be held, as both callers do. An unknown device counts as 0, and files that
// are gone are skipped.
int countPending (const std::string& path)
{
    int count = 0;
    if (auto* device = findDevice (path))
        for (auto& weak : device->openFiles)
            if (auto file = weak.lock())
                count += static_cast<int> (file->pending.size());
    return count;
}
} // namespace

int pendingTestDeviceRequests (const std::string& path)
{
    std::lock_guard held (lock());
    return countPending (path);
}

bool waitForPendingTestDeviceRequests (const std::string& path, int count, DWORD timeoutMs)
{
    // The wait has to release the lock so that other threads can issue requests, which a
    // lock_guard could not do. The result is false if the time runs out with fewer than count
    // pending.
    std::unique_lock held (lock());
    return changed().wait_for (held, std::chrono::milliseconds (timeoutMs),
                               [&] { return countPending (path) >= count; });
}
} // namespace tarvell::platform
