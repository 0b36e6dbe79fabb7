// libFuzzer target over the synth link's input path: the input's first two bytes choose how the
// rest is cut into deliveries of 1 to 12 bytes, as the port delivers them; every delivery is copied
// into a buffer of exactly its size so that any read beyond it is caught. Whatever the bytes, the
// results must stay within the protocol's ranges.

#include "support/BaseDeviceTestAccess.h"
#include "support/RecordingOutput.h"

#include <cstdlib>
#include <vector>

namespace
{
void require (bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;

    quorlan::BaseDevice device;
    auto* output = new tarvell::test::RecordingOutput();
    quorlan::BaseDeviceTestAccess::useOutput (device, output);

    device.onParameterChange = [] (quorlan::BaseDevice::ParameterChangeMessage m)
    {
        require (m.channel >= 1 && m.channel <= 16);
        require (m.controller >= 0 && m.controller < 1000 + 16384);
        require (m.value >= 0 && m.value <= m.maxValue);
        require (m.maxValue == 127 || m.maxValue == 16383);
    };
    device.onProgramByte = [] (int offset, int value)
    { require (offset >= 21 && offset <= 511 && value >= 0 && value <= 127); };
    device.onPatchName = [] (juce::String name) { require (name.length() <= 16); };

    // A small linear congruential sequence picks the delivery sizes.
    std::uint32_t sizes = (std::uint32_t (data[0]) << 8) | data[1];
    size_t position = 2;
    while (position < size)
    {
        sizes = sizes * 1103515245u + 12345u;
        const auto length = std::min<size_t> (1 + (sizes >> 16) % 12, size - position);
        const std::vector<std::uint8_t> delivery (data + position, data + position + length);
        device.handleMidiInput (delivery.data(), static_cast<int> (length));
        position += length;

        require (quorlan::BaseDeviceTestAccess::sysexBufferCapacity (device) <= 0x40000);
        require (quorlan::BaseDeviceTestAccess::unreadRingBytes (device) <= 2);
        const int channel = quorlan::BaseDeviceTestAccess::midiChannel (device);
        require (channel >= 0 && channel <= 15);
    }

    // The input path itself sends nothing but the request for the current patch.
    const std::vector<std::uint8_t> request = { 0xF0, 0x00, 0x20, 0x29, 0x03, 0x01, 0x7F,
                                                0x40, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF7 };
    for (const auto& write : output->writes)
        require (write == request);

    return 0;
}
