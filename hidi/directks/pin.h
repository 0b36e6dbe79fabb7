#pragma once

#include "hidi/directks/irptgt.h"

class CKsFilter;

/** What a pin reports about itself, read once when its filter enumerates it. The interfaces,
    mediums and data ranges point into the pin's own property replies; their counts never reach
    past the bytes the driver returned. */
struct CKsPinDescriptor
{
    GUID Category;
    ULONG InterfacesCount;
    const KSPIN_INTERFACE* Interfaces;
    ULONG MediumsCount;
    const KSPIN_MEDIUM* Mediums;
    /** The well-formed ranges at the start of the reply (see directks::findDataRange). */
    ULONG DataRangesCount;
    const KSDATARANGE* DataRanges;
    /** The bytes from the first data range to the end of the reply. */
    ULONG DataRangesBytes;
    KSPIN_DATAFLOW DataFlow;
    KSPIN_COMMUNICATION Communication;
    KSPIN_CINSTANCES CInstances;
    KSPIN_CINSTANCES CInstancesGlobal;
    CHAR Name[MAX_PATH];
};

/** One pin of a filter: its descriptor, and the pin instance once it has been created. The pin
    belongs to its filter's pin list; the filter it points to is not counted. */
class CKsPin : public CKsIrpTarget
{
public:
    /** Reads the descriptor; `status` receives S_OK, or 1 when some property could not be read.
        The pin is usable either way. */
    CKsPin (CKsFilter* filter, ULONG pinId, HRESULT* status);
    ~CKsPin() override;

    /** Creates the pin instance from the creation request given with SetPinConnect (S_OK and
        nothing created without one). */
    virtual HRESULT Instantiate (BOOL looped);
    virtual HRESULT SetState (KSSTATE state);

    HRESULT Init();

    /** Keeps a copy of a creation request of `size` bytes (at least a KSPIN_CONNECT). */
    HRESULT SetPinConnect (const KSPIN_CONNECT* request, ULONG size);

    /** Issue a stream request with the caller's header and OVERLAPPED record; neither waits. */
    HRESULT ReadData (KSSTREAM_HEADER* header, OVERLAPPED* overlapped);
    HRESULT WriteData (KSSTREAM_HEADER* header, OVERLAPPED* overlapped);

    HRESULT GetDataFlow (KSPIN_DATAFLOW* dataFlow) const;
    HRESULT GetCommunication (KSPIN_COMMUNICATION* communication) const;

    /** Stops and closes the pin instance, if there is one. */
    void ClosePin();

    ULONG GetPinId() const { return m_pinId; }
    CKsFilter* GetFilter() const { return m_filter; }
    const CKsPinDescriptor& GetDescriptor() const { return m_Descriptor; }
    KSSTATE GetState() const { return m_state; }
    BOOL IsLooped() const { return m_looped; }
    const KSPIN_CONNECT* GetPinConnect() const
    {
        return reinterpret_cast<const KSPIN_CONNECT*> (m_pinConnect.get());
    }
    ULONG GetPinConnectSize() const { return m_pinConnectSize; }

protected:
    HRESULT IssueStreamRequest (ULONG ioControlCode, KSSTREAM_HEADER* header,
                                OVERLAPPED* overlapped, const char* failureMessage);

    std::unique_ptr<unsigned char[]> m_pinConnect;
    ULONG m_pinConnectSize = 0;
    ULONG m_pinId;
    CKsFilter* m_filter;
    CKsPinDescriptor m_Descriptor;
    CKsPropertyReply m_dataRanges;
    CKsPropertyReply m_mediums;
    CKsPropertyReply m_interfaces;
    KSSTATE m_state = KSSTATE_STOP;
    BOOL m_looped = FALSE;
};

/** A MIDI pin: its creation request takes the format of the pin's first data range. */
class CKsMidiPin : public CKsPin
{
public:
    CKsMidiPin (CKsFilter* filter, ULONG pinId, HRESULT* status);

    HRESULT Instantiate (BOOL looped) override;
};
