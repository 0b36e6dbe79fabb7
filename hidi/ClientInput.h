#pragma once

#include "hidi/QuorlanHiddenMIDI.h"
#include "hidi/directks/filter.h"

#include <atomic>
#include <cstdint>
#include <mutex>

/** The input port: a reader thread on the synthesizer's capture pin that hands every received
    MIDI event to the host's input callback, on that thread.

    One read is outstanding at a time, into the port's own frame. The reader waits for its read
    and for the port's stop event together, so destruction never waits on a read that may not
    complete: the reader cancels its own read, waits until the driver has given the frame back,
    and ends; the destroying thread waits for that end before anything is freed. */
class ClientInput final : public QuorlanHiddenMIDI::Input
{
public:
    static constexpr std::int32_t frameDataSize = 32;
    static constexpr std::int32_t frameSize = 8 + frameDataSize;
    /** One KSMUSICFORMAT and at most 12 MIDI bytes per read: one event per round trip. */
    static constexpr ULONG frameExtent = 20;
    static constexpr std::int32_t maxEventBytes = static_cast<std::int32_t> (frameExtent) - 8;

    /** The reader's exit codes when its pin cannot be started. */
    static constexpr DWORD instantiateFailed = DWORD (-2);
    static constexpr DWORD acquireFailed = DWORD (-3);
    static constexpr DWORD pauseFailed = DWORD (-4);
    static constexpr DWORD runFailed = DWORD (-5);

    /** Takes over one counted reference to `filter` (never null) and starts the reader on its
        first capture-sink pin; without such a pin the port never delivers. `device` is not
        owned. */
    ClientInput (CKsMidiFilter* filter, QuorlanHiddenMIDI::Device* device);

    /** Returns once the reader thread has ended. */
    ~ClientInput() override;

    ClientInput (const ClientInput&) = delete;
    ClientInput& operator= (const ClientInput&) = delete;

    QuorlanHiddenMIDI::Device* getDevice() override { return device; }

    /** After it returns, the previous callback is no longer running and is not called again. */
    void setCallback (QuorlanHiddenMIDI::InputCallback callback, void* context) override;

    bool isAvailable() override;
    void deliverInput (const std::uint8_t* bytes, std::int32_t count) override;

    /** Whether a reader thread was started. */
    bool hasReader() const { return thread != nullptr; }

    /** The number of MIDI bytes of a completed read that may be delivered: the frame's count,
        bounded by what the read filled in (`dataUsed`) and by what the frame can hold. */
    static std::int32_t receivedByteCount (ULONG byteCount, ULONG dataUsed);

private:
    static DWORD WINAPI readerThread (LPVOID port);
    DWORD read();
    void resetHeader();

    alignas (8) unsigned char frame[frameSize] = {};
    KSMUSICFORMAT* const music;
    unsigned char* const frameData;
    KSSTREAM_HEADER header{};
    OVERLAPPED overlapped{};
    CKsMidiFilter* filter;
    CKsPin* pin = nullptr;
    HANDLE thread = nullptr;
    /** Manual-reset: once set it stays set, so a stop that comes between two reads is seen. */
    HANDLE stopEvent = nullptr;
    std::atomic<bool> stopping{ false };
    QuorlanHiddenMIDI::Device* const device;

    // Held while the callback runs; recursive, so that a callback may replace itself.
    std::recursive_mutex callbackLock;
    QuorlanHiddenMIDI::InputCallback callback = nullptr;
    void* callbackContext = nullptr;
};
