#pragma once

#include "model/Parameter.h"

namespace quorlan
{
/** An NRPN is named by a `cc` of 1000 or more; its number is `cc` - 1000. */
inline bool isNrpn (const MidiParameter& midi) noexcept
{
    return midi.cc > 999;
}

/** Only "Arpeggiator Tempo" has a window reaching past 128 values; its value goes out and comes
    in as two data bytes. */
bool isFourteenBitNrpn (const MidiParameter& midi) noexcept;

/** Whether the record names something that can go on the wire: a Control Change 0 ... 127 or an
    NRPN 0 ... 16383, with the whole value window given. Anything else would put a status byte
    where a data byte belongs. */
bool canBeSent (const MidiParameter& midi) noexcept;

/** midiStart + value - min, with the value first held inside the parameter's window and the
    result inside what its message can carry (7 bits, or 14 for a 14-bit NRPN): a tree value
    that strayed outside its range must not turn into a status byte or wrap around. */
int parameterValueToMidiValue (const MidiParameter& midi, int value) noexcept;

/** min + midiValue - midiStart; the result saturates at the limits of int. */
int midiValueToParameterValue (const MidiParameter& midi, int midiValue) noexcept;
} // namespace quorlan
