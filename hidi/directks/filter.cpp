/*
 * Finds device interfaces, opens the kernel-streaming filters behind them and sorts their pins. A
 * device list walks the present interfaces, fills a record for each new path and offers it to
 * AddDevice, where a filter list builds a filter, opens it with Instantiate and then calls
 * EnumeratePins. That order matters, because the pin and node queries go through the handle that
 * Instantiate opens. Pins enter one owning list, and ClassifyPins then refers to them from lists
 * by data flow and communication. The MIDI filter first puts each pin's data ranges to a test
 * shared by the whole process.
 */
#include "hidi/directks/filter.h"

#include "hidi/directks/DataRanges.h"
#include "hidi/directks/DebugPrint.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>

// The range code reads driver replies by byte offset, so a difference from the platform's
// structures has to stop the build here.
static_assert (sizeof (GUID) == directks::guidSize);
static_assert (sizeof (KSDATARANGE) == directks::dataRange::baseSize);
static_assert (offsetof (KSDATARANGE, FormatSize) == directks::dataRange::formatSize);
static_assert (offsetof (KSDATARANGE, MajorFormat) == directks::dataRange::majorFormat);
static_assert (offsetof (KSDATARANGE, SubFormat) == directks::dataRange::subFormat);
static_assert (offsetof (KSDATARANGE, Specifier) == directks::dataRange::specifier);
static_assert (offsetof (KSDATARANGE_MUSIC, Technology) == directks::dataRange::technology);
static_assert (sizeof (KSP_PIN) == 32);

const GUID privateMidiSubFormats[2] = {
    { 0x7B80F763, 0x4FDB, 0x4168, { 0x9E, 0x5E, 0x24, 0xB8, 0xF6, 0x95, 0xAC, 0xBB } },
    { 0x39D30B88, 0x6CFE, 0x11CF, { 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 } },
};

namespace
{
// Written when the port layer starts and read by every enumeration, possibly on other threads.
std::atomic<DataRangeTest> installedDataRangeTest{ &IsMidiDataRange };

/** The length of `text`, or `limit` when no terminator comes before it. */
std::size_t boundedLength (LPCSTR text, std::size_t limit)
{
    // The limit is tested before the character is read, so a buffer of exactly `limit` bytes
    // without a terminator is never read past its end.
    std::size_t length = 0;
    while (length < limit && text[length] != '\0')
        ++length;
    return length;
}

/** Copies `text` when it fits `size` bytes with its terminator; otherwise leaves the empty text.
    Returns whether it fitted. */
bool copyWhole (CHAR* destination, std::size_t size, LPCSTR text)
{
    destination[0] = '\0';
    // Null counts as fitting and gives the empty text, so callers that must refuse null test for
    // it before they call.
    if (text == nullptr)
        return true;

    // With a size of 260, a text of 259 characters is copied as 260 bytes with its terminator. A
    // longer one stops the count at 260 and is refused.
    const std::size_t length = boundedLength (text, size);
    if (length >= size)
        return false;

    std::memcpy (destination, text, length + 1);
    return true;
}

/** Copies at most size - 1 characters of `text` and terminates. */
void copyCut (CHAR* destination, std::size_t size, LPCSTR text)
{
    // One byte is kept for the terminator, so `size` must be at least 1.
    const std::size_t length = text != nullptr ? boundedLength (text, size - 1) : 0;
    if (length > 0)
        std::memcpy (destination, text, length);
    destination[length] = '\0';
}

// Compares two terminated texts, neither of them null. Only the letters A to Z are folded,
// independent of the locale; all other bytes must match exactly.
bool equalIgnoringCase (LPCSTR a, LPCSTR b)
{
    const auto fold = [] (unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    for (;; ++a, ++b)
    {
        const auto ca = fold (static_cast<unsigned char> (*a));
        const auto cb = fold (static_cast<unsigned char> (*b));
        if (ca != cb)
            return false;
        // The two characters are equal here, so a zero means that both texts end together. A text
        // that is merely the start of the other has already differed at its terminator.
        if (ca == 0)
            return true;
    }
}

/** Reads a string value into `text` (MAX_PATH bytes), at most 259 characters and always
    terminated; a missing value, or one that is not a string, leaves the empty text. */
void readRegistryText (HKEY key, LPCSTR valueName, CHAR (&text)[MAX_PATH])
{
    text[0] = '\0';

    // One byte beyond what is asked for, so that a value stored without its terminator still
    // ends in one.
    BYTE value[MAX_PATH + 1];
    DWORD type = 0;
    // A value of more than 260 bytes makes the query fail, so it gives the empty text and not a
    // cut one.
    DWORD size = MAX_PATH;
    if (RegQueryValueExA (key, valueName, nullptr, &type, value, &size) != ERROR_SUCCESS)
        return;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return;

    // `size` now holds the number of bytes read: an unterminated value of 5 bytes gets its zero at
    // value[5], and one of 260 bytes gets it in the extra byte.
    value[size < MAX_PATH ? size : MAX_PATH] = 0;
    copyCut (text, sizeof (text), reinterpret_cast<LPCSTR> (value));
}

/** Unlinks every node and deletes the items, for the lists that own what they point to. */
template <class T>
void deleteEveryItem (TList<T>& list)
{
    // The loop ends at the first null that comes back, so a list passed here must not hold null
    // items.
    while (T* item = list.RemoveHead())
        delete item;
}

bool isFilled (const TList<CKsPin>& list)
{
    return !list.IsEmpty();
}
} // namespace

//==============================================================================
bool IsMidiDataRange (const KSDATARANGE* range)
{
    if (range == nullptr)
        return false;

    const void* const subFormats[] = { &KSDATAFORMAT_SUBTYPE_MIDI };
    return directks::dataRangeHasFormat (range, &KSDATAFORMAT_TYPE_MUSIC, subFormats, 1,
                                         &KSMUSIC_TECHNOLOGY_PORT);
}

// Differs from IsMidiDataRange only in the sub-formats it accepts: either of the two private ones
// in place of the standard one.
bool IsPrivateMidiDataRange (const KSDATARANGE* range)
{
    if (range == nullptr)
        return false;

    const void* const subFormats[] = { &privateMidiSubFormats[0], &privateMidiSubFormats[1] };
    return directks::dataRangeHasFormat (range, &KSDATAFORMAT_TYPE_MUSIC, subFormats, 2,
                                         &KSMUSIC_TECHNOLOGY_PORT);
}

void SetDataRangeFilter (DataRangeTest test)
{
    // Ignoring null keeps the stored pointer callable at all times, so readers need no test of
    // their own.
    if (test != nullptr)
        installedDataRangeTest.store (test, std::memory_order_release);
}

bool FindMatchingDataRange (const KSDATARANGE* first, ULONG count, std::size_t bytes)
{
    // Loaded once, so that all ranges of this call are judged by the same test even when another
    // one is installed meanwhile.
    const DataRangeTest test = installedDataRangeTest.load (std::memory_order_acquire);
    return directks::findDataRange (first, bytes, count,
                                    [test] (const unsigned char* range)
                                    { return test (reinterpret_cast<const KSDATARANGE*> (range)); })
           != nullptr;
}

// The filter still owns the pin it returns. DestroyLists deletes it, so the pointer must not be
// used after that.
CKsPin* findPin (CKsFilter* filter, int listSelector, int position)
{
    if (filter == nullptr || position < 0)
        return nullptr;

    const auto& list = listSelector == directks::renderSinkList ? filter->m_listRenderSinkPins
                                                                : filter->m_listCaptureSinkPins;
    auto* node = list.GetHead();
    // The walk also stops at the end of the list, so a position past it gives null: with two pins,
    // position 2 arrives at the null after the second.
    for (int i = 0; i < position && node != nullptr; ++i)
        node = node->pNext;
    return node != nullptr ? node->pData : nullptr;
}

//==============================================================================
CKsFilter::CKsFilter (LPCSTR interfacePath, HRESULT* status)
{
    InternalInit (interfacePath, status);
}

void CKsFilter::InternalInit (LPCSTR interfacePath, HRESULT* status)
{
    directks::OperationTrace trace ("CKsFilter::InternalInit");

    // Handle and name are set before the path is checked, because the destructor hands the handle
    // to SafeCloseHandle even when construction reports a failure.
    m_handle = INVALID_HANDLE_VALUE;
    m_szName[0] = '\0';

    HRESULT result = S_OK;
    if (interfacePath == nullptr)
    {
        PrintMessage (directks::debugLevel::error, "pszName cannot be NULL");
        result = E_INVALIDARG;
    }
    else if (!copyWhole (m_szName, sizeof (m_szName), interfacePath))
    {
        // A cut path would name another interface, or none.
        result = E_INVALIDARG;
    }

    // The object exists whatever the outcome, so the caller has to test the status before it calls
    // Instantiate. Passing null for it is allowed.
    if (status != nullptr)
        *status = result;
    trace.leave (result);
}

// DestroyLists is virtual, but a derived part is already gone when this runs; the qualified call
// makes plain that this class's version is the one used.
CKsFilter::~CKsFilter()
{
    // Pins are closed before their filter.
    CKsFilter::DestroyLists();
    SafeCloseHandle (m_handle);
}

HRESULT CKsFilter::Instantiate()
{
    directks::OperationTrace trace ("CKsFilter::Instantiate");

    // Share mode 0 asks for sole use of the device while the handle is open. With
    // FILE_FLAG_OVERLAPPED a request may still be pending when its call returns, so requests on
    // this handle have to be able to wait.
    m_handle = CreateFileA (m_szName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!IsValidHandle (m_handle))
    {
        PrintMessage (
            directks::debugLevel::error,
            "CKsFilter::Instantiate: CreateFile failed for device %s.  ErrorCode = 0x%08x",
            m_szName, static_cast<unsigned int> (GetLastError()));
        // Whatever value IsValidHandle refused, the member goes back to the one marker that
        // InternalInit uses for no handle.
        m_handle = INVALID_HANDLE_VALUE;
        return trace.leave (E_FAIL);
    }
    return trace.leave (S_OK);
}

namespace
{
KSP_PIN pinPropertyRequest (ULONG pinId, REFGUID propertySet, ULONG propertyId)
{
    KSP_PIN request;
    // The whole 32-byte structure is sent to the driver, so the member that is not set below must
    // not carry stack contents.
    std::memset (&request, 0, sizeof (request));
    request.Property.Set = propertySet;
    request.Property.Id = propertyId;
    request.Property.Flags = KSPROPERTY_TYPE_GET;
    request.PinId = pinId;
    return request;
}
} // namespace

// For values whose size is known beforehand, such as the ULONG pin count. Replies of unknown
// length go through GetPinPropertyMulti.
HRESULT CKsFilter::GetPinPropertySimple (ULONG pinId, REFGUID propertySet, ULONG propertyId,
                                         PVOID value, ULONG valueSize)
{
    KSP_PIN request = pinPropertyRequest (pinId, propertySet, propertyId);
    return SyncIoctl (m_handle, IOCTL_KS_PROPERTY, &request, sizeof (request), value, valueSize,
                      nullptr);
}

HRESULT CKsFilter::GetPinPropertyMulti (ULONG pinId, REFGUID propertySet, ULONG propertyId,
                                        CKsPropertyReply& reply)
{
    KSP_PIN request = pinPropertyRequest (pinId, propertySet, propertyId);
    return ReadMultipleItemReply (m_handle, &request, sizeof (request), reply);
}

HRESULT CKsFilter::EnumeratePins()
{
    directks::OperationTrace trace ("CKsFilter::EnumeratePins");

    ULONG pinTypes = 0;
    // The number of pin types belongs to the filter as a whole, so the pin id 0 in this request
    // selects no pin.
    HRESULT hr = GetPinPropertySimple (0, KSPROPSETID_Pin, KSPROPERTY_PIN_CTYPES, &pinTypes,
                                       sizeof (pinTypes));
    // The function's result does not come from `hr`, but from ClassifyPins and from whether any
    // list was filled. On a new filter a failed count therefore ends as E_FAIL, and a pin that
    // could not be made is left out while the others are kept.
    if (SUCCEEDED (hr))
    {
        for (ULONG pinId = 0; pinId < pinTypes; ++pinId)
        {
            HRESULT pinStatus = S_OK;
            auto* pin = new (std::nothrow) CKsPin (this, pinId, &pinStatus);
            if (pin == nullptr)
            {
                PrintMessage (directks::debugLevel::error, "Failed to create pin");
                hr = E_OUTOFMEMORY;
            }
            else if (FAILED (pinStatus))
            {
                PrintMessage (directks::debugLevel::error, "Failed to construct pin");
                // The pin list owns a pin only after AddTail succeeds; until then it has to be
                // deleted here.
                delete pin;
            }
            else if (m_listPins.AddTail (pin) == nullptr)
            {
                PrintMessage (directks::debugLevel::error, "Failed to add pin to list");
                delete pin;
            }
        }
    }

    const HRESULT classified = ClassifyPins();
    // A pin without communication is enough to pass this test, unlike the one in
    // CKsMidiFilter::EnumeratePins.
    if (!isFilled (m_listRenderSinkPins) && !isFilled (m_listRenderSourcePins)
        && !isFilled (m_listCaptureSinkPins) && !isFilled (m_listCaptureSourcePins)
        && !isFilled (m_listNoCommunicationPins))
    {
        PrintMessage (directks::debugLevel::error, "Filter is not viable. It has no pins.");
        return trace.leave (E_FAIL);
    }
    return trace.leave (classified);
}

// Only appends to the classified lists, so a second call without DestroyLists in between would
// enter the same pins twice.
HRESULT CKsFilter::ClassifyPins()
{
    directks::OperationTrace trace ("CKsFilter::ClassifyPins");

    for (auto* node = m_listPins.GetHead(); node != nullptr; node = node->pNext)
    {
        CKsPin* pin = node->pData;
        KSPIN_COMMUNICATION communication = KSPIN_COMMUNICATION_NONE;
        KSPIN_DATAFLOW dataFlow = KSPIN_DATAFLOW_OUT;

        HRESULT hr = pin->GetCommunication (&communication);
        if (SUCCEEDED (hr))
            hr = pin->GetDataFlow (&dataFlow);
        // The first pin that cannot be queried ends the sorting. Pins before it stay classified,
        // and those after it are found in the pin list alone.
        if (FAILED (hr))
            return trace.leave (hr);

        // Data flowing into the filter means rendering and data flowing out means capture: a sink
        // pin with flow IN goes to the render-sink list, one with flow OUT to the capture-sink
        // list.
        const bool in = dataFlow == KSPIN_DATAFLOW_IN;
        TList<CKsPin>* first = nullptr;
        TList<CKsPin>* second = nullptr;
        switch (communication)
        {
            case KSPIN_COMMUNICATION_SINK:
                first = in ? &m_listRenderSinkPins : &m_listCaptureSinkPins;
                break;
            case KSPIN_COMMUNICATION_SOURCE:
                first = in ? &m_listRenderSourcePins : &m_listCaptureSourcePins;
                break;
            // Such a pin is entered in two lists as the same object, one reason why no classified
            // list may delete its items.
            case KSPIN_COMMUNICATION_BOTH:
                first = in ? &m_listRenderSinkPins : &m_listCaptureSinkPins;
                second = in ? &m_listRenderSourcePins : &m_listCaptureSourcePins;
                break;
            case KSPIN_COMMUNICATION_NONE:
                first = &m_listNoCommunicationPins;
                break;
            // An unrecognized value is no failure: both targets stay null, and the pin remains in
            // the pin list only.
            default:
                PrintMessage (directks::debugLevel::unknownCommunication,
                              "Pin communication type not recognized");
                break;
        }

        if ((first != nullptr && first->AddTail (pin) == nullptr)
            || (second != nullptr && second->AddTail (pin) == nullptr))
            return trace.leave (E_OUTOFMEMORY);
    }
    return trace.leave (S_OK);
}

HRESULT CKsFilter::EnumerateNodes()
{
    directks::OperationTrace trace ("CKsFilter::EnumerateNodes");

    // Starting empty keeps a repeated call from doubling the nodes and lets the count test at the
    // end measure this run alone.
    deleteEveryItem (m_listNodes);

    CKsPropertyReply reply;
    HRESULT hr = GetPropertyMulti (KSPROPSETID_Topology, KSPROPERTY_TOPOLOGY_NODES, reply);
    if (FAILED (hr))
    {
        PrintMessage (directks::debugLevel::noTopology,
                      "Failed to get property KSPROPSETID_Topology.KSPROPERTY_TOPOLOGY_NODES");
        return trace.leave (hr);
    }

    const auto items = reply.GetItems();
    // The copies below rely on this count being limited to the 16-byte items that the reply really
    // holds.
    const ULONG count = items.boundedCount (sizeof (GUID));
    for (ULONG nodeId = 0; nodeId < count; ++nodeId)
    {
        GUID type;
        // Copied, not cast, because the reply's bytes need not be aligned for a GUID. A node's id
        // is its position in the reply, so node 3 is read from byte 48.
        std::memcpy (&type, items.items + nodeId * sizeof (GUID), sizeof (GUID));
        auto* node = new (std::nothrow) CKsNode (nodeId, type);
        if (node == nullptr)
        {
            hr = E_OUTOFMEMORY;
            continue;
        }
        if (m_listNodes.AddTail (node) == nullptr)
        {
            delete node;
            hr = E_OUTOFMEMORY;
        }
    }

    // The node list is all or nothing. If 4 of 5 nodes could be stored, those 4 are deleted and
    // the result is E_FAIL, even though `hr` holds E_OUTOFMEMORY.
    if (ULONG (m_listNodes.GetCount()) < count)
    {
        deleteEveryItem (m_listNodes);
        return trace.leave (E_FAIL);
    }
    return trace.leave (hr);
}

HRESULT CKsFilter::DestroyLists()
{
    directks::OperationTrace trace ("CKsFilter::DestroyLists");

    deleteEveryItem (m_listNodes);

    // The classified lists only refer to pins of the pin list: empty them before the pins go.
    for (auto* list : { &m_listRenderSinkPins, &m_listCaptureSourcePins, &m_listCaptureSinkPins,
                        &m_listRenderSourcePins, &m_listNoCommunicationPins })
        while (!list->IsEmpty())
            list->RemoveHead();

    // A pin stands in this list once, however many classified lists referred to it, so it is
    // deleted exactly once.
    deleteEveryItem (m_listPins);

    return trace.leave (S_OK);
}

//==============================================================================
CKsMidiFilter::CKsMidiFilter (LPCSTR interfacePath, HRESULT* status)
    : CKsFilter (interfacePath, status)
{
    m_szFriendlyName[0] = '\0';
}

void CKsMidiFilter::SetFriendlyName (LPCSTR name)
{
    copyCut (m_szFriendlyName, sizeof (m_szFriendlyName), name);
}

HRESULT CKsMidiFilter::EnumeratePins()
{
    directks::OperationTrace trace ("CKsMidiFilter::EnumeratePins");

    ULONG pinTypes = 0;
    HRESULT hr = GetPinPropertySimple (0, KSPROPSETID_Pin, KSPROPERTY_PIN_CTYPES, &pinTypes,
                                       sizeof (pinTypes));
    if (FAILED (hr))
        return trace.leave (hr);

    HRESULT pinStatus = S_OK;
    for (ULONG pinId = 0; pinId < pinTypes; ++pinId)
    {
        CKsPropertyReply ranges;
        hr = GetPinPropertyMulti (pinId, KSPROPSETID_Pin, KSPROPERTY_PIN_DATARANGES, ranges);
        // One pin whose ranges cannot be read ends the whole enumeration before anything is
        // classified. Pins added so far stay in the pin list until DestroyLists.
        if (FAILED (hr))
            return trace.leave (hr);

        const auto items = ranges.GetItems();
        // Data ranges vary in length, so the reported count alone cannot bound the walk; the byte
        // size of the items goes with it.
        const bool matched =
            FindMatchingDataRange (reinterpret_cast<const KSDATARANGE*> (items.items),
                                   items.reportedCount, items.itemBytes);
        // The answer is already in `matched`. `items` describes this reply and must not be used
        // from here on.
        ranges.Reset();
        // Replaces the status left by the pin before, so the test after the loop sees the outcome
        // of the last pin read. Of pins 0 to 2, a failure to build pin 1 is replaced when pin 2 is
        // read, while a failure at pin 2 fails the enumeration.
        pinStatus = hr;
        if (!matched)
            continue;

        auto* pin = new (std::nothrow) CKsMidiPin (this, pinId, &pinStatus);
        if (pin == nullptr)
        {
            PrintMessage (directks::debugLevel::error, "Failed to create MIDI pin");
            pinStatus = E_OUTOFMEMORY;
        }
        else if (FAILED (pinStatus))
        {
            delete pin;
        }
        else if (m_listPins.AddTail (pin) == nullptr)
        {
            delete pin;
            PrintMessage (directks::debugLevel::error,
                          "Unable to allocate list entry to save pin in");
            pinStatus = E_OUTOFMEMORY;
        }
    }

    if (FAILED (pinStatus))
        return trace.leave (pinStatus);

    // The result is judged by the lists and not by the returned status, so pins sorted before a
    // failure still make the filter usable.
    ClassifyPins();

    // Pins without communication cannot be connected to, so they do not make a filter usable.
    if (isFilled (m_listRenderSinkPins) || isFilled (m_listCaptureSourcePins)
        || isFilled (m_listCaptureSinkPins) || isFilled (m_listRenderSourcePins))
        return trace.leave (S_OK);
    return trace.leave (E_FAIL);
}

//==============================================================================
DeviceInterfaceInfo& readDeviceInterfaceInfo (DeviceInterfaceInfo& record, LPCSTR interfacePath)
{
    directks::OperationTrace trace ("readDeviceInterfaceInfo");

    // All three texts are emptied first, because every exit below hands the record back as it then
    // stands.
    record.DevicePath[0] = '\0';
    record.ImagePath[0] = '\0';
    record.FriendlyName[0] = '\0';
    if (interfacePath == nullptr
        || !copyWhole (record.DevicePath, sizeof (record.DevicePath), interfacePath))
        return record;

    // This empty set exists to hold the one interface opened by its path. Once it is created there
    // is no early return, since it has to be destroyed at the end.
    const HDEVINFO set = SetupDiCreateDeviceInfoList (nullptr, nullptr);
    if (set == INVALID_HANDLE_VALUE)
        return record;

    SP_DEVICE_INTERFACE_DATA interfaceData;
    std::memset (&interfaceData, 0, sizeof (interfaceData));
    // The setup functions check this size to recognize the structure, and fail when it is not set.
    interfaceData.cbSize = sizeof (interfaceData);

    if (SetupDiOpenDeviceInterfaceA (set, interfacePath, 0, &interfaceData))
    {
        const HKEY interfaceKey =
            SetupDiOpenDeviceInterfaceRegKey (set, &interfaceData, 0, KEY_READ);
        // This function reports failure as INVALID_HANDLE_VALUE and not as a null key.
        if (interfaceKey != reinterpret_cast<HKEY> (INVALID_HANDLE_VALUE))
        {
            readRegistryText (interfaceKey, "FriendlyName", record.FriendlyName);
            RegCloseKey (interfaceKey);
        }

        // Room for the longest path a record can hold after the detail header.
        constexpr DWORD detailSize =
            DWORD (offsetof (SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + MAX_PATH);
        // A plain byte array has no alignment of its own that suits the structure, so it is
        // requested here.
        alignas (SP_DEVICE_INTERFACE_DETAIL_DATA_A) unsigned char detailBytes[detailSize] = {};
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*> (detailBytes);
        // This is the size of the fixed structure, not of the buffer; the buffer's size is passed
        // separately as `detailSize`.
        detail->cbSize = sizeof (SP_DEVICE_INTERFACE_DETAIL_DATA_A);

        SP_DEVINFO_DATA deviceData;
        std::memset (&deviceData, 0, sizeof (deviceData));
        deviceData.cbSize = sizeof (deviceData);

        // The call is made for `deviceData`, which identifies the device whose service is asked
        // for next. The path it writes is not read.
        if (SetupDiGetDeviceInterfaceDetailA (set, &interfaceData, detail, detailSize, nullptr,
                                              &deviceData))
        {
            BYTE service[MAX_PATH + 1] = {};
            DWORD type = 0;
            DWORD serviceSize = 0;
            if (SetupDiGetDeviceRegistryPropertyA (set, &deviceData, SPDRP_SERVICE, &type, service,
                                                   MAX_PATH, &serviceSize)
                && type == REG_SZ)
            {
                // At most 260 bytes were asked for, so the extra byte takes the zero when the name
                // fills them all.
                service[serviceSize < MAX_PATH ? serviceSize : MAX_PATH] = 0;
                static constexpr char servicesKey[] = "SYSTEM\\CurrentControlSet\\Services\\";
                CHAR keyPath[MAX_PATH];
                // The prefix is 34 characters without its terminator. That leaves 226 bytes of
                // `keyPath`, enough for a service name of up to 225 characters.
                const std::size_t prefix = sizeof (servicesKey) - 1;
                std::memcpy (keyPath, servicesKey, prefix);

                // A service name that does not fit would open another key: skip it.
                HKEY serviceKey = nullptr;
                if (copyWhole (keyPath + prefix, sizeof (keyPath) - prefix,
                               reinterpret_cast<LPCSTR> (service))
                    && RegOpenKeyExA (HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &serviceKey)
                           == ERROR_SUCCESS)
                {
                    readRegistryText (serviceKey, "ImagePath", record.ImagePath);
                    RegCloseKey (serviceKey);
                }
            }
        }
    }

    SetupDiDestroyDeviceInfoList (set);
    return record;
}

//==============================================================================
BOOL CDeviceList::AddDevice (DeviceInterfaceInfo*)
{
    return TRUE;
}

void CDeviceList::RemoveDevice (DeviceInterfaceInfo*) {}

const DeviceInterfaceInfo* CDeviceList::GetDevice (LONG index) const
{
    // The list keeps ownership, so the pointer is good only as long as the list itself.
    return index >= 0 && index < m_deviceCount ? m_devices[index].get() : nullptr;
}

bool CDeviceList::IsKnownPath (LPCSTR interfacePath) const
{
    // Only kept records are compared; a path that AddDevice refused is not remembered.
    for (LONG i = 0; i < m_deviceCount; ++i)
        if (equalIgnoringCase (m_devices[i]->DevicePath, interfacePath))
            return true;
    return false;
}

// Adds to what earlier calls kept: known paths are passed over, and the limit of 32 covers all
// calls together.
void CDeviceList::EnumerateDevices()
{
    directks::OperationTrace trace ("CDeviceList::EnumerateDevices");

    const HDEVINFO set = SetupDiGetClassDevsA (&m_interfaceClass, nullptr, nullptr,
                                               DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE)
        return;

    // Twice the room of a record, so that a path of 260 to 519 characters is fetched and reported
    // as too long. An even longer one makes the detail call fail and is skipped without a message.
    constexpr std::size_t pathCapacity = 520;
    constexpr DWORD detailSize =
        DWORD (offsetof (SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + pathCapacity);

    // The index advances for skipped interfaces too, while the count grows only for kept ones. The
    // loop ends when the enumeration has no more entries or 32 records are held.
    for (DWORD index = 0; m_deviceCount < maxDevices; ++index)
    {
        SP_DEVICE_INTERFACE_DATA interfaceData;
        std::memset (&interfaceData, 0, sizeof (interfaceData));
        interfaceData.cbSize = sizeof (interfaceData);
        if (!SetupDiEnumDeviceInterfaces (set, nullptr, &m_interfaceClass, index, &interfaceData))
            break;

        std::unique_ptr<unsigned char[]> detailBytes (
            new (std::nothrow) unsigned char[detailSize]());
        // Running out of memory leaves the loop and not the function, so the records kept so far
        // remain and the set is still destroyed.
        if (detailBytes == nullptr)
            break;

        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*> (detailBytes.get());
        detail->cbSize = sizeof (SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        if (!SetupDiGetDeviceInterfaceDetailA (set, &interfaceData, detail, detailSize, nullptr,
                                               nullptr))
            continue;

        // A path that does not fit a record is skipped: cut, it would name another interface.
        if (boundedLength (detail->DevicePath, pathCapacity) >= MAX_PATH)
        {
            PrintMessage (directks::debugLevel::error,
                          "Skipping a device interface whose path is too long");
            continue;
        }

        if (IsKnownPath (detail->DevicePath))
            continue;

        std::unique_ptr<DeviceInterfaceInfo> record (new (std::nothrow) DeviceInterfaceInfo());
        if (record == nullptr)
            break;

        // The record has to be complete before it is offered, because AddDevice may open the
        // device by its path and take over the friendly name.
        readDeviceInterfaceInfo (*record, detail->DevicePath);
        // AddDevice may store the plain pointer: moving the owner into the array does not change
        // the record's address. A refused record is freed at the end of this pass.
        if (AddDevice (record.get()))
            m_devices[m_deviceCount++] = std::move (record);
    }

    SetupDiDestroyDeviceInfoList (set);
}
