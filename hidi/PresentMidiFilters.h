#pragma once

#include "hidi/directks/filter.h"

#include <cstdint>

namespace hidi
{
/** One fresh enumeration of the audio-category filters that carry a pin passing the installed
    data-range test. Lives for one call of the port layer: nothing is kept between calls, so no
    caller ever sees a stale device list. */
class PresentMidiFilters : public TKsFilterList<CKsMidiFilter>
{
public:
    PresentMidiFilters();

    std::int32_t count() const { return GetFilterCount(); }

    /** The filter at `index` with one more reference, which the caller gives back; null for an
        index outside the list. */
    CKsMidiFilter* takeAt (std::int32_t index) const;

    /** The filter opened from the interface at `interfacePath` (letter case ignored, as the
        enumeration does) with one more reference; null when that interface is not present. */
    CKsMidiFilter* takeWithPath (const char* interfacePath) const;
};

/** Whether the filter's interface can be opened again right now; false for no filter. */
bool canOpenFilter (const CKsFilter* filter);
} // namespace hidi
