/*
 * The constructor enumerates once, and the two take methods then hand out filters from that list
 * by position or by interface path. Both add a reference before returning, so the caller's filter
 * does not depend on the list's lifetime. canOpenFilter works apart from the list and probes a
 * filter's path by opening it again.
 */
#include "hidi/PresentMidiFilters.h"

namespace hidi
{
namespace
{
bool equalIgnoringCase (const char* a, const char* b)
{
    // Only A to Z are folded, so the result does not depend on the locale.
    const auto fold = [] (unsigned char c)
    { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char> (c + ('a' - 'A')) : c; };
    for (;; ++a, ++b)
    {
        const auto ca = fold (static_cast<unsigned char> (*a));
        if (ca != fold (static_cast<unsigned char> (*b)))
            return false;
        // The bytes are equal here, so a zero ends both strings together; a shorter string has
        // already differed at its terminator.
        if (ca == 0)
            return true;
    }
}
} // namespace

PresentMidiFilters::PresentMidiFilters()
    : TKsFilterList<CKsMidiFilter> (KSCATEGORY_AUDIO)
{
    EnumerateDevices();
}

CKsMidiFilter* PresentMidiFilters::takeAt (std::int32_t index) const
{
    auto* filter = GetFilter (index);
    if (filter != nullptr)
        filter->AddRef();
    return filter;
}

CKsMidiFilter* PresentMidiFilters::takeWithPath (const char* interfacePath) const
{
    if (interfacePath == nullptr)
        return nullptr;

    for (std::int32_t i = 0; i < count(); ++i)
    {
        auto* filter = GetFilter (i);
        if (filter != nullptr && equalIgnoringCase (filter->GetName(), interfacePath))
        {
            filter->AddRef();
            return filter;
        }
    }
    return nullptr;
}

bool canOpenFilter (const CKsFilter* filter)
{
    if (filter == nullptr)
        return false;

    const HANDLE handle =
        CreateFileA (filter->GetName(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!CKsIrpTarget::IsValidHandle (handle))
        return false;
    CloseHandle (handle);
    return true;
}
} // namespace hidi
