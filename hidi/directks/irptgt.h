#pragma once

#include "hidi/directks/DataRanges.h"
#include "platform/Win32.h"

#include <memory>

/** Counted ownership shared by the kernel-streaming objects: the count starts at 1 and the
    holder whose release brings it to 0 deletes the object. The count is not atomic: references
    are taken and given back only on the thread that opens and closes devices and ports. */
class CRefCountedObject
{
public:
    CRefCountedObject() = default;
    virtual ~CRefCountedObject() = default;

    CRefCountedObject (const CRefCountedObject&) = delete;
    CRefCountedObject& operator= (const CRefCountedObject&) = delete;

    LONG AddRef() { return ++m_lRefCount; }

    /** Gives back one reference; deletes the object with the last one. Returns the count left. */
    LONG Release()
    {
        const LONG remaining = --m_lRefCount;
        if (remaining == 0)
            delete this;
        return remaining;
    }

    LONG GetRefCount() const { return m_lRefCount; }

private:
    LONG m_lRefCount = 1;
};

/** The reply to a multiple-item property request: the bytes (owned) and how many of them the
    driver returned, which bounds every read of the items. */
class CKsPropertyReply
{
public:
    const KSMULTIPLE_ITEM* GetItem() const
    {
        return reinterpret_cast<const KSMULTIPLE_ITEM*> (m_bytes.get());
    }
    ULONG GetSize() const { return m_size; }

    /** The items after the header, bounded by the bytes returned. */
    directks::MultipleItemView GetItems() const;

    void Reset()
    {
        m_bytes.reset();
        m_size = 0;
    }

private:
    friend class CKsIrpTarget;
    std::unique_ptr<unsigned char[]> m_bytes;
    ULONG m_size = 0;
};

/** An object that owns a kernel-streaming handle and sends it synchronous requests. */
class CKsIrpTarget : public CRefCountedObject
{
public:
    explicit CKsIrpTarget (HANDLE handle = INVALID_HANDLE_VALUE)
        : m_handle (handle)
    {
    }
    ~CKsIrpTarget() override;

    HANDLE GetHandle() const { return m_handle; }

    /** Neither null nor INVALID_HANDLE_VALUE. */
    static BOOL IsValidHandle (HANDLE handle);

    /** Closes a valid handle and leaves INVALID_HANDLE_VALUE in its place; returns the result of
        closing, or TRUE when there was nothing to close. */
    static BOOL SafeCloseHandle (HANDLE& handle);

    BOOL Close() { return SafeCloseHandle (m_handle); }

    /** Sends one request and waits for it, with an event of its own, so several threads may send
        at once. `bytesReturned` may be null. A request that the driver completes later reports its
        real completion status and byte count. */
    static HRESULT SyncIoctl (HANDLE handle, ULONG ioControlCode, PVOID inBuffer, ULONG inSize,
                              PVOID outBuffer, ULONG outSize, ULONG* bytesReturned);

    /** Reads a multiple-item property of the object itself. */
    HRESULT GetPropertyMulti (REFGUID propertySet, ULONG propertyId, CKsPropertyReply& reply);

    /** Sets a property: the request is the KSPROPERTY followed by `extraSize` extra bytes, the
        value goes as the output buffer. */
    HRESULT SetPropertySimple (REFGUID propertySet, ULONG propertyId, PVOID value, ULONG valueSize,
                               PVOID extra = nullptr, ULONG extraSize = 0);

protected:
    /** Asks for the size of a multiple-item reply to `request`, then reads the reply. A reply too
        short to hold its own KSMULTIPLE_ITEM header is a failure. */
    static HRESULT ReadMultipleItemReply (HANDLE handle, PVOID request, ULONG requestSize,
                                          CKsPropertyReply& reply);

    HANDLE m_handle;
};
