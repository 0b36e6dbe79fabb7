#pragma once

#include <array>
#include <cstdint>

namespace quorlan
{
/** Controller numbers of the NRPN protocol. */
namespace nrpnControllers
{
constexpr int numberMsb = 99;
constexpr int numberLsb = 98;
constexpr int dataEntryMsb = 6;
constexpr int dataEntryLsb = 38;
} // namespace nrpnControllers

/** The status byte of a Control Change on `channel` (0-based; only its low four bits fit). */
constexpr std::uint8_t controlChangeStatus (int channel) noexcept
{
    return static_cast<std::uint8_t> (0xB0 | (channel & 0x0F));
}

/** One NRPN write as three-byte Control Change messages on one channel: the number's MSB on 99
    and its LSB on 98, then the value on the data-entry controllers that `DataEntry` names. Every
    data byte is kept to seven bits, so no byte of a message can be read as a status. */
class NrpnMessage
{
public:
    enum class DataEntry
    {
        lsbOnly,   // the value on 38 alone: how the synthesizer takes a 7-bit value
        msbOnly,   // the value on 6 alone
        msbThenLsb // a 14-bit value: value / 128 on 6, then value mod 128 on 38
    };

    static constexpr int messageLength = 3;

    NrpnMessage (int channel, int number, int value, DataEntry dataEntry) noexcept;

    /** Every message, back to back. */
    const std::uint8_t* data() const noexcept { return bytes.data(); }
    int size() const noexcept { return numMessages * messageLength; }

    int getNumMessages() const noexcept { return numMessages; }
    const std::uint8_t* getMessage (int index) const noexcept
    {
        return bytes.data() + index * messageLength;
    }

private:
    void add (int controller, int value) noexcept;

    std::uint8_t status;
    std::array<std::uint8_t, 4 * messageLength> bytes{};
    int numMessages = 0;
};
} // namespace quorlan
