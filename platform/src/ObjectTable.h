#pragma once

// The process-wide table of the stand-in's handles. Every kernel object, registry key, device
// information set and device notification is reached through a handle value from this table.
// Values are never reused, so a handle closed twice is always recognised as closed, whatever has
// been opened since.

#include "platform/Win32.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarvell::platform::detail
{
enum class ObjectKind
{
    event,
    thread,
    file,
    registryKey,
    deviceInfoSet,
    deviceNotification
};

const char* kindName (ObjectKind kind);

/** An object behind one or more handles. Kept alive by its handles and by whoever else holds a
    reference (a running thread, a pending request). */
struct Object
{
    virtual ~Object() = default;
    virtual ObjectKind kind() const = 0;
    /** A line for leak reports. */
    virtual std::string describe() const { return kindName (kind()); }
};

/** Everything the stand-in shares between threads is guarded by this one lock; waits for any
    change (an event set, a thread ended, a request completed, a message queued) use
    `changed()`. User code (window procedures, thread functions, hooks) never runs under it. */
std::mutex& lock();
std::condition_variable& changed();
/** Wakes every waiter of `changed()` and counts the change (under `lock()`). */
void notifyChanged();
/** The number of changes so far; read without the lock to wait for the next one. */
std::uint64_t changeCount();

/** The handle table. All functions expect `lock()` to be held. */
class ObjectTable
{
public:
    static ObjectTable& get();

    HANDLE add (std::shared_ptr<Object> object);
    /** The object behind a handle if it is open and of that kind; else null. */
    std::shared_ptr<Object> find (HANDLE handle) const;
    template <typename T>
    std::shared_ptr<T> findAs (HANDLE handle, ObjectKind kind) const
    {
        auto object = find (handle);
        if (object == nullptr || object->kind() != kind)
            return nullptr;
        return std::static_pointer_cast<T> (object);
    }
    /** Removes the handle; returns the object it referred to, or null (and records a fault) when
        the handle is not open or not of that kind. `api` names the caller in the report. */
    std::shared_ptr<Object> remove (HANDLE handle, ObjectKind kind, const char* api);

    /** A value and serial number from the same sequences, for handles kept elsewhere (windows). */
    std::pair<std::uintptr_t, std::uint64_t> reserve();

    std::uint64_t checkpoint() const { return nextSerial; }
    std::vector<std::string> openSince (std::uint64_t serial) const;
    void recordFault (const std::string& text);
    std::vector<std::string> takeFaults();

private:
    struct Entry
    {
        std::shared_ptr<Object> object;
        std::uint64_t serial = 0;
    };

    std::map<std::uintptr_t, Entry> entries;
    std::uintptr_t nextValue = 0x1000; // never reused
    std::uint64_t nextSerial = 1;
    // The kinds of the most recently closed handles, for the reports; older ones are still
    // known as closed from their value, which lies below the next value to be given.
    std::map<std::uintptr_t, ObjectKind> closed;
    std::deque<std::uintptr_t> closedOrder;
    std::vector<std::string> faults;
};

/** Converts a Windows status to the NT status kept in an OVERLAPPED record and back. */
ULONG_PTR ntStatusFromError (DWORD error);
DWORD errorFromNtStatus (ULONG_PTR status);

constexpr ULONG_PTR statusSuccess = 0;
constexpr ULONG_PTR statusPending = 0x103;
constexpr ULONG_PTR statusBufferOverflow = 0x80000005;
constexpr ULONG_PTR statusCancelled = 0xC0000120;

/** Stand-in thread ids: small numbers, given on first use. */
DWORD currentThreadId();
void setCurrentThreadId (DWORD id);
DWORD allocateThreadId();

std::string lowerCase (std::string text);
bool equalsIgnoringCase (const std::string& a, const std::string& b);
std::string formatHandle (const void* handle);
} // namespace tarvell::platform::detail
