#pragma once

// The simulated machine behind the stand-in's SetupAPI and kernel-streaming calls: a USB-MIDI
// driver whose filters are plugged in and out at run time, with the devices (such as the
// simulated synthesizer, platform/SimulatedTarvell.h) that sit behind them, fault modes, a log
// of every call, and device information sets for driver selection. For tests and for the Linux
// start-up; system code reaches the machine only through the Windows functions.
//
// The machine is one per process. At its first use it plugs in the filters that the registry
// store describes (see README.md, "The simulated machine").

#include "platform/Win32.h"

#if !defined(_WIN32)

    #include <chrono>
    #include <cstdint>
    #include <functional>
    #include <memory>
    #include <optional>
    #include <string>
    #include <vector>

namespace tarvell::sim
{
/** The two MIDI sub-formats of the synthesizer's own driver. */
inline constexpr GUID privateMidiFormat = {
    0x7B80F763, 0x4FDB, 0x4168, { 0x9E, 0x5E, 0x24, 0xB8, 0xF6, 0x95, 0xAC, 0xBB }
};
inline constexpr GUID privateMidiFormatAlternate = {
    0x39D30B88, 0x6CFE, 0x11CF, { 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 }
};

struct DataRange
{
    GUID majorFormat = KSDATAFORMAT_TYPE_MUSIC;
    GUID subFormat = KSDATAFORMAT_SUBTYPE_MIDI;
    GUID specifier = KSDATAFORMAT_SPECIFIER_NONE;
    GUID technology = KSMUSIC_TECHNOLOGY_PORT;
    /** 96 for a music range; 64 gives a plain range without the technology field. */
    ULONG formatSize = sizeof (KSDATARANGE_MUSIC);
};

struct PinSpec
{
    KSPIN_DATAFLOW dataFlow = KSPIN_DATAFLOW_IN;
    KSPIN_COMMUNICATION communication = KSPIN_COMMUNICATION_SINK;
    std::vector<DataRange> dataRanges;
    ULONG possibleInstances = 1;
    std::string name;
    GUID category = GUID_NULL;
};

struct TARVELL_PLATFORM_API FilterSpec
{
    std::string interfacePath;
    std::optional<std::string> friendlyName;
    std::string service = "qlnusbmidi";
    std::string imagePath = "\\SystemRoot\\system32\\drivers\\qlnusbmidi.sys";
    GUID interfaceClass = KSCATEGORY_AUDIO;
    std::vector<PinSpec> pins;
    std::vector<GUID> topologyNodes;
    /** Further paths under which SetupAPI lists the same interface once more, as a machine
        that reports one interface twice. CreateFileA opens only those that differ from
        `interfacePath` in letter case alone. */
    std::vector<std::string> alsoListedAs;

    /** A MIDI filter as the driver presents one: pin 0 a render sink, pin 1 its bridge to the
        device, pin 2 a capture sink, pin 3 its bridge, each with one range of `subFormat`. */
    static FilterSpec midi (std::string interfacePath, std::optional<std::string> friendlyName,
                            const GUID& subFormat = privateMidiFormat);
};

using FilterId = int;
class MidiDevice;
} // namespace tarvell::sim

namespace tarvell::platform::detail
{
void bindDevice (sim::MidiDevice& device, sim::FilterId filter);
} // namespace tarvell::platform::detail

namespace tarvell::sim
{

/** What a render pin does with a write request. */
enum class WriteMode
{
    complete,      ///< pends, then completes after the write delay; the device gets the bytes
    refuse,        ///< fails at once with the refusal error; nothing reaches the device
    neverComplete, ///< pends until cancelled, stopped or closed; nothing reaches the device
};

/** A device behind a filter: gets what the host writes to the filter's render pins and sends
    to its capture pins. Until the host reads, what the device sends waits in the device (as a
    USB device keeps its data until the host polls it), up to one megabyte. */
class TARVELL_PLATFORM_API MidiDevice
{
public:
    virtual ~MidiDevice();

    /** Bytes written by the host, in order, on the machine's own thread. */
    virtual void receive (const std::vector<std::uint8_t>& bytes) = 0;

    /** Sends one event to the host, no earlier than `readyAt`; events keep their order. Does
        nothing while the device is not attached to a present filter, or when its buffer is
        full. True when the event is on its way. */
    bool sendEvent (std::vector<std::uint8_t> event,
                    std::chrono::steady_clock::time_point readyAt = {});

private:
    friend void platform::detail::bindDevice (tarvell::sim::MidiDevice&, tarvell::sim::FilterId);
    FilterId filter = 0;
};

struct CallRecord
{
    std::string call;   ///< the function or request, as "KsCreatePin" or "IOCTL_KS_PROPERTY"
    std::string detail; ///< what it was asked, for example "Pin.DATARANGES pin 2 output 0"
    DWORD error = 0;    ///< the Windows error it ended with (0 for success, 997 when pending)
};

/** A driver in a device information set for driver selection. */
struct DriverSpec
{
    std::string description, manufacturer, provider;
    std::string infFile, section;
    std::string hardwareId;
    std::vector<std::string> compatibleIds;
    DWORD rank = 0;
    DWORD flags = 0;
    DWORD driverType = SPDIT_COMPATDRIVER;
    /** Reading this driver's install parameters fails, as setup does for a driver whose
        record it cannot load. */
    bool installParamsUnreadable = false;
};

class TARVELL_PLATFORM_API SimulatedMachine
{
public:
    /** Unplugs everything without notifications, forgets faults, logs and driver sets, and
        plugs in what the registry store describes now. */
    static void reset();

    /** Adds a filter's device interface (its registry keys with it) and sends the arrival to
        every window registered for its class. A filter of the same path is replaced. */
    static FilterId plugIn (const FilterSpec& filter);
    /** Plugs in one device with several interfaces: one arrival per interface. */
    static std::vector<FilterId> plugInDevice (const std::vector<FilterSpec>& interfaces);
    /** Removes the interface: open handles fail from then on, pending requests end with
        ERROR_DEVICE_NOT_CONNECTED, and registered windows get the removal. */
    static void unplug (FilterId filter);
    static bool isPresent (FilterId filter);
    static std::vector<FilterId> presentFilters();

    /** Puts a device behind the filter (replacing any); null detaches. */
    static void attach (FilterId filter, std::shared_ptr<MidiDevice> device);
    static std::shared_ptr<MidiDevice> device (FilterId filter);

    // Faults ---------------------------------------------------------------------------------
    static void setWriteMode (FilterId filter, WriteMode mode, DWORD refusal = ERROR_GEN_FAILURE);
    /** Time from a write request to its completion (0: as soon as the machine's thread runs). */
    static void setWriteDelay (FilterId filter, std::chrono::microseconds delay);
    /** Makes every GET or SET of that property on the filter or its pins fail with `error`;
        ERROR_SUCCESS removes the fault. `pinId` -1 means any pin. */
    static void failProperty (FilterId filter, const GUID& set, ULONG id, DWORD error,
                              int pinId = -1);
    /** Makes KsCreatePin of that pin fail with `error`; ERROR_SUCCESS removes the fault. */
    static void failPinCreation (FilterId filter, ULONG pinId, DWORD error);
    /** Makes LoadLibraryA ("ksuser.dll") fail, or work again. */
    static void setKsUserAvailable (bool available);
    /** Makes the filter's property requests pend (when sent overlapped) and complete on the
        machine's thread with the answer they would have had, faults included. */
    static void answerPropertiesLater (FilterId filter, bool later);

    // Observation ------------------------------------------------------------------------------
    static std::vector<CallRecord> calls();
    static void clearCalls();
    /** The pin instances of a pin now open, and the state of each, oldest first. */
    static std::vector<KSSTATE> pinInstances (FilterId filter, ULONG pinId);
    /** The data format given at the creation of the pin's newest instance still open. */
    static std::optional<KSDATAFORMAT> pinFormat (FilterId filter, ULONG pinId);
    /** The newest KsCreatePin request for the pin as the driver received it, created or
        refused: the KSPIN_CONNECT and the KSDATAFORMAT that follows it. */
    static std::optional<std::vector<std::uint8_t>> pinCreationRequest (FilterId filter,
                                                                        ULONG pinId);
    /** Waits until `condition` holds, checking it again after every change in the machine
        (a request completed, a state set, a device sending); false after `timeout`. */
    static bool waitUntil (const std::function<bool()>& condition,
                           std::chrono::milliseconds timeout);

    // Driver selection -------------------------------------------------------------------------
    /** A device information set holding one device whose driver list is `drivers`; `device`
        receives the device's SP_DEVINFO_DATA. Destroy it with SetupDiDestroyDeviceInfoList. */
    static HDEVINFO createDriverSet (const std::vector<DriverSpec>& drivers,
                                     SP_DEVINFO_DATA& device);
    /** The drivers of such a set with their rank and flags as they are now. */
    static std::vector<DriverSpec> driversOf (HDEVINFO set);
};
} // namespace tarvell::sim

#endif
