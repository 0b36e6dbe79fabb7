#pragma once

#include "hidi/QuorlanHiddenMIDI.h"

#include <cstdint>
#include <vector>

namespace tarvell::test
{
/** An output port that keeps every write, for tests that drive the synth link on one thread. */
class RecordingOutput : public QuorlanHiddenMIDI::Output
{
public:
    QuorlanHiddenMIDI::Device* getDevice() override { return nullptr; }

    bool send (const std::uint8_t* bytes, std::int32_t count) override
    {
        writes.emplace_back (bytes, bytes + count);
        return true;
    }

    std::int32_t getOutputCode() override { return 0; }
    bool isAvailable() override { return true; }

    std::vector<std::uint8_t> allBytes() const
    {
        std::vector<std::uint8_t> bytes;
        for (const auto& write : writes)
            bytes.insert (bytes.end(), write.begin(), write.end());
        return bytes;
    }

    std::vector<std::vector<std::uint8_t>> writes;
};
} // namespace tarvell::test
