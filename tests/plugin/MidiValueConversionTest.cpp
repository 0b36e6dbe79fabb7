/*
 * Runs tables of records through the two conversions and the send check, with each expected number
 * written out as a literal. Outgoing values are shifted from the parameter's range into its MIDI
 * window and then held at the window's ends, while incoming values are shifted back and saturate
 * at the limits of int. The tables lean on extremes such as INT_MIN, absent fields and windows
 * past the largest data value, where plain int arithmetic would overflow.
 */
#include "plugin/MidiValueConversion.h"

#include <gtest/gtest.h>

#include <climits>

using quorlan::canBeSent;
using quorlan::midiValueToParameterValue;
using quorlan::parameterValueToMidiValue;

namespace
{
// Controllers below 128 are Control Changes, and from 1000 upward cc is the NRPN number plus 1000,
// so 1500 means NRPN 500.
MidiParameter record (int cc, int midiStart, int min, int midiRange)
{
    MidiParameter midi;
    midi.cc = cc;
    midi.midiStart = midiStart;
    midi.min = min;
    midi.midiRange = midiRange;
    return midi;
}
} // namespace

TEST (MidiValueConversion, HoldsEveryValueInsideTheWindowAndEveryByteBelow0x80)
{
    struct Case
    {
        const char* what;
        MidiParameter midi;
        int value;
        int expected;
    };
    // The shift is value - min + midiStart: 0 + 12 + 52 gives 64, and 13 would give 77 but stops
    // at 52 + 24 = 76. A negative range leaves just the start, so 3 comes out as 10.
    const Case cases[] = {
        { "inside the window", record (9, 52, -12, 24), 0, 64 },
        { "below the window", record (9, 52, -12, 24), -13, 52 },
        { "above the window", record (9, 52, -12, 24), 13, 76 },
        { "far below", record (1, 0, 0, 127), INT_MIN, 0 },
        { "far above", record (1, 0, 0, 127), INT_MAX, 127 },
        // A 7-bit NRPN may have a window that ends at 128, which no data byte can carry.
        { "a 7-bit window ending at 128", record (1500, 1, 0, 127), 127, 127 },
        { "a 14-bit window", record (1319, 40, 40, 209), 249, 249 },
        { "above a 14-bit window", record (1319, 40, 40, 209), 250, 249 },
        { "a 14-bit window past 16383", record (1319, 16300, 0, 200), 200, 16383 },
        { "a negative window start", record (1, -10, 0, 20), 0, 0 },
        { "a negative range", record (1, 10, 0, -5), 3, 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (parameterValueToMidiValue (c.midi, c.value), c.expected);
    }
}

TEST (MidiValueConversion, ConvertsIncomingValuesWithoutOverflow)
{
    EXPECT_EQ (midiValueToParameterValue (record (9, 52, -12, 24), 76), 12);
    EXPECT_EQ (midiValueToParameterValue (record (1319, 40, 40, 209), 120), 120);
    // An absent start or minimum must not wrap round: the first result sticks at INT_MAX, the
    // second at INT_MIN.
    EXPECT_EQ (midiValueToParameterValue (record (1, absentValue, 0, 127), 5), INT_MAX);
    EXPECT_EQ (midiValueToParameterValue (record (1, 10, absentValue, 127), 5), INT_MIN);
}

TEST (MidiValueConversion, SendsOnlyControllersAndNrpnsThatFitTheWire)
{
    struct Case
    {
        MidiParameter midi;
        bool sendable;
    };
    // The edges on both sides are covered: 127 is the last Control Change, 128 to 999 belong to
    // neither kind, and 1000 + 16383 is the last NRPN number that fits in 14 bits.
    const Case cases[] = {
        { record (0, 0, 0, 127), true },
        { record (127, 0, 0, 127), true },
        { record (128, 0, 0, 127), false },
        { record (999, 0, 0, 127), false },
        { record (1000, 0, 0, 127), true },
        { record (1000 + 16383, 0, 0, 127), true },
        { record (1000 + 16384, 0, 0, 127), false },
        { record (-1, 0, 0, 127), false },
        { record (absentValue, 0, 0, 127), false },
        { record (1, absentValue, 0, 127), false },
        { record (1, 0, absentValue, 127), false },
        { record (1, 0, 0, absentValue), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "cc " << c.midi.cc << " start " << c.midi.midiStart
                                         << " min " << c.midi.min << " range " << c.midi.midiRange);
        EXPECT_EQ (canBeSent (c.midi), c.sendable);
    }
}
