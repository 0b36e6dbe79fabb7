#pragma once

#include "device/BaseDevice.h"
#include "device/DummyConnection.h"

#include <memory>

namespace quorlan
{
/** What tests need of the synth link's insides: a port record around their own output, and the
    sizes that the input path must keep within bounds. */
struct BaseDeviceTestAccess
{
    /** Gives the link a record with the DummyConnection and `output` (owned by the record from
        now on), so that the input path runs on the calling thread. */
    static void useOutput (BaseDevice& device, QuorlanHiddenMIDI::Output* output)
    {
        auto record = std::make_unique<HidiLink>();
        record->connection = &DummyConnection::instance();
        record->output = output;
        device.link = std::move (record);
    }

    static size_t sysexBufferSize (const BaseDevice& device) { return device.sysexBuffer.size(); }
    static size_t sysexBufferCapacity (const BaseDevice& device)
    {
        return device.sysexBuffer.capacity();
    }
    static int unreadRingBytes (const BaseDevice& device) { return device.unreadRingBytes(); }
    static int midiChannel (const BaseDevice& device) { return device.midiChannel.load(); }
    static const std::string& patchName (const BaseDevice& device) { return device.patchName; }

    /** What the request timer does at each tick, on the calling thread. */
    static void checkPatchRequest (BaseDevice& device) { device.checkPatchRequest(); }
    static bool isWaitingForPatch (BaseDevice& device)
    {
        const std::lock_guard held (device.requestLock);
        return device.requestWaiting;
    }
};
} // namespace quorlan
