#include "hidi/ClientOutput.h"

#include "hidi/PresentMidiFilters.h"

#include <cstring>

static_assert (sizeof (KSMUSICFORMAT) == 8);
static_assert (sizeof (KSSTREAM_HEADER) == (sizeof (void*) == 8 ? 56 : 48));

ClientOutput::ClientOutput (CKsMidiFilter* portFilter, QuorlanHiddenMIDI::Device* owner)
    : music (reinterpret_cast<KSMUSICFORMAT*> (frame))
    , frameData (frame + sizeof (KSMUSICFORMAT))
    , filter (portFilter)
    , device (owner)
{
    header.Size = sizeof (KSSTREAM_HEADER);
    header.PresentationTime.Numerator = 1;
    header.PresentationTime.Denominator = 1;
    header.FrameExtent = frameSize;
    header.DataUsed = dataUsed;
    header.Data = frame;

    // Both auto-reset and signalled: the frame is free and nobody holds the lock.
    overlapped.hEvent = CreateEventA (nullptr, FALSE, TRUE, nullptr);
    lockEvent = CreateEventA (nullptr, FALSE, TRUE, nullptr);

    if (!start())
        releaseOutput();
}

ClientOutput::~ClientOutput()
{
    releaseOutput();
}

bool ClientOutput::start()
{
    if (filter == nullptr || overlapped.hEvent == nullptr || lockEvent == nullptr)
        return false;

    pin = findPin (filter, directks::renderSinkList, 0);
    if (pin == nullptr)
        return false;

    return SUCCEEDED (pin->Instantiate (FALSE)) && SUCCEEDED (pin->SetState (KSSTATE_ACQUIRE))
           && SUCCEEDED (pin->SetState (KSSTATE_PAUSE)) && SUCCEEDED (pin->SetState (KSSTATE_RUN));
}

void ClientOutput::releaseOutput()
{
    if (released)
        return;
    released = true;

    bool pinOpen = pin != nullptr && CKsIrpTarget::IsValidHandle (pin->GetHandle());
    const auto stopPin = [this, &pinOpen]
    {
        if (!pinOpen)
            return;
        pinOpen = false;
        pin->SetState (KSSTATE_PAUSE);
        pin->SetState (KSSTATE_ACQUIRE);
        pin->SetState (KSSTATE_STOP);
    };

    if (pinOpen && overlapped.hEvent != nullptr
        && WaitForSingleObject (overlapped.hEvent, 0) != WAIT_OBJECT_0)
    {
        // A write still holds the frame, which goes with this object: take it back first. A
        // driver completes a cancelled write at once; one that does not has completed all of its
        // requests once its pin is stopped.
        CancelIoEx (pin->GetHandle(), &overlapped);
        if (WaitForSingleObject (overlapped.hEvent, waitMs) != WAIT_OBJECT_0)
        {
            stopPin();
            WaitForSingleObject (overlapped.hEvent, INFINITE);
        }
    }

    stopPin();
    pin = nullptr;

    if (overlapped.hEvent != nullptr)
        CloseHandle (overlapped.hEvent);
    overlapped.hEvent = nullptr;
    if (lockEvent != nullptr)
        CloseHandle (lockEvent);
    lockEvent = nullptr;

    // The pin instance is closed with the filter, when this was its last reference.
    if (filter != nullptr)
        filter->Release();
    filter = nullptr;
}

bool ClientOutput::send (const std::uint8_t* bytes, std::int32_t count)
{
    if (lockEvent == nullptr || WaitForSingleObject (lockEvent, waitMs) != WAIT_OBJECT_0)
        return true;

    if (bytes != nullptr)
    {
        for (std::int32_t i = 0; i < count; ++i)
        {
            accumulator[accumulated++] = bytes[i];
            if (accumulated == accumulatorSize)
                flush();
        }
    }
    if (accumulated > 0)
        flush();

    SetEvent (lockEvent);
    return true;
}

bool ClientOutput::claimFrame()
{
    if (WaitForSingleObject (overlapped.hEvent, waitMs) == WAIT_OBJECT_0)
        return true;

    // The previous write has not completed in time. Its chunk is given up so that the frame can
    // carry the next one; a write that never completes would otherwise stall every later send.
    // The write may have been issued by another thread, so it is cancelled by its record.
    CancelIoEx (pin->GetHandle(), &overlapped);
    return WaitForSingleObject (overlapped.hEvent, waitMs) == WAIT_OBJECT_0;
}

void ClientOutput::flush()
{
    const auto count = accumulated;
    accumulated = 0;

    // Without the frame the accumulated bytes are dropped, and sending goes on with the next.
    if (!claimFrame())
        return;

    music->ByteCount = static_cast<ULONG> (count);
    std::memcpy (frameData, accumulator, static_cast<std::size_t> (count));

    // The write is not awaited: the write-idle event is signalled when it completes. A write that
    // the driver refuses at once never will be, so the frame is free again right away.
    if (FAILED (pin->WriteData (&header, &overlapped)))
        SetEvent (overlapped.hEvent);
}

bool ClientOutput::isAvailable()
{
    return hidi::canOpenFilter (filter);
}
