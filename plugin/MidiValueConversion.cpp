/*
 * Converts between parameter values and MIDI values by shifting one window onto the other. Sums
 * are done in 64 bits, so extreme inputs cannot overflow before they are clamped.
 */
#include "plugin/MidiValueConversion.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quorlan
{
namespace
{
constexpr std::int64_t largestDataValue (bool fourteenBit)
{
    return fourteenBit ? 16383 : 127;
}

int saturate (std::int64_t value)
{
    return (int) std::clamp<std::int64_t> (value, std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max());
}
} // namespace

bool isFourteenBitNrpn (const MidiParameter& midi) noexcept
{
    // Start 0 with range 128 stays 7-bit; range 129 does not.
    return isNrpn (midi) && (std::int64_t) midi.midiStart + midi.midiRange > 128;
}

bool canBeSent (const MidiParameter& midi) noexcept
{
    if (isAbsent (midi.midiStart) || isAbsent (midi.min) || isAbsent (midi.midiRange)
        || midi.midiRange < 0)
        return false;

    return (midi.cc >= 0 && midi.cc <= 127) || (midi.cc >= 1000 && midi.cc - 1000 <= 16383);
}

int parameterValueToMidiValue (const MidiParameter& midi, int value) noexcept
{
    // With min -5, start 10 and range 20, value 30 is 35 steps, held to 20, and goes out as 30. A
    // negative range counts as 0, since clamp needs ordered bounds.
    const auto steps = std::clamp<std::int64_t> ((std::int64_t) value - midi.min, 0,
                                                 std::max<std::int64_t> (0, midi.midiRange));
    const auto midiValue = (std::int64_t) midi.midiStart + steps;
    return (int) std::clamp<std::int64_t> (midiValue, 0,
                                           largestDataValue (isFourteenBitNrpn (midi)));
}

int midiValueToParameterValue (const MidiParameter& midi, int midiValue) noexcept
{
    // Not held to the window.
    return saturate ((std::int64_t) midi.min + midiValue - midi.midiStart);
}
} // namespace quorlan
