#pragma once

#include "hidi/directks/pin.h"
#include "hidi/directks/tlist.h"

#include <cstddef>
#include <memory>

/** One topology node of a filter. */
class CKsNode
{
public:
    CKsNode (ULONG nodeId, REFGUID nodeType)
        : m_nodeId (nodeId)
        , m_nodeType (nodeType)
    {
    }

    ULONG GetNodeId() const { return m_nodeId; }
    const GUID& GetType() const { return m_nodeType; }
    ULONG GetSignature() const { return m_signature; }

private:
    ULONG m_nodeId;
    ULONG m_signature = 0x454E4F4E; // "NONE"
    GUID m_nodeType;
};

/** A kernel-streaming filter opened by its device-interface path, with its pins sorted by data
    flow and communication. The pin list owns the pins; the five classified lists refer to them. */
class CKsFilter : public CKsIrpTarget
{
public:
    /** `status` receives S_OK, or E_INVALIDARG when the path is null or does not fit the name. */
    CKsFilter (LPCSTR interfacePath, HRESULT* status);
    ~CKsFilter() override;

    virtual HRESULT Instantiate();
    virtual HRESULT EnumerateNodes();
    virtual HRESULT EnumeratePins();
    virtual HRESULT DestroyLists();

    HRESULT ClassifyPins();

    HRESULT GetPinPropertySimple (ULONG pinId, REFGUID propertySet, ULONG propertyId, PVOID value,
                                  ULONG valueSize);
    HRESULT GetPinPropertyMulti (ULONG pinId, REFGUID propertySet, ULONG propertyId,
                                 CKsPropertyReply& reply);

    LPCSTR GetName() const { return m_szName; }

    TList<CKsNode> m_listNodes;
    TList<CKsPin> m_listPins;
    TList<CKsPin> m_listRenderSinkPins;
    TList<CKsPin> m_listCaptureSourcePins;
    TList<CKsPin> m_listCaptureSinkPins;
    TList<CKsPin> m_listRenderSourcePins;
    TList<CKsPin> m_listNoCommunicationPins;

protected:
    void InternalInit (LPCSTR interfacePath, HRESULT* status);

    CHAR m_szName[MAX_PATH];
};

/** A filter that keeps only the MIDI pins whose data ranges pass the installed data-range test. */
class CKsMidiFilter : public CKsFilter
{
public:
    CKsMidiFilter (LPCSTR interfacePath, HRESULT* status);

    HRESULT EnumeratePins() override;

    /** Keeps at most 259 characters of `name` (null gives the empty text). */
    void SetFriendlyName (LPCSTR name);
    LPCSTR GetFriendlyName() const { return m_szFriendlyName; }

private:
    CHAR m_szFriendlyName[MAX_PATH];
};

/** What was found for one device interface; empty texts where nothing was found. */
struct DeviceInterfaceInfo
{
    CHAR DevicePath[MAX_PATH];
    CHAR ImagePath[MAX_PATH];
    CHAR FriendlyName[MAX_PATH];
};

/** Fills `record` for the interface at `interfacePath`: the path, the friendly name from the
    interface's registry key and the image path of its device's service. A path that does not fit
    the record leaves it empty. */
DeviceInterfaceInfo& readDeviceInterfaceInfo (DeviceInterfaceInfo& record, LPCSTR interfacePath);

/** The present device interfaces of one class, each offered to AddDevice once. */
class CDeviceList
{
public:
    static constexpr LONG maxDevices = 32;

    explicit CDeviceList (REFGUID interfaceClass)
        : m_interfaceClass (interfaceClass)
    {
    }

    /** Whether to keep the record; the base list keeps every one. */
    virtual BOOL AddDevice (DeviceInterfaceInfo* record);
    virtual void RemoveDevice (DeviceInterfaceInfo* record);
    virtual ~CDeviceList() = default;

    CDeviceList (const CDeviceList&) = delete;
    CDeviceList& operator= (const CDeviceList&) = delete;

    /** Offers every present interface of the class, once per path whatever its letter case, and
        keeps at most 32 records. Paths of 260 characters or more are skipped. */
    void EnumerateDevices();

    LONG GetDeviceCount() const { return m_deviceCount; }
    const DeviceInterfaceInfo* GetDevice (LONG index) const;

protected:
    GUID m_interfaceClass;

private:
    bool IsKnownPath (LPCSTR interfacePath) const;

    // The records belong to this list alone; a derived list may point at them, never frees them.
    std::unique_ptr<DeviceInterfaceInfo> m_devices[maxDevices];
    LONG m_deviceCount = 0;
};

/** A device list that opens a filter of class TFilter for each interface and keeps those whose
    pins qualify, at most 32. Each kept filter carries one reference, given back when the list
    goes; the list's users take references of their own to keep a filter longer. */
template <class TFilter>
class TKsFilterList : public CDeviceList
{
public:
    static constexpr LONG maxFilters = 32;

    explicit TKsFilterList (REFGUID interfaceClass)
        : CDeviceList (interfaceClass)
    {
    }

    BOOL AddDevice (DeviceInterfaceInfo* record) override
    {
        if (record == nullptr || m_filterCount >= maxFilters || m_recordCount >= maxFilters)
            return FALSE;

        HRESULT status = S_OK;
        auto* filter = new (std::nothrow) TFilter (record->DevicePath, &status);
        if (filter == nullptr)
            return FALSE;

        if (FAILED (status))
        {
            filter->Release();
            return FALSE;
        }

        filter->SetFriendlyName (record->FriendlyName);

        if (FAILED (filter->Instantiate()) || FAILED (filter->EnumeratePins())
            || !IsFilterAcceptable (filter))
        {
            filter->Release();
            return FALSE;
        }

        m_filters[m_filterCount++] = filter;
        m_records[m_recordCount++] = record;
        return TRUE;
    }

    void RemoveDevice (DeviceInterfaceInfo* record) override
    {
        for (LONG i = 0; i < m_recordCount; ++i)
        {
            if (record == nullptr || m_records[i] != record)
                continue;

            if (i < m_filterCount && m_filters[i] != nullptr)
            {
                m_filters[i]->Close();
                m_filters[i]->Release();
                m_filters[i] = nullptr;
            }
            m_records[i] = nullptr;
        }
    }

    ~TKsFilterList() override
    {
        while (m_filterCount > 0)
        {
            --m_filterCount;
            if (m_filters[m_filterCount] != nullptr)
                m_filters[m_filterCount]->Release();
            m_filters[m_filterCount] = nullptr;
        }
        // The records themselves are freed by CDeviceList, which owns them.
    }

    virtual BOOL IsFilterAcceptable (TFilter*) { return TRUE; }

    LONG GetFilterCount() const { return m_filterCount; }

    /** The filter at `index`, or null outside the list or where it was removed. Not counted. */
    TFilter* GetFilter (LONG index) const
    {
        // Bounded by the array as well: the compiler cannot see that the count stays within it
        // and warns callers that pass a constant index.
        return index >= 0 && index < maxFilters && index < m_filterCount ? m_filters[index]
                                                                         : nullptr;
    }

    const DeviceInterfaceInfo* GetFilterRecord (LONG index) const
    {
        return index >= 0 && index < maxFilters && index < m_recordCount ? m_records[index]
                                                                         : nullptr;
    }

private:
    TFilter* m_filters[maxFilters] = {};
    LONG m_filterCount = 0;
    DeviceInterfaceInfo* m_records[maxFilters] = {};
    LONG m_recordCount = 0;
};

/** The test that decides which data ranges make a pin a MIDI pin of interest. */
using DataRangeTest = bool (*) (const KSDATARANGE* range);

/** Installs `test` for the whole process; null keeps the current one. Safe against concurrent
    enumerations. */
void SetDataRangeFilter (DataRangeTest test);

/** Whether any of the first `count` ranges at `first`, within `bytes` bytes, passes the
    installed test. Ranges are walked as directks::findDataRange does. */
bool FindMatchingDataRange (const KSDATARANGE* first, ULONG count, std::size_t bytes);

/** A standard MIDI port range: music, MIDI, port technology. The test installed at load. */
bool IsMidiDataRange (const KSDATARANGE* range);

/** A MIDI port range with one of the synthesizer driver's two private sub-formats. */
bool IsPrivateMidiDataRange (const KSDATARANGE* range);

/** The two private MIDI sub-formats of the synthesizer's driver. */
extern const GUID privateMidiSubFormats[2];

namespace directks
{
constexpr int renderSinkList = 1;
}

/** The pin at `position` of the filter's render-sink list (selector 1) or capture-sink list
    (any other selector); null when there is none. */
CKsPin* findPin (CKsFilter* filter, int listSelector, int position);
