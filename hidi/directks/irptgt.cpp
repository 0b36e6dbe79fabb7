/*
 * Sends kernel-streaming property requests over an owned handle and keeps the replies in buffers
 * whose real length is known. Each request ends in SyncIoctl, which issues overlapped I/O and
 * blocks until it is done. A multiple-item read passes through it twice, first without an output
 * buffer to learn the size and then with one of that size, before the bytes move into a
 * CKsPropertyReply. Setting a property packs the KSPROPERTY and its extra bytes into one block.
 * Closing replaces the handle with INVALID_HANDLE_VALUE, so a second close does nothing.
 */
#include "hidi/directks/irptgt.h"

#include "hidi/directks/DebugPrint.h"
#include "hidi/directks/KsStatus.h"

#include <cstring>
#include <new>

// The directks constants restate values from the Windows headers; a mismatch stops the build here
// instead of misreading replies at run time.
static_assert (sizeof (KSMULTIPLE_ITEM) == directks::multipleItemHeaderSize);
static_assert (sizeof (KSPROPERTY) == 24);
static_assert (ERROR_INSUFFICIENT_BUFFER == directks::systemError::insufficientBuffer);
static_assert (ERROR_MORE_DATA == directks::systemError::moreData);
static_assert (ERROR_IO_PENDING == directks::systemError::ioPending);
static_assert (S_OK == directks::status::ok);
static_assert (E_FAIL == directks::status::fail);
static_assert (E_OUTOFMEMORY == directks::status::outOfMemory);
static_assert (E_INVALIDARG == directks::status::invalidArgument);

// The view borrows the reply's bytes, so it must not be used after Reset or after the reply is
// destroyed.
directks::MultipleItemView CKsPropertyReply::GetItems() const
{
    directks::MultipleItemView view;
    directks::readMultipleItem (m_bytes.get(), m_size, view);
    return view;
}

CKsIrpTarget::~CKsIrpTarget()
{
    SafeCloseHandle (m_handle);
}

BOOL CKsIrpTarget::IsValidHandle (HANDLE handle)
{
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

BOOL CKsIrpTarget::SafeCloseHandle (HANDLE& handle)
{
    if (!IsValidHandle (handle))
        return TRUE;

    const BOOL closed = CloseHandle (handle);
    // Overwritten even when CloseHandle fails: Windows may reuse a handle value, and a second
    // close could then hit another object.
    handle = INVALID_HANDLE_VALUE;
    return closed;
}

HRESULT CKsIrpTarget::SyncIoctl (HANDLE handle, ULONG ioControlCode, PVOID inBuffer, ULONG inSize,
                                 PVOID outBuffer, ULONG outSize, ULONG* bytesReturned)
{
    directks::OperationTrace trace ("CKsIrpTarget::SyncIoctl");

    if (!IsValidHandle (handle))
    {
        PrintMessage (directks::debugLevel::error, "CKsIrpTarget::SyncIoctl Invalid Handle");
        return trace.leave (E_FAIL);
    }

    // An unnamed auto-reset event, initially unsignalled and private to this call, so concurrent
    // requests on one handle cannot wake each other.
    const HANDLE event = CreateEventA (nullptr, FALSE, FALSE, nullptr);
    if (event == nullptr)
    {
        PrintMessage (directks::debugLevel::error, "CKsIrpTarget::SyncIoctl CreateEvent failed");
        return trace.leave (E_OUTOFMEMORY);
    }

    OVERLAPPED overlapped;
    std::memset (&overlapped, 0, sizeof (overlapped));
    // The lowest bit keeps a completion port bound to the handle from being told of the request.
    overlapped.hEvent = reinterpret_cast<HANDLE> (reinterpret_cast<ULONG_PTR> (event) | 1);

    DWORD transferred = 0;
    DWORD error = 0;
    if (!DeviceIoControl (handle, ioControlCode, inBuffer, inSize, outBuffer, outSize, &transferred,
                          &overlapped))
        error = GetLastError();

    HRESULT result = S_OK;
    bool finished = true;
    // The request still refers to the OVERLAPPED record on this stack frame and to the caller's
    // buffers, so the wait has no timeout.
    if (error == ERROR_IO_PENDING)
    {
        const DWORD wait = WaitForSingleObject (event, INFINITE);
        if (wait == WAIT_OBJECT_0)
        {
            // The request has completed: take its real status and byte count.
            error =
                GetOverlappedResult (handle, &overlapped, &transferred, FALSE) ? 0 : GetLastError();
        }
        else
        {
            PrintMessage (directks::debugLevel::error,
                          "CKsIrpTarget::SyncIoctl WaitForSingleObject failed dwWait:0x%08x",
                          static_cast<unsigned int> (wait));
            result = E_FAIL;
            transferred = 0;
            finished = false;
        }
    }

    if (finished)
    {
        // A property request without an output buffer only asks for the size. Drivers may answer
        // it with an error such as ERROR_MORE_DATA while the byte count holds the size needed, so
        // the outcome must be judged differently.
        const bool sizeQuery = ioControlCode == IOCTL_KS_PROPERTY && outSize == 0;
        const auto outcome = directks::finishedIoctlOutcome (error, sizeQuery);
        result = outcome.status;
        if (!outcome.keepsByteCount)
            transferred = 0;
    }

    if (bytesReturned != nullptr)
        *bytesReturned = transferred;

    CloseHandle (event);
    return trace.leave (result);
}

HRESULT CKsIrpTarget::ReadMultipleItemReply (HANDLE handle, PVOID request, ULONG requestSize,
                                             CKsPropertyReply& reply)
{
    // Emptied first, so every failure below leaves an empty reply rather than the previous one.
    reply.Reset();

    ULONG needed = 0;
    HRESULT hr = SyncIoctl (handle, IOCTL_KS_PROPERTY, request, requestSize, nullptr, 0, &needed);
    if (FAILED (hr))
        return hr;

    if (needed < sizeof (KSMULTIPLE_ITEM))
        return E_FAIL;

    std::unique_ptr<unsigned char[]> bytes (new (std::nothrow) unsigned char[needed]);
    if (bytes == nullptr)
        return E_OUTOFMEMORY;

    ULONG received = 0;
    hr =
        SyncIoctl (handle, IOCTL_KS_PROPERTY, request, requestSize, bytes.get(), needed, &received);
    if (FAILED (hr))
        return hr;

    // The property can change between the two calls. If the first asked for 80 bytes and the
    // second reports 96, only the 80 allocated may be read.
    if (received > needed)
        received = needed;
    if (received < sizeof (KSMULTIPLE_ITEM))
        return E_FAIL;

    // The reply takes the bytes only after both length checks, so a filled reply holds at least a
    // whole header.
    reply.m_bytes = std::move (bytes);
    reply.m_size = received;
    return S_OK;
}

HRESULT CKsIrpTarget::GetPropertyMulti (REFGUID propertySet, ULONG propertyId,
                                        CKsPropertyReply& reply)
{
    directks::OperationTrace trace ("CKsIrpTarget::GetPropertyMulti");

    KSPROPERTY property;
    std::memset (&property, 0, sizeof (property));
    property.Set = propertySet;
    property.Id = propertyId;
    property.Flags = KSPROPERTY_TYPE_GET;

    return trace.leave (ReadMultipleItemReply (m_handle, &property, sizeof (property), reply));
}

HRESULT CKsIrpTarget::SetPropertySimple (REFGUID propertySet, ULONG propertyId, PVOID value,
                                         ULONG valueSize, PVOID extra, ULONG extraSize)
{
    directks::OperationTrace trace ("CKsIrpTarget::SetPropertySimple");

    if (extraSize > 0 && extra == nullptr)
        return trace.leave (E_INVALIDARG);
    // Keeps the sum below from wrapping: with a 24-byte KSPROPERTY the largest extraSize accepted
    // is 4294967271, which gives a requestSize of exactly 4294967295.
    if (extraSize > ULONG (-1) - sizeof (KSPROPERTY))
        return trace.leave (E_INVALIDARG);

    const ULONG requestSize = ULONG (sizeof (KSPROPERTY)) + extraSize;
    std::unique_ptr<unsigned char[]> request (new (std::nothrow) unsigned char[requestSize]);
    if (request == nullptr)
        return trace.leave (E_OUTOFMEMORY);

    KSPROPERTY property;
    std::memset (&property, 0, sizeof (property));
    property.Set = propertySet;
    property.Id = propertyId;
    property.Flags = KSPROPERTY_TYPE_SET;
    // The extra bytes must follow the KSPROPERTY without a gap, since both travel as a single
    // input buffer.
    std::memcpy (request.get(), &property, sizeof (property));
    if (extraSize > 0)
        std::memcpy (request.get() + sizeof (property), extra, extraSize);

    return trace.leave (SyncIoctl (m_handle, IOCTL_KS_PROPERTY, request.get(), requestSize, value,
                                   valueSize, nullptr));
}
