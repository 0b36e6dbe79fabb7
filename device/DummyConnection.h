#pragma once

#include "hidi/QuorlanHiddenMIDI.h"

namespace quorlan
{
/** The connection used when the KS-MIDI port library is missing or unusable: it reports no
    devices, so every write of the synth link is dropped. One instance for the whole process,
    never given to HIDIDestroy. */
class DummyConnection : public QuorlanHiddenMIDI::Connection
{
public:
    static DummyConnection& instance();

    std::int32_t getNumDevices() override;
    QuorlanHiddenMIDI::Device* getDevice (std::int32_t index) override;
    ~DummyConnection() override;

private:
    DummyConnection() = default;
};
} // namespace quorlan
