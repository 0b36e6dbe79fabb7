#pragma once

#include "hidi/QuorlanHiddenMIDI.h"
#include "hidi/directks/filter.h"

#include <cstdint>

/** The output port: a render pin of the synthesizer's filter, started at creation, and the bytes
    that the host sends, gathered in an accumulator and written in chunks of at most 640 bytes
    through one send frame.

    `send` may be called from several threads at once: the lock event admits one caller at a
    time, and the frame is refilled only once the previous write has completed (the write-idle
    event). Creation and destruction happen on the thread that opens and closes ports. */
class ClientOutput final : public QuorlanHiddenMIDI::Output
{
public:
    static constexpr std::int32_t accumulatorSize = 640;
    static constexpr std::int32_t frameDataSize = 644;
    static constexpr std::int32_t frameSize = 8 + frameDataSize;
    /** Only the first event's header is counted: the driver takes the length from ByteCount. */
    static constexpr ULONG dataUsed = 12;
    /** How long a caller waits for the lock, and a chunk for the previous write. */
    static constexpr DWORD waitMs = 1000;

    /** Takes over one counted reference to `filter` (never null) and starts its first render-sink
        pin; when that fails the port keeps nothing and every send is dropped. `device` is not
        owned. */
    ClientOutput (CKsMidiFilter* filter, QuorlanHiddenMIDI::Device* device);
    ~ClientOutput() override;

    ClientOutput (const ClientOutput&) = delete;
    ClientOutput& operator= (const ClientOutput&) = delete;

    QuorlanHiddenMIDI::Device* getDevice() override { return device; }

    /** Always true; nothing is sent when the port did not start or the lock was not obtained. */
    bool send (const std::uint8_t* bytes, std::int32_t count) override;

    std::int32_t getOutputCode() override { return 0; }
    bool isAvailable() override;

    /** Whether the render pin runs (false after a failed start). */
    bool isStarted() const { return lockEvent != nullptr; }

    /** The header of every write; fixed at creation. */
    const KSSTREAM_HEADER& streamHeader() const { return header; }

private:
    bool start();
    void flush();
    bool claimFrame();
    void releaseOutput();

    unsigned char accumulator[accumulatorSize] = {};
    std::int32_t accumulated = 0;
    alignas (8) unsigned char frame[frameSize] = {};
    KSMUSICFORMAT* const music;
    unsigned char* const frameData;
    KSSTREAM_HEADER header{};
    /** Its event is the write-idle event: signalled while no write holds the frame. */
    OVERLAPPED overlapped{};
    HANDLE lockEvent = nullptr;
    CKsMidiFilter* filter;
    CKsPin* pin = nullptr;
    QuorlanHiddenMIDI::Device* const device;
    bool released = false;
};
