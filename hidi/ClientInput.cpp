#include "hidi/ClientInput.h"

#include "hidi/PresentMidiFilters.h"

#include <algorithm>

namespace
{
// findPin takes the render-sink list for its selector 1 and the capture-sink list for any other.
constexpr int captureSinkList = 0;
} // namespace

ClientInput::ClientInput (CKsMidiFilter* portFilter, QuorlanHiddenMIDI::Device* owner)
    : music (reinterpret_cast<KSMUSICFORMAT*> (frame))
    , frameData (frame + sizeof (KSMUSICFORMAT))
    , filter (portFilter)
    , device (owner)
{
    pin = findPin (filter, captureSinkList, 0);
    resetHeader();
    overlapped.hEvent = CreateEventA (nullptr, FALSE, FALSE, nullptr);
    stopEvent = CreateEventA (nullptr, TRUE, FALSE, nullptr);

    if (pin != nullptr && overlapped.hEvent != nullptr && stopEvent != nullptr)
        thread = CreateThread (nullptr, 0, &ClientInput::readerThread, this, 0, nullptr);
}

ClientInput::~ClientInput()
{
    if (thread != nullptr)
    {
        stopping.store (true);
        SetEvent (stopEvent);
        WaitForSingleObject (thread, INFINITE);
        CloseHandle (thread);
    }

    // The reader has ended: no request of this port is pending any more.
    if (pin != nullptr && CKsIrpTarget::IsValidHandle (pin->GetHandle()))
    {
        pin->SetState (KSSTATE_PAUSE);
        pin->SetState (KSSTATE_ACQUIRE);
        pin->SetState (KSSTATE_STOP);
    }

    // The pin instance is closed with the filter, when this was its last reference.
    if (filter != nullptr)
        filter->Release();

    if (overlapped.hEvent != nullptr)
        CloseHandle (overlapped.hEvent);
    if (stopEvent != nullptr)
        CloseHandle (stopEvent);
}

void ClientInput::setCallback (QuorlanHiddenMIDI::InputCallback newCallback, void* context)
{
    const std::lock_guard<std::recursive_mutex> held (callbackLock);
    callback = newCallback;
    callbackContext = context;
}

void ClientInput::deliverInput (const std::uint8_t* bytes, std::int32_t count)
{
    const std::lock_guard<std::recursive_mutex> held (callbackLock);
    if (callback != nullptr)
        callback (bytes, count, callbackContext);
}

bool ClientInput::isAvailable()
{
    return hidi::canOpenFilter (filter);
}

std::int32_t ClientInput::receivedByteCount (ULONG byteCount, ULONG dataUsed)
{
    // The driver's own count is not trusted beyond the bytes it says it wrote into the frame, nor
    // beyond the frame extent that the read offered.
    constexpr ULONG eventHeader = sizeof (KSMUSICFORMAT);
    const ULONG filled = dataUsed > eventHeader ? dataUsed - eventHeader : 0;
    return static_cast<std::int32_t> (
        std::min ({ byteCount, filled, static_cast<ULONG> (maxEventBytes) }));
}

void ClientInput::resetHeader()
{
    header = KSSTREAM_HEADER{};
    header.Size = sizeof (KSSTREAM_HEADER);
    header.PresentationTime.Numerator = 1;
    header.PresentationTime.Denominator = 1;
    header.FrameExtent = frameExtent;
    header.Data = frame;
}

DWORD WINAPI ClientInput::readerThread (LPVOID port)
{
    return static_cast<ClientInput*> (port)->read();
}

DWORD ClientInput::read()
{
    if (FAILED (pin->Instantiate (FALSE)))
        return instantiateFailed;
    if (FAILED (pin->SetState (KSSTATE_ACQUIRE)))
        return acquireFailed;
    if (FAILED (pin->SetState (KSSTATE_PAUSE)))
        return pauseFailed;
    if (FAILED (pin->SetState (KSSTATE_RUN)))
        return runFailed;

    const HANDLE pinHandle = pin->GetHandle();
    const HANDLE wakeUps[] = { stopEvent, overlapped.hEvent };

    while (!stopping.load())
    {
        resetHeader();
        music->ByteCount = 0;

        if (FAILED (pin->ReadData (&header, &overlapped)))
        {
            // A refused read (the device is gone, or the pin no longer runs) is not asked again
            // in a tight loop: the reader waits for its stop.
            WaitForSingleObject (stopEvent, INFINITE);
            break;
        }

        DWORD transferred = 0;
        if (WaitForMultipleObjects (2, wakeUps, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
        {
            // Stopping (or the wait itself failed): the read was issued by this thread, so this
            // thread cancels it, and the frame is not left to the driver when the port goes.
            CancelIo (pinHandle);
            GetOverlappedResult (pinHandle, &overlapped, &transferred, TRUE);
            break;
        }

        // A read that failed or was cancelled carries nothing, whatever its frame holds.
        if (!GetOverlappedResult (pinHandle, &overlapped, &transferred, FALSE))
            continue;
        if (stopping.load())
            break;

        const auto count = receivedByteCount (music->ByteCount, header.DataUsed);
        if (count > 0)
            deliverInput (frameData, count);
    }
    return 0;
}
