// SetupAPI over the simulated machine: device-interface enumeration of its filters and the
// driver lists of driver-selection sets.

#include "platform/src/Machine.h"
#include "platform/src/Registry.h"

#include <algorithm>

using namespace tarvell::platform::detail;
using namespace tarvell::sim;

namespace
{
// The device setup class of sound, video and game controllers.
constexpr GUID mediaClass = {
    0x4D36E96C, 0xE325, 0x11CE, { 0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18 }
};

// The state behind one HDEVINFO. Records given to callers carry a position in these vectors plus
// one in their Reserved field, so entries are only ever appended; removing or reordering them
// would make records already handed out point at other entries.
struct DeviceInfoSet final : Object
{
    ObjectKind kind() const override { return ObjectKind::deviceInfoSet; }
    std::string describe() const override
    {
        return drivers.empty() ? "device information set" : "device information set with drivers";
    }

    // Runs parallel to paths: entry i of both describes the same listing, so the two must always
    // grow together. One filter can appear several times here, once for each spelling.
    std::vector<std::shared_ptr<Filter>> interfaces;
    std::vector<std::string> paths; // the spelling under which each interface was listed
    // Holds one entry per deviceInstance, kept so by deviceData. The first filter added answers
    // for the whole device, for instance when its service or friendly name is read.
    std::vector<std::shared_ptr<Filter>> devices; // one filter stands for its device
    // Copies owned by this set, so a changed rank or flags value stays within the set.
    std::vector<DriverSpec> drivers;
};

// The calls in this file take lock() before coming here. They report a null result as
// ERROR_INVALID_HANDLE, and the shared pointer keeps the set alive while they work on it.
std::shared_ptr<DeviceInfoSet> findSet (HDEVINFO set)
{
    return ObjectTable::get().findAs<DeviceInfoSet> (set, ObjectKind::deviceInfoSet);
}

// The error is set after logging, so nothing the logging does can overwrite what the caller reads
// with GetLastError. Returning FALSE lets BOOL functions fail in one statement; functions that
// return a handle drop the result and return their own failure value.
BOOL failWith (const char* call, const std::string& detail, DWORD error)
{
    logCall (call, detail, error);
    SetLastError (error);
    return FALSE;
}

// Also resets the last error, so a failure from an earlier call does not linger after a successful
// one.
BOOL succeed (const char* call, const std::string& detail)
{
    logCall (call, detail, 0);
    SetLastError (ERROR_SUCCESS);
    return TRUE;
}

/** Adds the device of `filter` to the set; returns its SP_DEVINFO_DATA. */
SP_DEVINFO_DATA deviceData (DeviceInfoSet& set, const std::shared_ptr<Filter>& filter)
{
    // Devices are matched by instance and not by filter, so two filters of one device share a
    // single entry and get the same Reserved number.
    auto found =
        std::find_if (set.devices.begin(), set.devices.end(),
                      [&] (const auto& d) { return d->deviceInstance == filter->deviceInstance; });
    if (found == set.devices.end())
    {
        set.devices.push_back (filter);
        // push_back may reallocate the vector and invalidate the iterator, so it is taken afresh
        // before the position is computed from it.
        found = set.devices.end() - 1;
    }
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof (data);
    data.ClassGuid = mediaClass;
    data.DevInst = static_cast<DWORD> (filter->deviceInstance);
    // The position is stored plus one, which leaves 0 to mean a record that was never filled in.
    // The third device gets 3, and deviceOf turns that back into devices[2].
    data.Reserved = static_cast<ULONG_PTR> (found - set.devices.begin()) + 1;
    return data;
}

void fillInterface (DeviceInfoSet& set, std::size_t index, SP_DEVICE_INTERFACE_DATA& data)
{
    // Expects a valid index and a record whose cbSize the caller has already checked, since cbSize
    // is not written here. Flags follows the filter's present state at the time of this call, not
    // at the time the set was built.
    const auto& filter = set.interfaces[index];
    data.InterfaceClassGuid = filter->spec.interfaceClass;
    data.Flags = filter->present ? SPINT_ACTIVE : SPINT_REMOVED;
    data.Reserved = index + 1;
}

std::shared_ptr<Filter> interfaceOf (DeviceInfoSet& set, const SP_DEVICE_INTERFACE_DATA* data)
{
    // Accepts Reserved from 1 up to the number of interfaces. A zeroed record, a wrong cbSize or a
    // number past the end gives null, which callers report as ERROR_INVALID_PARAMETER.
    if (data == nullptr || data->cbSize != sizeof (SP_DEVICE_INTERFACE_DATA) || data->Reserved == 0
        || data->Reserved > set.interfaces.size())
        return nullptr;
    return set.interfaces[data->Reserved - 1];
}

std::shared_ptr<Filter> deviceOf (DeviceInfoSet& set, const SP_DEVINFO_DATA* data)
{
    // The counterpart of the numbering in deviceData. Null covers both a missing record and one
    // that does not fit this set, so callers with an optional device must test the pointer
    // themselves first.
    if (data == nullptr || data->cbSize != sizeof (SP_DEVINFO_DATA) || data->Reserved == 0
        || data->Reserved > set.devices.size())
        return nullptr;
    return set.devices[data->Reserved - 1];
}

void copyText (char* target, std::size_t size, const std::string& text)
{
    // Longer text is cut to leave room for the terminating zero: with a size of 256, a text of 300
    // characters keeps its first 255. The size must be at least 1, because size - 1 would wrap
    // around for 0.
    const auto length = std::min (text.size(), size - 1);
    std::memcpy (target, text.data(), length);
    target[length] = 0;
}

/** The driver of a driver set that a SP_DRVINFO_DATA names; its index in `index`. */
DriverSpec* driverOf (DeviceInfoSet& set, const SP_DEVINFO_DATA* device,
                      const SP_DRVINFO_DATA_A* driver)
{
    // The device record must be valid although it does not influence which driver is chosen; the
    // number in the driver record alone does that. The returned pointer refers into set.drivers,
    // so it is good only while that vector is left alone and the lock is held.
    if (deviceOf (set, device) == nullptr || driver == nullptr || driver->Reserved == 0
        || driver->Reserved > set.drivers.size())
        return nullptr;
    return &set.drivers[driver->Reserved - 1];
}

bool isDriverInfoSize (DWORD size)
{
    // Both layouts are accepted because the V2 record only adds a date and a version after the V1
    // fields. Code that writes to the record must therefore respect the size the caller stated.
    return size == sizeof (SP_DRVINFO_DATA_V2_A) || size == sizeof (SP_DRVINFO_DATA_V1_A);
}

std::string multiString (const std::vector<std::string>& entries)
{
    // Every entry gets its own zero and the list one more: "ab" and "c" become the six bytes a, b,
    // 0, c, 0, 0. An empty list still yields one zero byte. An empty entry would read as the end
    // of the list, so callers must keep those out.
    std::string text;
    for (const auto& e : entries)
        text += e + '\0';
    return text + '\0';
}

/** The common part of reading and writing a driver's install parameters. */
template <typename Transfer>
BOOL installParams (const char* call, bool reading, HDEVINFO handle, PSP_DEVINFO_DATA device,
                    PSP_DRVINFO_DATA_A info, PSP_DRVINSTALL_PARAMS params, Transfer transfer)
{
    // Held until return, so the driver pointer stays valid through the transfer. The transfer runs
    // only after the handle, the record size and the driver have been checked, so a failing call
    // changes neither side.
    std::lock_guard held (lock());
    auto set = findSet (handle);
    if (set == nullptr)
        return failWith (call, "", ERROR_INVALID_HANDLE);
    if (params == nullptr || params->cbSize != sizeof (SP_DRVINSTALL_PARAMS))
        return failWith (call, "", ERROR_INVALID_USER_BUFFER);
    auto* driver = driverOf (*set, device, info);
    if (driver == nullptr)
        return failWith (call, "", ERROR_INVALID_PARAMETER);
    // Applies to reading only: a driver marked this way can still have its parameters written.
    if (reading && driver->installParamsUnreadable)
        return failWith (call, driver->description, ERROR_INVALID_PARAMETER);
    transfer (*driver, *params);
    // Built after the transfer, so for a write the log shows the new rank and flags.
    return succeed (call, driver->description + " rank " + std::to_string (driver->rank) + " flags "
                              + std::to_string (driver->flags));
}
} // namespace

namespace tarvell::sim
{
// Builds a set around one made-up device, because the driver calls demand a valid device record
// along with the handle. The device is not added to the machine's filters or to the set's
// interfaces, so interface enumeration on this set finds nothing.
HDEVINFO SimulatedMachine::createDriverSet (const std::vector<DriverSpec>& drivers,
                                            SP_DEVINFO_DATA& device)
{
    std::lock_guard held (lock());
    auto set = std::make_shared<DeviceInfoSet>();
    auto stand = std::make_shared<Filter>();
    stand->present = false;
    // Becomes 0xFFFFFFFF in DevInst when deviceData converts it to a DWORD.
    stand->deviceInstance = -1;
    stand->spec.interfacePath = "driver selection device";
    device = deviceData (*set, stand);
    set->drivers = drivers;
    // The handle stays in the object table until SetupDiDestroyDeviceInfoList removes it.
    return ObjectTable::get().add (set);
}

// Returns a copy that includes any rank and flags written through SetupDiSetDriverInstallParamsA.
// An empty result can mean an unknown handle as well as a set without drivers.
std::vector<DriverSpec> SimulatedMachine::driversOf (HDEVINFO handle)
{
    std::lock_guard held (lock());
    auto set = findSet (handle);
    return set != nullptr ? set->drivers : std::vector<DriverSpec>();
}
} // namespace tarvell::sim

extern "C"
{
    HDEVINFO WINAPI SetupDiGetClassDevsA (const GUID* ClassGuid, PCSTR, HWND, DWORD Flags)
    {
        std::lock_guard held (lock());
        const bool allClasses = (Flags & DIGCF_ALLCLASSES) != 0;
        const auto detail = (ClassGuid != nullptr ? guidText (*ClassGuid) : std::string ("(all)"))
                            + " flags " + std::to_string (Flags);
        // A missing class is allowed only together with DIGCF_ALLCLASSES. The comparison further
        // down relies on this: it dereferences ClassGuid only when allClasses is false.
        if (ClassGuid == nullptr && !allClasses)
        {
            failWith ("SetupDiGetClassDevsA", detail, ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        // The list of members is fixed here; filters added to the machine later do not show up in
        // it. Finding no match is not a failure: the caller gets an empty set, and its first
        // enumeration ends with ERROR_NO_MORE_ITEMS.
        auto set = std::make_shared<DeviceInfoSet>();
        for (auto& filter : machineFilters())
        {
            if ((Flags & DIGCF_PRESENT) != 0 && !filter->present)
                continue;
            if ((Flags & DIGCF_DEVICEINTERFACE) != 0)
            {
                if (allClasses || filter->spec.interfaceClass == *ClassGuid)
                {
                    // The main path goes in before the other spellings.
                    // SetupDiOpenDeviceInterfaceA depends on this, since it takes the first entry
                    // of a filter as the one with the main path.
                    set->interfaces.push_back (filter);
                    set->paths.push_back (filter->spec.interfacePath);
                    // Each further spelling becomes an interface of its own: a filter with two of
                    // them takes three consecutive entries, all pointing to the same filter.
                    for (const auto& spelling : filter->spec.alsoListedAs)
                    {
                        set->interfaces.push_back (filter);
                        set->paths.push_back (spelling);
                    }
                }
            }
            else
            {
                // The returned record is not needed; the call is made to enter the device in the
                // set, once per instance.
                deviceData (*set, filter);
            }
        }
        logCall ("SetupDiGetClassDevsA", detail, 0);
        return ObjectTable::get().add (set);
    }

    HDEVINFO WINAPI SetupDiCreateDeviceInfoList (const GUID*, HWND)
    {
        std::lock_guard held (lock());
        logCall ("SetupDiCreateDeviceInfoList", "", 0);
        // Starts with nothing in it; SetupDiOpenDeviceInterfaceA can then add interfaces one at a
        // time.
        return ObjectTable::get().add (std::make_shared<DeviceInfoSet>());
    }

    // The parameter hides the struct of the same name inside these functions, which is why their
    // bodies reach the set through findSet and auto.
    BOOL WINAPI SetupDiDestroyDeviceInfoList (HDEVINFO DeviceInfoSet)
    {
        std::lock_guard held (lock());
        if (ObjectTable::get().remove (DeviceInfoSet, ObjectKind::deviceInfoSet,
                                       "SetupDiDestroyDeviceInfoList")
            == nullptr)
            return failWith ("SetupDiDestroyDeviceInfoList", "", ERROR_INVALID_HANDLE);
        return succeed ("SetupDiDestroyDeviceInfoList", "");
    }

    BOOL WINAPI SetupDiEnumDeviceInterfaces (HDEVINFO DeviceInfoSet,
                                             PSP_DEVINFO_DATA DeviceInfoData,
                                             const GUID* InterfaceClassGuid, DWORD MemberIndex,
                                             PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData)
    {
        constexpr auto call = "SetupDiEnumDeviceInterfaces";
        std::lock_guard held (lock());
        const auto detail = "index " + std::to_string (MemberIndex);
        auto set = findSet (DeviceInfoSet);
        if (set == nullptr)
            return failWith (call, detail, ERROR_INVALID_HANDLE);
        if (DeviceInterfaceData == nullptr
            || DeviceInterfaceData->cbSize != sizeof (SP_DEVICE_INTERFACE_DATA))
            return failWith (call, detail, ERROR_INVALID_USER_BUFFER);
        if (InterfaceClassGuid == nullptr)
            return failWith (call, detail, ERROR_INVALID_PARAMETER);
        // A null DeviceInfoData means no restriction to a device, while a record that does not
        // resolve is an error. Both leave device null, so the next test looks at the parameter
        // again.
        const auto device = DeviceInfoData != nullptr ? deviceOf (*set, DeviceInfoData) : nullptr;
        if (DeviceInfoData != nullptr && device == nullptr)
            return failWith (call, detail, ERROR_INVALID_PARAMETER);

        // MemberIndex counts only the matching interfaces. With classes A, B, A and a request for
        // A at index 1, entry 0 raises seen to 1, entry 1 is skipped and entry 2 matches, so the
        // record gets Reserved 3.
        DWORD seen = 0;
        for (std::size_t i = 0; i < set->interfaces.size(); ++i)
        {
            const auto& filter = set->interfaces[i];
            if (filter->spec.interfaceClass != *InterfaceClassGuid
                || (device != nullptr && filter->deviceInstance != device->deviceInstance))
                continue;
            if (seen++ == MemberIndex)
            {
                fillInterface (*set, i, *DeviceInterfaceData);
                return succeed (call, detail + ": " + filter->spec.interfacePath);
            }
        }
        // Callers raise the index until they meet this error, so it marks the normal end of the
        // list.
        return failWith (call, detail, ERROR_NO_MORE_ITEMS);
    }

    BOOL WINAPI SetupDiGetDeviceInterfaceDetailA (
        HDEVINFO DeviceInfoSet, PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData,
        PSP_DEVICE_INTERFACE_DETAIL_DATA_A DeviceInterfaceDetailData,
        DWORD DeviceInterfaceDetailDataSize, PDWORD RequiredSize, PSP_DEVINFO_DATA DeviceInfoData)
    {
        constexpr auto call = "SetupDiGetDeviceInterfaceDetailA";
        std::lock_guard held (lock());
        const auto detail = "size " + std::to_string (DeviceInterfaceDetailDataSize);
        auto set = findSet (DeviceInfoSet);
        if (set == nullptr)
            return failWith (call, detail, ERROR_INVALID_HANDLE);
        auto filter = interfaceOf (*set, DeviceInterfaceData);
        if (filter == nullptr)
            return failWith (call, detail, ERROR_INVALID_PARAMETER);
        if (DeviceInfoData != nullptr && DeviceInfoData->cbSize != sizeof (SP_DEVINFO_DATA))
            return failWith (call, detail, ERROR_INVALID_USER_BUFFER);

        // interfaceOf has already checked Reserved against interfaces, and paths has the same
        // length. Taking the text from here and not from the filter returns the spelling this
        // entry was listed under.
        const auto& path = set->paths[DeviceInterfaceData->Reserved - 1];
        // Counts the bytes before DevicePath, the text and its zero. With DevicePath at offset 4,
        // a path of 60 characters needs 65 bytes.
        const auto needed = static_cast<DWORD> (
            offsetof (SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + path.size() + 1);
        // The size and the device record are written before the buffer is examined, so a call made
        // only to learn the size delivers both even though it returns FALSE.
        if (RequiredSize != nullptr)
            *RequiredSize = needed;
        // Adds the device to the set if it is not there yet; a set built from interfaces starts
        // with no devices.
        if (DeviceInfoData != nullptr)
            *DeviceInfoData = deviceData (*set, filter);

        if (DeviceInterfaceDetailData == nullptr)
            return failWith (call, detail,
                             DeviceInterfaceDetailDataSize == 0 ? ERROR_INSUFFICIENT_BUFFER
                                                                : ERROR_INVALID_USER_BUFFER);
        // cbSize is the size of the record's fixed part, never the size of the buffer.
        if (DeviceInterfaceDetailData->cbSize != sizeof (SP_DEVICE_INTERFACE_DETAIL_DATA_A)
            || DeviceInterfaceDetailDataSize < sizeof (SP_DEVICE_INTERFACE_DETAIL_DATA_A))
            return failWith (call, detail, ERROR_INVALID_USER_BUFFER);
        // Tested apart from the record check above, so a well-formed but short buffer gets the
        // error that tells the caller to retry with RequiredSize.
        if (DeviceInterfaceDetailDataSize < needed)
            return failWith (call, detail, ERROR_INSUFFICIENT_BUFFER);
        std::memcpy (DeviceInterfaceDetailData->DevicePath, path.c_str(), path.size() + 1);
        return succeed (call, detail + ": " + path);
    }

    BOOL WINAPI SetupDiOpenDeviceInterfaceA (HDEVINFO DeviceInfoSet, PCSTR DevicePath, DWORD,
                                             PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData)
    {
        constexpr auto call = "SetupDiOpenDeviceInterfaceA";
        std::lock_guard held (lock());
        const std::string path = DevicePath != nullptr ? DevicePath : "";
        auto set = findSet (DeviceInfoSet);
        if (set == nullptr)
            return failWith (call, path, ERROR_INVALID_HANDLE);
        if (DeviceInterfaceData != nullptr
            && DeviceInterfaceData->cbSize != sizeof (SP_DEVICE_INTERFACE_DATA))
            return failWith (call, path, ERROR_INVALID_USER_BUFFER);

        std::shared_ptr<Filter> found;
        // Runs to the end without a break so that the last match wins. Only the main path is
        // compared, not the other spellings, and a filter that is not present can be opened too;
        // its record then says SPINT_REMOVED.
        for (auto& filter : machineFilters())
            if (equalsIgnoringCase (filter->spec.interfacePath, path))
                found = filter; // the newest record of that path
        if (found == nullptr)
            return failWith (call, path, ERROR_NO_SUCH_DEVICE_INTERFACE);

        // Looks for the same filter object, so opening an interface twice does not list it twice.
        // When nothing is found the index equals the old size, which is exactly where the new
        // entry lands after push_back.
        auto index = static_cast<std::size_t> (
            std::find (set->interfaces.begin(), set->interfaces.end(), found)
            - set->interfaces.begin());
        if (index == set->interfaces.size())
        {
            set->interfaces.push_back (found);
            set->paths.push_back (found->spec.interfacePath);
        }
        // The record is optional; the interface joins the set either way.
        if (DeviceInterfaceData != nullptr)
            fillInterface (*set, index, *DeviceInterfaceData);
        return succeed (call, path);
    }

    HKEY WINAPI SetupDiOpenDeviceInterfaceRegKey (HDEVINFO DeviceInfoSet,
                                                  PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData,
                                                  DWORD, REGSAM samDesired)
    {
        constexpr auto call = "SetupDiOpenDeviceInterfaceRegKey";
        // Failure is reported as INVALID_HANDLE_VALUE and not as null. In the returns below, the
        // comma operator runs failWith for its log entry and last error, then yields this value.
        const auto invalid = static_cast<HKEY> (INVALID_HANDLE_VALUE);
        std::lock_guard held (lock());
        auto set = findSet (DeviceInfoSet);
        if (set == nullptr)
            return failWith (call, "", ERROR_INVALID_HANDLE), invalid;
        auto filter = interfaceOf (*set, DeviceInterfaceData);
        if (filter == nullptr)
            return failWith (call, "", ERROR_INVALID_PARAMETER), invalid;
        LSTATUS status = ERROR_SUCCESS;
        // Called with the lock already held. A registry failure comes back in status and is passed
        // on as the last error.
        HKEY key = openKeyLocked (interfaceKeyPath (filter->spec), samDesired, status);
        if (key == nullptr)
            return failWith (call, filter->spec.interfacePath, static_cast<DWORD> (status)),
                   invalid;
        succeed (call, filter->spec.interfacePath);
        return key;
    }

    BOOL WINAPI SetupDiGetDeviceRegistryPropertyA (HDEVINFO DeviceInfoSet,
                                                   PSP_DEVINFO_DATA DeviceInfoData, DWORD Property,
                                                   PDWORD PropertyRegDataType, PBYTE PropertyBuffer,
                                                   DWORD PropertyBufferSize, PDWORD RequiredSize)
    {
        constexpr auto call = "SetupDiGetDeviceRegistryPropertyA";
        std::lock_guard held (lock());
        const auto detail = "property " + std::to_string (Property);
        auto set = findSet (DeviceInfoSet);
        if (set == nullptr)
            return failWith (call, detail, ERROR_INVALID_HANDLE);
        auto device = deviceOf (*set, DeviceInfoData);
        if (device == nullptr)
            return failWith (call, detail, ERROR_INVALID_PARAMETER);

        // Stays empty for a property that is unknown or not set, which is reported as
        // ERROR_INVALID_DATA. That differs from a text that exists but is empty, which still has
        // its one zero byte.
        std::optional<std::string> text;
        DWORD type = REG_SZ;
        switch (Property)
        {
            case SPDRP_SERVICE:
                // An empty service name counts as not set, whereas the friendly name is optional
                // in itself and may be present but empty.
                if (!device->spec.service.empty())
                    text = device->spec.service + '\0';
                break;
            case SPDRP_FRIENDLYNAME:
                if (device->spec.friendlyName)
                    text = *device->spec.friendlyName + '\0';
                break;
            case SPDRP_DEVICEDESC:
                text = std::string ("USB MIDI Device") + '\0';
                break;
            case SPDRP_MFG:
                text = std::string ("Quorlan") + '\0';
                break;
            default:
                break;
        }
        if (!text)
            return failWith (call, detail, ERROR_INVALID_DATA);
        // Includes the terminating zero appended above: "USB MIDI Device" has 15 characters and
        // reports 16.
        const auto size = static_cast<DWORD> (text->size());
        // Size and type are delivered before the buffer test, so a first call without a buffer can
        // be used to learn both.
        if (RequiredSize != nullptr)
            *RequiredSize = size;
        if (PropertyRegDataType != nullptr)
            *PropertyRegDataType = type;
        if (PropertyBuffer == nullptr || PropertyBufferSize < size)
            return failWith (call, detail, ERROR_INSUFFICIENT_BUFFER);
        std::memcpy (PropertyBuffer, text->data(), size);
        return succeed (call, detail);
    }

    BOOL WINAPI SetupDiEnumDriverInfoA (HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                        DWORD DriverType, DWORD MemberIndex,
                                        PSP_DRVINFO_DATA_A DriverInfoData)
    {
        constexpr auto call = "SetupDiEnumDriverInfoA";
        std::lock_guard held (lock());
        const auto detail =
            "type " + std::to_string (DriverType) + " index " + std::to_string (MemberIndex);
        auto set = findSet (DeviceInfoSet);
        if (set == nullptr)
            return failWith (call, detail, ERROR_INVALID_HANDLE);
        if (DriverInfoData == nullptr || !isDriverInfoSize (DriverInfoData->cbSize))
            return failWith (call, detail, ERROR_INVALID_USER_BUFFER);
        if (deviceOf (*set, DeviceInfoData) == nullptr)
            return failWith (call, detail, ERROR_INVALID_PARAMETER);

        DWORD seen = 0;
        for (std::size_t i = 0; i < set->drivers.size(); ++i)
        {
            const auto& driver = set->drivers[i];
            // The order of the two tests matters: seen advances only for drivers of the requested
            // type, so MemberIndex counts within that type.
            if (driver.driverType != DriverType || seen++ != MemberIndex)
                continue;
            // Saved first because the memset wipes cbSize as well. Only the size the caller stated
            // is cleared, since a V1 record ends earlier than a V2 one; in a V2 record the date
            // and version stay zero.
            const auto size = DriverInfoData->cbSize;
            std::memset (DriverInfoData, 0, size);
            DriverInfoData->cbSize = size;
            DriverInfoData->DriverType = driver.driverType;
            // The position in the whole list, not within the type, because driverOf indexes
            // set.drivers directly.
            DriverInfoData->Reserved = i + 1;
            copyText (DriverInfoData->Description, LINE_LEN, driver.description);
            copyText (DriverInfoData->MfgName, LINE_LEN, driver.manufacturer);
            copyText (DriverInfoData->ProviderName, LINE_LEN, driver.provider);
            return succeed (call, detail + ": " + driver.description);
        }
        return failWith (call, detail, ERROR_NO_MORE_ITEMS);
    }

    BOOL WINAPI SetupDiGetDriverInfoDetailA (HDEVINFO DeviceInfoSet,
                                             PSP_DEVINFO_DATA DeviceInfoData,
                                             PSP_DRVINFO_DATA_A DriverInfoData,
                                             PSP_DRVINFO_DETAIL_DATA_A DriverInfoDetailData,
                                             DWORD DriverInfoDetailDataSize, PDWORD RequiredSize)
    {
        constexpr auto call = "SetupDiGetDriverInfoDetailA";
        std::lock_guard held (lock());
        const auto detail = "size " + std::to_string (DriverInfoDetailDataSize);
        auto set = findSet (DeviceInfoSet);
        if (set == nullptr)
            return failWith (call, detail, ERROR_INVALID_HANDLE);
        auto* driver = driverOf (*set, DeviceInfoData, DriverInfoData);
        if (driver == nullptr)
            return failWith (call, detail, ERROR_INVALID_PARAMETER);

        // The fixed part, then the hardware ID and the compatible IDs as one list of strings.
        std::vector<std::string> entries;
        // An empty hardware ID is left out because its lone zero at the front would end the list
        // before the compatible IDs.
        if (!driver->hardwareId.empty())
            entries.push_back (driver->hardwareId);
        entries.insert (entries.end(), driver->compatibleIds.begin(), driver->compatibleIds.end());
        // With a hardware ID of 4 characters and one compatible ID of 6, this is 5 + 7 + 1 = 13
        // bytes. The compatible part then starts at offset 5 and has length 8.
        const auto ids = multiString (entries);
        // Used only for its length; the text itself is already the tail of ids. Without compatible
        // IDs it must be truly empty, as multiString would return one zero byte and the length
        // would not be 0.
        const auto compatible =
            driver->compatibleIds.empty() ? std::string() : multiString (driver->compatibleIds);
        const auto hardwareId = driver->hardwareId;
        const auto fixed = static_cast<DWORD> (offsetof (SP_DRVINFO_DETAIL_DATA_A, HardwareID));
        const auto needed = fixed + static_cast<DWORD> (ids.size());
        if (RequiredSize != nullptr)
            *RequiredSize = needed;
        if (DriverInfoDetailData == nullptr)
            return failWith (call, detail,
                             DriverInfoDetailDataSize == 0 ? ERROR_INSUFFICIENT_BUFFER
                                                           : ERROR_INVALID_USER_BUFFER);
        if (DriverInfoDetailData->cbSize != sizeof (SP_DRVINFO_DETAIL_DATA_A)
            || DriverInfoDetailDataSize < sizeof (SP_DRVINFO_DETAIL_DATA_A))
            return failWith (call, detail, ERROR_INVALID_USER_BUFFER);

        // Clears just the part before HardwareID, which the size check above guarantees to lie
        // within the buffer.
        std::memset (DriverInfoDetailData, 0, fixed);
        DriverInfoDetailData->cbSize = sizeof (SP_DRVINFO_DETAIL_DATA_A);
        // Counted from the start of HardwareID, past the hardware ID and its zero. It is 0 when
        // there are no compatible IDs, and also when there is no hardware ID, because the list
        // then begins with the compatible ones.
        DriverInfoDetailData->CompatIDsOffset = compatible.empty() || hardwareId.empty()
                                                    ? 0
                                                    : static_cast<DWORD> (hardwareId.size() + 1);
        DriverInfoDetailData->CompatIDsLength = static_cast<DWORD> (compatible.size());
        copyText (DriverInfoDetailData->SectionName, LINE_LEN, driver->section);
        copyText (DriverInfoDetailData->InfFileName, MAX_PATH, driver->infFile);
        copyText (DriverInfoDetailData->DrvDescription, LINE_LEN, driver->description);
        // A list that does not fit leaves the fixed part filled and the call failing.
        if (DriverInfoDetailDataSize < needed)
            return failWith (call, detail + ": " + driver->description, ERROR_INSUFFICIENT_BUFFER);
        // ids already carries its closing zeros, so nothing has to be terminated here.
        std::memcpy (DriverInfoDetailData->HardwareID, ids.data(), ids.size());
        return succeed (call, detail + ": " + driver->description);
    }

    BOOL WINAPI SetupDiGetDriverInstallParamsA (HDEVINFO DeviceInfoSet,
                                                PSP_DEVINFO_DATA DeviceInfoData,
                                                PSP_DRVINFO_DATA_A DriverInfoData,
                                                PSP_DRVINSTALL_PARAMS DriverInstallParams)
    {
        return installParams ("SetupDiGetDriverInstallParamsA", true, DeviceInfoSet, DeviceInfoData,
                              DriverInfoData, DriverInstallParams,
                              [] (DriverSpec& driver, SP_DRVINSTALL_PARAMS& params)
                              {
                                  // cbSize is left as it is, since installParams has already
                                  // required the right value.
                                  params.Rank = driver.rank;
                                  params.Flags = driver.flags;
                                  params.PrivateData = 0;
                                  params.Reserved = 0;
                              });
    }

    BOOL WINAPI SetupDiSetDriverInstallParamsA (HDEVINFO DeviceInfoSet,
                                                PSP_DEVINFO_DATA DeviceInfoData,
                                                PSP_DRVINFO_DATA_A DriverInfoData,
                                                PSP_DRVINSTALL_PARAMS DriverInstallParams)
    {
        return installParams ("SetupDiSetDriverInstallParamsA", false, DeviceInfoSet,
                              DeviceInfoData, DriverInfoData, DriverInstallParams,
                              [] (DriverSpec& driver, SP_DRVINSTALL_PARAMS& params)
                              {
                                  // Only rank and flags are taken over; other fields of the
                                  // caller's record are ignored. The change goes into the set's
                                  // own copy, where later reads and driversOf see it.
                                  driver.rank = params.Rank;
                                  driver.flags = params.Flags;
                              });
    }
}
