// The NRPN writes of the value bridge and of the patch step.

#include "device/NrpnMessage.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{
using quorlan::NrpnMessage;
using Bytes = std::vector<std::uint8_t>;
using Entry = NrpnMessage::DataEntry;

// Copies the whole message into a vector, so that one EXPECT_EQ compares length and content
// together and prints both on a mismatch.
Bytes allBytes (const NrpnMessage& message)
{
    return Bytes (message.data(), message.data() + message.size());
}

// Numbers and values are split into two 7-bit halves, high half first. Number 319 is 2 * 128 + 63,
// so controller 99 (0x63) carries 0x02 and 98 (0x62) carries 0x3F. The value 249 + 128 = 377 is 2
// * 128 + 121, giving 0x02 on controller 6 and 0x79 on 38 (0x26). The Entry picks which of the two
// value controllers are written.
TEST (NrpnMessage, PutsTheNumberOn99And98AndTheValueWhereTheSynthesizerReadsIt)
{
    const struct
    {
        const char* what;
        int channel, number, value;
        Entry entry;
        Bytes expected;
    } cases[] = {
        { "a 7-bit value (Lfo1 OneShot = 1)",
          0,
          122,
          13,
          Entry::lsbOnly,
          { 0xB0, 0x63, 0x00, 0xB0, 0x62, 0x7A, 0xB0, 0x26, 0x0D } },
        { "a 14-bit value (Arpeggiator Tempo = 120)",
          0,
          319,
          120,
          Entry::msbThenLsb,
          { 0xB0, 0x63, 0x02, 0xB0, 0x62, 0x3F, 0xB0, 0x06, 0x00, 0xB0, 0x26, 0x78 } },
        { "a 14-bit value with both bytes",
          0,
          319,
          249 + 128,
          Entry::msbThenLsb,
          { 0xB0, 0x63, 0x02, 0xB0, 0x62, 0x3F, 0xB0, 0x06, 0x02, 0xB0, 0x26, 0x79 } },
        { "the patch step up on channel 5",
          4,
          63 * 128,
          2,
          Entry::msbOnly,
          { 0xB4, 0x63, 0x3F, 0xB4, 0x62, 0x00, 0xB4, 0x06, 0x02 } },
        { "the highest number and value",
          15,
          16383,
          16383,
          Entry::msbThenLsb,
          { 0xBF, 0x63, 0x7F, 0xBF, 0x62, 0x7F, 0xBF, 0x06, 0x7F, 0xBF, 0x26, 0x7F } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const NrpnMessage message (c.channel, c.number, c.value, c.entry);
        EXPECT_EQ (allBytes (message), c.expected);
        // An ASSERT, because the loop below walks the message in steps of three bytes and relies
        // on this relation.
        ASSERT_EQ (message.getNumMessages() * NrpnMessage::messageLength, message.size());
        for (int i = 0; i < message.getNumMessages(); ++i)
            EXPECT_EQ (Bytes (message.getMessage (i), message.getMessage (i) + 3),
                       Bytes (c.expected.begin() + 3 * i, c.expected.begin() + 3 * i + 3));
    }
}

// Checks the form of the bytes for arguments out of range, not which number or value they end up
// as.
TEST (NrpnMessage, NeverPutsAStatusWhereADataByteBelongs)
{
    // The values sit just past each limit and at the integer extremes. Channel 0x40 ORed unmasked
    // into 0xB0 would give 0xF0, a sysex start; the value 16384 shifted down by 7 is 0x80, a
    // status byte.
    for (const auto channel : { -1, 16, 0x40, INT_MAX })
        for (const auto number : { -1, 16384, INT_MAX, INT_MIN })
            for (const auto value : { -1, 128, 16384, INT_MAX, INT_MIN })
                for (const auto entry : { Entry::lsbOnly, Entry::msbOnly, Entry::msbThenLsb })
                {
                    SCOPED_TRACE (testing::Message() << channel << " " << number << " " << value);
                    const NrpnMessage message (channel, number, value, entry);
                    for (int i = 0; i < message.size(); ++i)
                    {
                        // Each message is three bytes long, so indexes 0, 3, 6 and so on hold a
                        // status and the others hold data.
                        if (i % 3 == 0)
                            EXPECT_EQ (message.data()[i] & 0xF0, 0xB0);
                        else
                            EXPECT_LT (message.data()[i], 0x80);
                    }
                }
}
} // namespace
