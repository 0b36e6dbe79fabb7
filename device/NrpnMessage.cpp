/*
 * Builds the whole write in the constructor; the number goes first because a data entry applies to
 * the number selected last.
 */
#include "device/NrpnMessage.h"

namespace quorlan
{
NrpnMessage::NrpnMessage (int channel, int number, int value, DataEntry dataEntry) noexcept
    : status (controlChangeStatus (channel))
{
    // Number 1000 goes out as 7 and 104.
    add (nrpnControllers::numberMsb, number / 128);
    add (nrpnControllers::numberLsb, number % 128);

    switch (dataEntry)
    {
        case DataEntry::lsbOnly:
            add (nrpnControllers::dataEntryLsb, value);
            break;
        case DataEntry::msbOnly:
            add (nrpnControllers::dataEntryMsb, value);
            break;
        case DataEntry::msbThenLsb:
            add (nrpnControllers::dataEntryMsb, value / 128);
            add (nrpnControllers::dataEntryLsb, value % 128);
            break;
    }
}

void NrpnMessage::add (int controller, int value) noexcept
{
    // The array has four slots, enough for two number messages and at most two value messages.
    auto* message = bytes.data() + numMessages++ * messageLength;
    message[0] = status;
    message[1] = static_cast<std::uint8_t> (controller & 0x7F);
    message[2] = static_cast<std::uint8_t> (value & 0x7F);
}
} // namespace quorlan
