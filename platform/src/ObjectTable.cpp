#include "platform/src/ObjectTable.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>

namespace tarvell::platform::detail
{
const char* kindName (ObjectKind kind)
{
    switch (kind)
    {
        case ObjectKind::event:
            return "event";
        case ObjectKind::thread:
            return "thread";
        case ObjectKind::file:
            return "file";
        case ObjectKind::registryKey:
            return "registry key";
        case ObjectKind::deviceInfoSet:
            return "device information set";
        case ObjectKind::deviceNotification:
            return "device notification";
    }
    // Reached only for a value outside the enumeration. With no default case above, a compiler can
    // warn when a new kind has no name.
    return "object";
}

// Never destroyed: detached threads and late callers may still reach the stand-in while the
// process runs its static destructors.
std::mutex& lock()
{
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::condition_variable& changed()
{
    static auto* condition = new std::condition_variable();
    return *condition;
}

namespace
{
// Atomic because changeCount() may read it without the lock.
std::atomic<std::uint64_t> changes{ 0 };
// Must equal the first `nextValue` in the class; remove() takes it as the lower end of the values
// given out.
constexpr std::uintptr_t firstValue = 0x1000;
constexpr std::size_t closedKindsKept = 4096;
} // namespace

void notifyChanged()
{
    // Counted before the wake, so a woken thread already sees a number other than the one it noted
    // before waiting.
    ++changes;
    changed().notify_all();
}

std::uint64_t changeCount()
{
    return changes.load();
}

ObjectTable& ObjectTable::get()
{
    static auto* table = new ObjectTable();
    return *table;
}

HANDLE ObjectTable::add (std::shared_ptr<Object> object)
{
    // Multiples of four, as on Windows: the low bits stay free for the flag that callers may
    // set in an OVERLAPPED record's event handle.
    const auto value = nextValue;
    nextValue += 4;
    // The serial is the handle's age, which openSince() compares with a checkpoint.
    entries[value] = Entry{ std::move (object), nextSerial++ };
    return reinterpret_cast<HANDLE> (value);
}

namespace
{
// The kernel ignores the two low bits of a handle value, which lets callers tag handles (an
// OVERLAPPED record's event with bit 0 set keeps the completion off any completion port).
std::uintptr_t untagged (HANDLE handle)
{
    // 0x1005 and 0x1004 both become 0x1004, the key under which the entry is stored.
    return reinterpret_cast<std::uintptr_t> (handle) & ~static_cast<std::uintptr_t> (3);
}
} // namespace

std::pair<std::uintptr_t, std::uint64_t> ObjectTable::reserve()
{
    // Uses up a value without making an entry, so a handle kept elsewhere can never equal one from
    // add().
    const auto value = nextValue;
    nextValue += 4;
    return { value, nextSerial++ };
}

std::shared_ptr<Object> ObjectTable::find (HANDLE handle) const
{
    // Null needs no test: values start at 0x1000, so zero is never a key of the map.
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    const auto found = entries.find (untagged (handle));
    return found == entries.end() ? nullptr : found->second.object;
}

std::shared_ptr<Object> ObjectTable::remove (HANDLE handle, ObjectKind kind, const char* api)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    const auto value = untagged (handle);
    const auto found = entries.find (value);
    if (found == entries.end())
    {
        // Three reports are possible. A recently closed handle is named with its kind; an older
        // one is known only because its value lies in the range given out; anything else was never
        // a handle. With `nextValue` at 0x1010, 0x1008 falls in that range and 0x2000 does not.
        const auto wasClosed = closed.find (value);
        if (wasClosed != closed.end())
            recordFault (std::string (api) + ": " + kindName (wasClosed->second) + " "
                         + formatHandle (handle) + " closed twice");
        else if (value >= firstValue && value < nextValue && value % 4 == 0)
            recordFault (std::string (api) + ": handle " + formatHandle (handle) + " closed twice");
        else
            recordFault (std::string (api) + ": " + formatHandle (handle)
                         + " is not an open handle");
        return nullptr;
    }
    if (found->second.object->kind() != kind)
    {
        // The entry stays, so the handle remains open and can still be closed by the right
        // function.
        recordFault (std::string (api) + ": " + formatHandle (handle) + " is a "
                     + kindName (found->second.object->kind()) + ", not a " + kindName (kind));
        return nullptr;
    }

    // Moved out before the erase, so the object outlives its entry and the caller decides when to
    // let go of it.
    auto object = std::move (found->second.object);
    entries.erase (found);
    closed[value] = kind;
    closedOrder.push_back (value);
    // Both containers hold the same values, oldest first in the queue; the 4097th close drops the
    // first.
    if (closedOrder.size() > closedKindsKept)
    {
        closed.erase (closedOrder.front());
        closedOrder.pop_front();
    }
    return object;
}

std::vector<std::string> ObjectTable::openSince (std::uint64_t serial) const
{
    std::vector<std::string> result;
    for (const auto& [value, entry] : entries)
        if (entry.serial >= serial)
            result.push_back (entry.object->describe() + " "
                              + formatHandle (reinterpret_cast<const void*> (value)));
    return result;
}

void ObjectTable::recordFault (const std::string& text)
{
    std::fprintf (stderr, "[stand-in] %s\n", text.c_str());
    faults.push_back (text);
}

std::vector<std::string> ObjectTable::takeFaults()
{
    std::vector<std::string> result;
    // Leaves the list empty, so a fault is handed over once.
    result.swap (faults);
    return result;
}

ULONG_PTR ntStatusFromError (DWORD error)
{
    switch (error)
    {
        case ERROR_SUCCESS:
            return statusSuccess;
        case ERROR_MORE_DATA:
            return statusBufferOverflow;
        case ERROR_OPERATION_ABORTED:
            return statusCancelled;
        default:
            // Error 5 becomes 0xC0070005, and errorFromNtStatus() gets the 5 back from the low 16
            // bits.
            return 0xC0070000u | (error & 0xFFFFu);
    }
}

DWORD errorFromNtStatus (ULONG_PTR status)
{
    switch (status)
    {
        case statusSuccess:
            return ERROR_SUCCESS;
        case statusPending:
            return ERROR_IO_INCOMPLETE;
        case statusBufferOverflow:
            return ERROR_MORE_DATA;
        case statusCancelled:
            return ERROR_OPERATION_ABORTED;
        default:
            return static_cast<DWORD> (status & 0xFFFFu);
    }
}

namespace
{
std::atomic<DWORD> lastThreadId{ 0 };
thread_local DWORD threadId = 0;
} // namespace

DWORD allocateThreadId()
{
    // Windows thread ids are multiples of four; keep that so ids look familiar in traces.
    return (lastThreadId += 4);
}

DWORD currentThreadId()
{
    // Zero means no id yet, which works because allocateThreadId() starts at 4. A thread that was
    // given an id through setCurrentThreadId() keeps that one.
    if (threadId == 0)
        threadId = allocateThreadId();
    return threadId;
}

void setCurrentThreadId (DWORD id)
{
    threadId = id;
}

std::string lowerCase (std::string text)
{
    // The parameter is unsigned because std::tolower is undefined for negative values, which a
    // plain char above 0x7F may have.
    std::transform (text.begin(), text.end(), text.begin(),
                    [] (unsigned char c) { return static_cast<char> (std::tolower (c)); });
    return text;
}

bool equalsIgnoringCase (const std::string& a, const std::string& b)
{
    return a.size() == b.size() && lowerCase (a) == lowerCase (b);
}

std::string formatHandle (const void* handle)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%#llx",
                   static_cast<unsigned long long> (reinterpret_cast<std::uintptr_t> (handle)));
    return text;
}
} // namespace tarvell::platform::detail
