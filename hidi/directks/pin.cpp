/*
 * Reads what a kernel-streaming pin reports about itself, then creates, runs and closes an
 * instance of it. The constructor calls Init, which queries the filter and fills m_Descriptor with
 * pointers into reply buffers held by the pin. To create an instance, SetPinConnect stores a
 * request and Instantiate hands it to KsCreatePin, which is looked up in ksuser.dll at run time.
 * The new handle goes into m_handle, which state changes and stream requests then use until
 * ClosePin stops and closes it. CKsMidiPin builds its own request from the first data range before
 * following the same path.
 */
#include "hidi/directks/pin.h"

#include "hidi/directks/DebugPrint.h"
#include "hidi/directks/KsStatus.h"
#include "hidi/directks/PinConnectImage.h"
#include "hidi/directks/filter.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>

namespace
{
constexpr const directks::PinConnectLayout& requestLayout = directks::nativePinConnectLayout();

// The creation request is laid out by byte offsets, which must agree with the Windows structures.
// With 24-byte interface and medium, Medium starts at 24 and PinId at 48; PinToHandle is
// pointer-sized, so the offsets from there on depend on the platform. The data format starts right
// where KSPIN_CONNECT ends.
static_assert (offsetof (KSPIN_CONNECT, Interface) == directks::pinConnect::interfaceSet);
static_assert (offsetof (KSPIN_CONNECT, Medium) == directks::pinConnect::mediumSet);
static_assert (offsetof (KSPIN_CONNECT, PinId) == directks::pinConnect::pinId);
static_assert (offsetof (KSPIN_CONNECT, PinToHandle) == requestLayout.pinToHandle);
static_assert (offsetof (KSPIN_CONNECT, Priority) == requestLayout.priority);
static_assert (sizeof (KSPIN_CONNECT) == requestLayout.dataFormat);
static_assert (sizeof (KSPIN_CONNECT) + sizeof (KSDATAFORMAT) == requestLayout.requestSize);
static_assert (KSPRIORITY_NORMAL == directks::pinConnect::priorityNormal);
static_assert (sizeof (KSPIN_INTERFACE) == 24 && sizeof (KSPIN_MEDIUM) == 24);

// The binding of KsCreatePin is process-wide and made on first use. Reader threads create pins
// while other threads open ports, so the binding is guarded; a failed load is tried again later.
using KsCreatePinFunction = DWORD (WINAPI*) (HANDLE, PKSPIN_CONNECT, ACCESS_MASK, PHANDLE);

std::mutex ksUserLock;
// Kept loaded once found, because the bound function pointer stays in use; guarded by ksUserLock.
HMODULE ksUserModule = nullptr;
std::atomic<KsCreatePinFunction> ksCreatePin{ nullptr };

KsCreatePinFunction bindKsCreatePin()
{
    // The usual path takes no lock. This acquire load pairs with the release store made once the
    // binding is complete.
    if (const auto bound = ksCreatePin.load (std::memory_order_acquire))
        return bound;

    const std::lock_guard<std::mutex> lock (ksUserLock);
    // Another thread may have finished the binding while this one waited. The mutex already orders
    // the accesses, so a relaxed load is enough.
    if (const auto bound = ksCreatePin.load (std::memory_order_relaxed))
        return bound;

    // The module survives a failed GetProcAddress, so a later attempt reuses it instead of raising
    // its load count again.
    if (ksUserModule == nullptr)
        ksUserModule = LoadLibraryA ("ksuser.dll");
    if (ksUserModule == nullptr)
        return nullptr;

    const auto address = GetProcAddress (ksUserModule, "KsCreatePin");
    if (address == nullptr)
        return nullptr;

    // Through the generic function type, which converts to and from every other one.
    const auto bound =
        reinterpret_cast<KsCreatePinFunction> (reinterpret_cast<void (*)()> (address));
    ksCreatePin.store (bound, std::memory_order_release);
    return bound;
}

/** A driver may answer any number; keep the enumerations to the values they can hold. */
KSPIN_COMMUNICATION toCommunication (ULONG value)
{
    // Values past the last enumerator become KSPIN_COMMUNICATION_BRIDGE; a driver answering 9, for
    // example, is treated as 4.
    return value <= ULONG (KSPIN_COMMUNICATION_BRIDGE) ? KSPIN_COMMUNICATION (value)
                                                       : KSPIN_COMMUNICATION_BRIDGE;
}

KSPIN_DATAFLOW toDataFlow (ULONG value)
{
    // Only an exact KSPIN_DATAFLOW_IN counts as input; any other number is taken as output.
    return value == ULONG (KSPIN_DATAFLOW_IN) ? KSPIN_DATAFLOW_IN : KSPIN_DATAFLOW_OUT;
}
} // namespace

CKsPin::CKsPin (CKsFilter* filter, ULONG pinId, HRESULT* status)
    : m_pinId (pinId)
    , m_filter (filter)
{
    // A failed read does not stop construction; it only shows in `status`, which may be null.
    const HRESULT result = Init();
    if (status != nullptr)
        *status = result;
}

CKsPin::~CKsPin()
{
    // Must happen here, while the pin can still send its stop request. The base destructor then
    // finds INVALID_HANDLE_VALUE and has nothing left to close.
    ClosePin();
}

HRESULT CKsPin::Init()
{
    directks::OperationTrace trace ("CKsPin::Init");

    // The descriptor is cleared before the replies it points into are released, so a repeated Init
    // leaves no stale pointers in it.
    std::memset (&m_Descriptor, 0, sizeof (m_Descriptor));
    m_dataRanges.Reset();
    m_mediums.Reset();
    m_interfaces.Reset();

    // Starts as S_OK and turns to incomplete at the first failed property. Reading carries on, so
    // one missing property does not cost the others.
    HRESULT result = S_OK;
    // Reads a fixed-size property into `value`. Without a filter each read counts as failed, and
    // the caller's preset value stays.
    const auto readSimple =
        [this, &result] (ULONG propertyId, void* value, ULONG size, const char* message)
    {
        const HRESULT hr =
            m_filter != nullptr
                ? m_filter->GetPinPropertySimple (m_pinId, KSPROPSETID_Pin, propertyId, value, size)
                : E_FAIL;
        if (FAILED (hr))
        {
            PrintMessage (directks::debugLevel::pinProperty, message, int (m_pinId));
            result = directks::status::incomplete;
        }
    };
    const auto readMulti =
        [this, &result] (ULONG propertyId, CKsPropertyReply& reply, const char* message)
    {
        const HRESULT hr =
            m_filter != nullptr
                ? m_filter->GetPinPropertyMulti (m_pinId, KSPROPSETID_Pin, propertyId, reply)
                : E_FAIL;
        if (FAILED (hr))
        {
            PrintMessage (directks::debugLevel::pinProperty, message, int (m_pinId));
            result = directks::status::incomplete;
        }
        return reply.GetItems();
    };

    // The raw number is read into a ULONG, since a driver's answer may lie outside the
    // enumeration; the preset value stands if the read fails.
    ULONG communication = KSPIN_COMMUNICATION_NONE;
    readSimple (KSPROPERTY_PIN_COMMUNICATION, &communication, sizeof (communication),
                "Failed to retrieve pin property KSPROPERTY_PIN_COMMUNICATION on PinID: %d");
    m_Descriptor.Communication = toCommunication (communication);

    const auto interfaces =
        readMulti (KSPROPERTY_PIN_INTERFACES, m_interfaces,
                   "Failed to retrieve pin property KSPROPETY_PIN_INTERFACES on PinID: %d");
    // Limits the count to whole items that really arrived: 60 bytes after the header hold two
    // 24-byte interfaces, even if the driver reports five.
    m_Descriptor.InterfacesCount = interfaces.boundedCount (sizeof (KSPIN_INTERFACE));
    m_Descriptor.Interfaces = reinterpret_cast<const KSPIN_INTERFACE*> (interfaces.items);

    const auto mediums =
        readMulti (KSPROPERTY_PIN_MEDIUMS, m_mediums,
                   "Failed to retrieve pin property KSPROPERTY_PIN_MEDIUMS on PinID: %d");
    m_Descriptor.MediumsCount = mediums.boundedCount (sizeof (KSPIN_MEDIUM));
    m_Descriptor.Mediums = reinterpret_cast<const KSPIN_MEDIUM*> (mediums.items);

    const auto ranges =
        readMulti (KSPROPERTY_PIN_DATARANGES, m_dataRanges,
                   "Failed to retrieve pin property KSPROPERTY_PIN_DATARANGES on PinID: %d");
    // Data ranges vary in length, each giving its own size, so they have to be walked one by one;
    // dividing the byte count would not work.
    m_Descriptor.DataRangesCount =
        directks::countDataRanges (ranges.items, ranges.itemBytes, ranges.reportedCount);
    // With no well-formed range, pointer, count and byte length all agree on none, which
    // CKsMidiPin::Instantiate tests before it reads the first range.
    m_Descriptor.DataRanges = m_Descriptor.DataRangesCount > 0
                                  ? reinterpret_cast<const KSDATARANGE*> (ranges.items)
                                  : nullptr;
    m_Descriptor.DataRangesBytes = m_Descriptor.DataRangesCount > 0 ? ULONG (ranges.itemBytes) : 0;

    ULONG dataFlow = KSPIN_DATAFLOW_OUT;
    readSimple (KSPROPERTY_PIN_DATAFLOW, &dataFlow, sizeof (dataFlow),
                "Failed to retrieve pin property KSPROPERTY_PIN_DATAFLOW on PinID: %d");
    m_Descriptor.DataFlow = toDataFlow (dataFlow);

    readSimple (KSPROPERTY_PIN_CINSTANCES, &m_Descriptor.CInstances,
                sizeof (m_Descriptor.CInstances),
                "Failed to retrieve pin property KSPROPERTY_PIN_CINSTANCES on PinID: %d");
    readSimple (KSPROPERTY_PIN_GLOBALCINSTANCES, &m_Descriptor.CInstancesGlobal,
                sizeof (m_Descriptor.CInstancesGlobal),
                "Failed to retrieve pin property KSPROPERTY_PIN_GLOBALCINSTANCES on PinID: %d");
    readSimple (KSPROPERTY_PIN_CATEGORY, &m_Descriptor.Category, sizeof (m_Descriptor.Category),
                "Failed to retrieve pin property KSPROPERTY_PIN_CATEGORY on PinID: %d");
    // The last byte of the name stays 0, so the name is always terminated.
    readSimple (KSPROPERTY_PIN_NAME, m_Descriptor.Name, sizeof (m_Descriptor.Name) - 1,
                "Failed to retrieve pin property KSPROPERTY_PIN_NAME on PinID: %d");

    return trace.leave (result);
}

HRESULT CKsPin::SetPinConnect (const KSPIN_CONNECT* request, ULONG size)
{
    directks::OperationTrace trace ("CKsPin::SetPinConnect");

    // `size` covers the data format that follows the KSPIN_CONNECT, so it is normally larger than
    // the structure itself.
    if (request == nullptr || size < sizeof (KSPIN_CONNECT))
        return trace.leave (E_INVALIDARG);

    std::unique_ptr<unsigned char[]> copy (new (std::nothrow) unsigned char[size]);
    if (copy == nullptr)
        return trace.leave (E_OUTOFMEMORY);

    std::memcpy (copy.get(), request, size);
    // Replaced only once the copy is complete; a failed allocation leaves the earlier request in
    // place.
    m_pinConnect = std::move (copy);
    m_pinConnectSize = size;
    return trace.leave (S_OK);
}

HRESULT CKsPin::Instantiate (BOOL looped)
{
    directks::OperationTrace trace ("CKsPin::Instantiate");

    if (m_pinConnect == nullptr)
        return trace.leave (S_OK);

    m_looped = looped;
    auto* request = reinterpret_cast<KSPIN_CONNECT*> (m_pinConnect.get());
    // Changes the stored copy, not the caller's request, so the same request can be used again
    // with the other streaming mode.
    request->Interface.Id =
        looped ? KSINTERFACE_STANDARD_LOOPED_STREAMING : KSINTERFACE_STANDARD_STREAMING;

    // This status remains when KsCreatePin cannot be bound.
    HRESULT hr = directks::status::fileNotFound;
    if (const auto createPin = bindKsCreatePin())
    {
        const HANDLE filterHandle =
            m_filter != nullptr ? m_filter->GetHandle() : INVALID_HANDLE_VALUE;
        // A local receives the handle so that m_handle changes only on success.
        HANDLE pinHandle = INVALID_HANDLE_VALUE;
        // KsCreatePin returns a Win32 error code rather than an HRESULT, so the result is
        // converted before SUCCEEDED can test it.
        hr = directks::pinCreationStatus (
            createPin (filterHandle, request, GENERIC_READ | GENERIC_WRITE, &pinHandle));
        if (SUCCEEDED (hr))
            m_handle = pinHandle;
    }

    if (FAILED (hr))
        PrintMessage (directks::debugLevel::error, "Failed to instantiate pin. hr=0x%08x",
                      static_cast<unsigned int> (hr));
    return trace.leave (hr);
}

HRESULT CKsPin::SetState (KSSTATE state)
{
    directks::OperationTrace trace ("CKsPin::SetState");

    KSSTATE value = state;
    const HRESULT hr = SetPropertySimple (KSPROPSETID_Connection, KSPROPERTY_CONNECTION_STATE,
                                          &value, sizeof (value));
    // m_state holds the last state the driver accepted; a refused change leaves it as it was.
    if (SUCCEEDED (hr))
        m_state = state;
    else
        PrintMessage (directks::debugLevel::error, "Failed to Set Pin State");
    return trace.leave (hr);
}

// Shared by ReadData and WriteData, which differ in control code and message. The caller must set
// header->Size, as it gives the buffer length. It must also supply an OVERLAPPED record, because
// DeviceIoControl accepts a null byte count only together with one.
HRESULT CKsPin::IssueStreamRequest (ULONG ioControlCode, KSSTREAM_HEADER* header,
                                    OVERLAPPED* overlapped, const char* failureMessage)
{
    if (header == nullptr)
        return E_INVALIDARG;

    // The header goes as the output buffer for reads and writes alike; completion is signalled
    // through the caller's record.
    if (!DeviceIoControl (m_handle, ioControlCode, nullptr, 0, header, header->Size, nullptr,
                          overlapped))
    {
        const DWORD error = GetLastError();
        // A pending request is the normal case. S_OK therefore means accepted, not finished, and
        // the header and record must stay alive until completion is signalled.
        if (error != ERROR_IO_PENDING)
        {
            PrintMessage (directks::debugLevel::error, failureMessage,
                          static_cast<unsigned int> (error));
            // The Win32 code goes only to the debug message; callers see a plain E_FAIL.
            return E_FAIL;
        }
    }
    return S_OK;
}

HRESULT CKsPin::ReadData (KSSTREAM_HEADER* header, OVERLAPPED* overlapped)
{
    directks::OperationTrace trace ("CKsPin::ReadData");
    return trace.leave (IssueStreamRequest (IOCTL_KS_READ_STREAM, header, overlapped,
                                            "DeviceIoControl Failed!  Error=0x%08x"));
}

HRESULT CKsPin::WriteData (KSSTREAM_HEADER* header, OVERLAPPED* overlapped)
{
    directks::OperationTrace trace ("CKsPin::WriteData");
    return trace.leave (
        IssueStreamRequest (IOCTL_KS_WRITE_STREAM, header, overlapped,
                            "CKsPin::WriteData's DeviceIoControl Failed!  Error=0x%#08x"));
}

// Answers from the descriptor read by Init, without asking the driver; a null pointer is skipped
// and still gives S_OK.
HRESULT CKsPin::GetDataFlow (KSPIN_DATAFLOW* dataFlow) const
{
    if (dataFlow != nullptr)
        *dataFlow = m_Descriptor.DataFlow;
    return S_OK;
}

HRESULT CKsPin::GetCommunication (KSPIN_COMMUNICATION* communication) const
{
    if (communication != nullptr)
        *communication = m_Descriptor.Communication;
    return S_OK;
}

void CKsPin::ClosePin()
{
    directks::OperationTrace trace ("CKsPin::ClosePin");

    if (IsValidHandle (m_handle))
    {
        // Stopping needs the open handle, so it comes first. Its result is ignored, and the handle
        // is closed even if the driver refuses to stop.
        SetState (KSSTATE_STOP);
        SafeCloseHandle (m_handle);
    }
}

CKsMidiPin::CKsMidiPin (CKsFilter* filter, ULONG pinId, HRESULT* status)
    : CKsPin (filter, pinId, status)
{
}

HRESULT CKsMidiPin::Instantiate (BOOL looped)
{
    directks::OperationTrace trace ("CKsMidiPin::Instantiate");

    // The request copies its format from the first data range; a pin whose ranges could not be
    // read has none to copy, so it cannot be created.
    if (m_Descriptor.DataRanges == nullptr || m_Descriptor.DataRangesCount == 0)
    {
        PrintMessage (directks::debugLevel::error, "Failed to instantiate pin. hr=0x%08x",
                      static_cast<unsigned int> (E_FAIL));
        return trace.leave (E_FAIL);
    }

    // Room for the KSPIN_CONNECT and the KSDATAFORMAT behind it: 72 + 64 = 136 bytes on a 64-bit
    // build.
    std::unique_ptr<unsigned char[]> request (
        new (std::nothrow) unsigned char[requestLayout.requestSize]);
    if (request == nullptr)
        return trace.leave (E_OUTOFMEMORY);

    directks::writeMidiPinConnect (request.get(), requestLayout, m_pinId, m_Descriptor.DataRanges,
                                   &KSINTERFACESETID_Standard, &KSMEDIUMSETID_Standard);

    // SetPinConnect keeps its own copy, so the local buffer may go when this method returns.
    HRESULT hr = SetPinConnect (reinterpret_cast<const KSPIN_CONNECT*> (request.get()),
                                ULONG (requestLayout.requestSize));
    // The qualified name selects the base version; an unqualified call would be virtual and
    // recurse into this method.
    if (SUCCEEDED (hr))
        hr = CKsPin::Instantiate (looped);
    return trace.leave (hr);
}
