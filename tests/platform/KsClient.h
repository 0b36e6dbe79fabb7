/*
 * Finds device interfaces, opens a filter, reads its pin properties, creates pins on it and
 * streams MIDI events through them. The usual path is interfacePaths, then KsFilter, then
 * createPin, then run, after which Read and write carry the events and stop ends the stream.
 * Handles must be opened for overlapped use, because property calls, state changes and writes go
 * through request, which waits for completion. Read instead splits issuing from waiting, so that a
 * test can act while a read is pending. Most calls return Windows error codes and leave the
 * judgement to the test.
 */
#pragma once

// A small kernel-streaming client for the tests of the simulated driver: it reaches the
// machine only through the Windows functions (SetupAPI, CreateFileA, DeviceIoControl and
// KsCreatePin from "ksuser.dll"), as a host program on Windows would.

#include "platform/Win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvell::test
{
using Bytes = std::vector<std::uint8_t>;
// Limits how long a test waits for a request that does not complete.
constexpr DWORD ioTimeoutMs = 10000;

/** The paths of the present interfaces of a class, read with a size query first. */
inline std::vector<std::string> interfacePaths (const GUID& interfaceClass = KSCATEGORY_AUDIO)
{
    std::vector<std::string> paths;
    HDEVINFO set = SetupDiGetClassDevsA (&interfaceClass, nullptr, nullptr,
                                         DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    EXPECT_NE (set, INVALID_HANDLE_VALUE);
    SP_DEVICE_INTERFACE_DATA data{};
    // The structure's size must be filled in before the call, as SetupAPI uses it to recognise the
    // version of the structure.
    data.cbSize = sizeof (data);
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces (set, nullptr, &interfaceClass, i, &data); ++i)
    {
        DWORD needed = 0;
        // Without a buffer the call is meant to fail; it then reports the size needed for this
        // path.
        EXPECT_FALSE (SetupDiGetDeviceInterfaceDetailA (set, &data, nullptr, 0, &needed, nullptr));
        EXPECT_EQ (GetLastError(), static_cast<DWORD> (ERROR_INSUFFICIENT_BUFFER));
        std::vector<char> buffer (needed);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*> (buffer.data());
        // This is the size of the fixed structure, not of the buffer, although the path runs on
        // past the structure's end.
        detail->cbSize = sizeof (SP_DEVICE_INTERFACE_DETAIL_DATA_A);
        EXPECT_TRUE (
            SetupDiGetDeviceInterfaceDetailA (set, &data, detail, needed, nullptr, nullptr));
        paths.emplace_back (detail->DevicePath);
    }
    // Tells the normal end of the list from a failure. It must come before the set is destroyed,
    // since that call may change the last error.
    EXPECT_EQ (GetLastError(), static_cast<DWORD> (ERROR_NO_MORE_ITEMS));
    SetupDiDestroyDeviceInfoList (set);
    return paths;
}

/** Sends one request and waits for it; returns the error and the bytes reported. */
inline std::pair<DWORD, DWORD> request (HANDLE file, DWORD code, const void* input, DWORD inputSize,
                                        void* output, DWORD outputSize)
{
    // The record and its event live only as long as this call, so the function must not return
    // while the request is pending.
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventA (nullptr, FALSE, FALSE, nullptr);
    DWORD bytes = 0;
    DWORD error = ERROR_SUCCESS;
    if (!DeviceIoControl (file, code, const_cast<void*> (input), inputSize, output, outputSize,
                          &bytes, &overlapped))
    {
        error = GetLastError();
        if (error == ERROR_IO_PENDING)
        {
            EXPECT_EQ (WaitForSingleObject (overlapped.hEvent, ioTimeoutMs), WAIT_OBJECT_0);
            // Waits without limit if the timed wait above has failed, so the record stays valid
            // until the request ends. After a successful wait it returns at once.
            error = GetOverlappedResult (file, &overlapped, &bytes, TRUE) ? ERROR_SUCCESS
                                                                          : GetLastError();
        }
    }
    CloseHandle (overlapped.hEvent);
    return { error, bytes };
}

// Fills in the request for one property of one pin. It reads by default; other flags must be
// passed explicitly.
inline KSP_PIN pinProperty (const GUID& set, ULONG id, ULONG pin, ULONG flags = KSPROPERTY_TYPE_GET)
{
    KSP_PIN property{};
    property.Property.Set = set;
    property.Property.Id = id;
    property.Property.Flags = flags;
    property.PinId = pin;
    return property;
}

// Owns the handle of an opened filter and closes it at the end. Copying is disabled because two
// owners would close the same handle twice.
class KsFilter
{
public:
    explicit KsFilter (const std::string& path)
    {
        // A failed open is not reported here: the handle stays INVALID_HANDLE_VALUE, and the test
        // has to check it.
        handle = CreateFileA (path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    }
    ~KsFilter()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle (handle);
    }
    KsFilter (const KsFilter&) = delete;
    KsFilter& operator= (const KsFilter&) = delete;

    /** A pin property read as the kernel-streaming layer does: size first, then the value. */
    Bytes pinProperty (ULONG pin, ULONG id, DWORD* error = nullptr) const
    {
        const auto property = test::pinProperty (KSPROPSETID_Pin, id, pin);
        auto [status, size] =
            request (handle, IOCTL_KS_PROPERTY, &property, sizeof (property), nullptr, 0);
        // With no output buffer, ERROR_MORE_DATA is the expected answer and carries the size. Any
        // other status, even success, ends the read with an empty value and is handed to the
        // caller.
        if (status != ERROR_MORE_DATA)
        {
            if (error != nullptr)
                *error = status;
            return {};
        }
        Bytes value (size);
        std::tie (status, size) = request (handle, IOCTL_KS_PROPERTY, &property, sizeof (property),
                                           value.data(), static_cast<DWORD> (value.size()));
        if (error != nullptr)
            *error = status;
        // Cut to the bytes reported by the second call, so a failed read that reports none gives
        // an empty value.
        value.resize (size);
        return value;
    }

    ULONG pinNumber (ULONG pin, ULONG id) const
    {
        const auto value = pinProperty (pin, id);
        // Returned when the property could not be read or is shorter than a ULONG.
        ULONG number = 0xFFFFFFFF;
        if (value.size() >= sizeof (number))
            std::memcpy (&number, value.data(), sizeof (number));
        return number;
    }

    /** The first data range of a pin. */
    KSDATARANGE firstRange (ULONG pin) const
    {
        // The value begins with a KSMULTIPLE_ITEM header and the ranges follow it. If the data is
        // too short for one range, the result stays all zero.
        const auto ranges = pinProperty (pin, KSPROPERTY_PIN_DATARANGES);
        KSDATARANGE range{};
        if (ranges.size() >= sizeof (KSMULTIPLE_ITEM) + sizeof (range))
            std::memcpy (&range, ranges.data() + sizeof (KSMULTIPLE_ITEM), sizeof (range));
        return range;
    }

    /** KsCreatePin through "ksuser.dll" with the given format; returns the error. */
    DWORD createPin (ULONG pin, const KSDATAFORMAT& format, HANDLE& pinHandle) const
    {
        using CreatePin = DWORD (WINAPI*) (HANDLE, PKSPIN_CONNECT, ACCESS_MASK, PHANDLE);
        HMODULE ksuser = LoadLibraryA ("ksuser.dll");
        if (ksuser == nullptr)
            return GetLastError();
        auto create = reinterpret_cast<CreatePin> (
            reinterpret_cast<void*> (GetProcAddress (ksuser, "KsCreatePin")));
        // KsCreatePin expects the format directly behind the connect structure, so both are placed
        // in one block and only the first is passed.
        struct
        {
            KSPIN_CONNECT connect;
            KSDATAFORMAT format;
        } requestBytes{};
        requestBytes.connect.Interface.Set = KSINTERFACESETID_Standard;
        requestBytes.connect.Interface.Id = KSINTERFACE_STANDARD_STREAMING;
        requestBytes.connect.Medium.Set = KSMEDIUMSETID_Standard;
        requestBytes.connect.Medium.Id = KSMEDIUM_TYPE_ANYINSTANCE;
        requestBytes.connect.PinId = pin;
        requestBytes.connect.Priority.PriorityClass = KSPRIORITY_NORMAL;
        requestBytes.connect.Priority.PrioritySubClass = 1;
        requestBytes.format = format;
        // Overwrites the caller's size, because only the plain KSDATAFORMAT is sent, with no extra
        // format data behind it.
        requestBytes.format.FormatSize = sizeof (KSDATAFORMAT);
        return create (handle, &requestBytes.connect, GENERIC_READ | GENERIC_WRITE, &pinHandle);
    }

    HANDLE handle = INVALID_HANDLE_VALUE;
};

inline DWORD setState (HANDLE pin, ULONG state)
{
    KSPROPERTY property{};
    property.Set = KSPROPSETID_Connection;
    property.Id = KSPROPERTY_CONNECTION_STATE;
    property.Flags = KSPROPERTY_TYPE_SET;
    ULONG value = state;
    // The property describes the request and goes in the input buffer; the new value travels in
    // the output buffer even though it is being set.
    return request (pin, IOCTL_KS_PROPERTY, &property, sizeof (property), &value, sizeof (value))
        .first;
}

// Takes the pin up from the stopped state one step at a time. The first error ends the climb and
// leaves the pin in the last state it reached.
inline DWORD run (HANDLE pin)
{
    for (auto state : { KSSTATE_ACQUIRE, KSSTATE_PAUSE, KSSTATE_RUN })
        if (auto error = setState (pin, state); error != ERROR_SUCCESS)
            return error;
    return ERROR_SUCCESS;
}

// The same steps downwards, from running to stopped, again ending at the first error.
inline DWORD stop (HANDLE pin)
{
    for (auto state : { KSSTATE_PAUSE, KSSTATE_ACQUIRE, KSSTATE_STOP })
        if (auto error = setState (pin, state); error != ERROR_SUCCESS)
            return error;
    return ERROR_SUCCESS;
}

/** One read request on a capture pin with a 20-byte frame, as the KS-MIDI input port issues. */
struct Read
{
    explicit Read (HANDLE pin)
        : pin (pin)
    {
        overlapped.hEvent = CreateEventA (nullptr, FALSE, FALSE, nullptr);
    }
    // Closes only the event and cancels nothing. A pending request still refers to the record,
    // header and frame in this object, so it must be completed or cancelled first.
    ~Read() { CloseHandle (overlapped.hEvent); }

    /** Issues the request; returns the immediate error (ERROR_IO_PENDING while it waits). */
    DWORD issue()
    {
        // The header is built anew each time, so one Read can be issued again once the previous
        // request has completed.
        header = {};
        header.Size = sizeof (header);
        header.PresentationTime.Numerator = 1;
        header.PresentationTime.Denominator = 1;
        header.FrameExtent = sizeof (frame);
        header.Data = frame;
        return DeviceIoControl (pin, IOCTL_KS_READ_STREAM, nullptr, 0, &header, sizeof (header),
                                nullptr, &overlapped)
                   ? ERROR_SUCCESS
                   : GetLastError();
    }

    /** Waits for the request; returns its completion error. */
    DWORD wait (DWORD timeoutMs = ioTimeoutMs)
    {
        // A timeout leaves the request pending, so the same object can be waited on again.
        if (WaitForSingleObject (overlapped.hEvent, timeoutMs) != WAIT_OBJECT_0)
            return WAIT_TIMEOUT;
        DWORD bytes = 0;
        return GetOverlappedResult (pin, &overlapped, &bytes, FALSE) ? ERROR_SUCCESS
                                                                     : GetLastError();
    }

    Bytes event() const
    {
        KSMUSICFORMAT music{};
        std::memcpy (&music, frame, sizeof (music));
        // Eight of the frame's 20 bytes are the KSMUSICFORMAT header, which leaves 12 for the
        // event. A ByteCount of 3 gives three bytes; a larger one, say 40, is cut to 12 so the
        // copy stays inside the frame.
        const auto count = std::min<std::size_t> (music.ByteCount, sizeof (frame) - sizeof (music));
        return Bytes (frame + sizeof (music), frame + sizeof (music) + count);
    }

    HANDLE pin;
    OVERLAPPED overlapped{};
    KSSTREAM_HEADER header{};
    std::uint8_t frame[20]{};
};

/** Writes one event to a render pin and waits for the write; returns its error. */
inline DWORD write (HANDLE pin, const Bytes& bytes)
{
    // Four spare zero bytes follow the event. Even an empty event then fills 8 + 0 + 4 = 12 bytes,
    // the length given in DataUsed, and a three-byte one fills 15.
    std::vector<std::uint8_t> frame (sizeof (KSMUSICFORMAT) + bytes.size() + 4, 0);
    KSMUSICFORMAT music{ 0, static_cast<ULONG> (bytes.size()) };
    std::memcpy (frame.data(), &music, sizeof (music));
    std::copy (bytes.begin(), bytes.end(), frame.begin() + sizeof (music));
    KSSTREAM_HEADER header{};
    header.Size = sizeof (header);
    header.FrameExtent = static_cast<ULONG> (frame.size());
    header.DataUsed = 12; // as the KS-MIDI output port sends it: the length is in ByteCount
    header.Data = frame.data();
    // The frame and header are local, which works because request returns only after the write has
    // ended.
    return request (pin, IOCTL_KS_WRITE_STREAM, nullptr, 0, &header, sizeof (header)).first;
}
} // namespace tarvell::test
