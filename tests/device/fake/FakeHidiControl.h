#pragma once

// The test controls of the fake KS-MIDI port library. Besides the three exports of the real
// library it exports these functions, which a test binds by name from the same loaded library as
// the synth link does; each copy of the library has its own devices and counts.

#include <cstdint>

extern "C"
{
    struct FakeHidiStats
    {
        std::int32_t connectionsCreated;
        std::int32_t connectionsDestroyed;
        std::int32_t liveConnections;
        std::int32_t inputsOpened;
        std::int32_t outputsOpened;
        std::int32_t openInputs;
        std::int32_t openOutputs;
        std::int32_t runningReaders;
        std::int32_t liveDevices;
        std::int32_t sendCalls;
    };

    /** Removes every device, reply and recording and clears the counts; ports and connections that
        are still open stay open. */
    typedef void (*FakeHidiResetFunction)();

    /** Adds a device to the end of the enumeration; returns its id. */
    typedef std::int32_t (*FakeHidiAddDeviceFunction) (const char* name, std::int32_t productId,
                                                       std::int32_t inputs, std::int32_t outputs);
    typedef void (*FakeHidiRemoveDeviceFunction) (std::int32_t deviceId);

    /** Calls the device-change callback of every live connection, on the calling thread. */
    typedef void (*FakeHidiNotifyFunction)();

    /** Queues bytes for the open inputs of the device, cut into deliveries of `deliverySize`. */
    typedef void (*FakeHidiFeedFunction) (std::int32_t deviceId, const std::uint8_t* bytes,
                                          std::int32_t count, std::int32_t deliverySize);

    /** Makes the device's reader threads deliver these bytes again and again until their port is
        closed (a synthesizer that never stops talking). */
    typedef void (*FakeHidiStreamFunction) (std::int32_t deviceId, const std::uint8_t* bytes,
                                            std::int32_t count);

    /** Whenever exactly `request` is sent to the device's output, the scripted synthesizer answers
        with `reply` on the device's open inputs, cut into deliveries of `deliverySize`. */
    typedef void (*FakeHidiAddReplyFunction) (std::int32_t deviceId, const std::uint8_t* request,
                                              std::int32_t requestLength, const std::uint8_t* reply,
                                              std::int32_t replyLength, std::int32_t deliverySize);

    /** Waits until every queued delivery has been handed to the callbacks; false on timeout. */
    typedef std::int32_t (*FakeHidiWaitFunction) (std::int32_t timeoutMs);

    /** Copies the writes sent to the device's outputs, one after another (the first 4096 writes),
        and returns their total size (which may be larger than `capacity`). */
    typedef std::int32_t (*FakeHidiSentBytesFunction) (std::int32_t deviceId, std::uint8_t* buffer,
                                                       std::int32_t capacity);

    /** The number of send calls made on the device's outputs. */
    typedef std::int32_t (*FakeHidiSendCountFunction) (std::int32_t deviceId);

    typedef void (*FakeHidiGetStatsFunction) (FakeHidiStats* stats);
}
