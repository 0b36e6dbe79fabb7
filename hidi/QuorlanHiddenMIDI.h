#pragma once

// The one declaration of the interface between the editor and the KS-MIDI port library. Both are
// built from this header, separately, and meet only through the vtables of these classes and the
// three C exports, so the order of every virtual operation below is part of the binary interface:
// never reorder, insert or remove one. Both sides must also use the same compiler, since the
// vtable layout (a virtual destructor takes two slots here) belongs to the compiler's C++ ABI.

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
    // 32-bit hosts: the callee removes the callback's arguments.
    #define QUORLAN_HIDI_CALLBACK __stdcall
    #define QUORLAN_HIDI_CDECL __cdecl
#else
    #define QUORLAN_HIDI_CALLBACK
    #define QUORLAN_HIDI_CDECL
#endif

#if defined(_WIN32)
    #if defined(QUORLAN_HIDI_BUILDING_LIBRARY)
        #define QUORLAN_HIDI_EXPORT __declspec(dllexport)
    #else
        // The editor binds the exports by name at run time and links no import library.
        #define QUORLAN_HIDI_EXPORT
    #endif
#else
    #define QUORLAN_HIDI_EXPORT __attribute__ ((visibility ("default")))
#endif

namespace QuorlanHiddenMIDI
{
class Device;
class Input;
class Output;

/** Called whenever an audio device interface arrives or goes away, on the thread that called
    HIDICreate, with the context given there. */
typedef void (QUORLAN_HIDI_CALLBACK* DeviceChangeCallback) (void* context);

/** Called on the input port's reader thread for every received MIDI event, with the context given
    to Input::setCallback. The bytes are valid only during the call. */
typedef void (QUORLAN_HIDI_CALLBACK* InputCallback) (const std::uint8_t* bytes, std::int32_t count,
                                                     void* context);

/** The library's view of the synthesizers present now. Given back with HIDIDestroy, on the thread
    that created it. Its destructor stands after its operations. */
class Connection
{
public:
    /** The number of devices present now (0 to 32); every call enumerates afresh. */
    virtual std::int32_t getNumDevices() = 0;

    /** A new device object for that position, owned by the caller (delete it); null when the
        index is not below the count. */
    virtual Device* getDevice (std::int32_t index) = 0;

    virtual ~Connection() = default;
};

/** One synthesizer filter. Deleting it leaves the ports opened through it working. */
class Device
{
public:
    virtual ~Device() = default;

    /** Owned by the device object and valid while it lives; empty when the interface has no
        friendly name. */
    virtual const char* getName() = 0;

    /** Always 67. */
    virtual std::int32_t getDeviceCode() = 0;

    /** The USB product id from the interface path: 30, 121, or 17 for any other. */
    virtual std::int32_t getProductId() = 0;

    virtual std::int32_t getNumInputs() = 0;
    virtual std::int32_t getNumOutputs() = 0;

    /** New port objects owned by the caller, or null; only port number 0 is meaningful. */
    virtual Input* openInput (std::int32_t portNumber) = 0;
    virtual Output* openOutput (std::int32_t portNumber) = 0;
};

class Port
{
public:
    virtual ~Port() = default;

    /** The device object that opened the port; not owned, valid only while that object lives. */
    virtual Device* getDevice() = 0;
};

class Input : public Port
{
public:
    /** Stores the callback and its context; a null callback stops delivery. */
    virtual void setCallback (InputCallback callback, void* context) = 0;

    /** Whether the port's filter can be opened again right now. */
    virtual bool isAvailable() = 0;

    /** Hands one received event to the stored callback; called by the reader thread. */
    virtual void deliverInput (const std::uint8_t* bytes, std::int32_t count) = 0;
};

class Output : public Port
{
public:
    /** Buffers and writes the bytes; may be called from several threads at once, and the writes
        are serialised inside the port. Always returns true. */
    virtual bool send (const std::uint8_t* bytes, std::int32_t count) = 0;

    /** Always 0. */
    virtual std::int32_t getOutputCode() = 0;

    virtual bool isAvailable() = 0;
};
} // namespace QuorlanHiddenMIDI

/** The version of the interface above; the editor accepts a library only when this returns 1. */
inline constexpr std::int32_t quorlanHidiInterfaceVersion = 1;

extern "C"
{
    /** Always quorlanHidiInterfaceVersion. Export ordinal 3. */
    QUORLAN_HIDI_EXPORT std::int32_t QUORLAN_HIDI_CDECL HIDIGetVersion();

    /** A new connection, never null; the callback is called with the context on the calling
        thread, which must run a message loop. Export ordinal 1. */
    QUORLAN_HIDI_EXPORT QuorlanHiddenMIDI::Connection* QUORLAN_HIDI_CDECL
    HIDICreate (QuorlanHiddenMIDI::DeviceChangeCallback callback, void* context);

    /** Deletes a connection made by HIDICreate of the same library; null is ignored. Export
        ordinal 2. */
    QUORLAN_HIDI_EXPORT void QUORLAN_HIDI_CDECL
    HIDIDestroy (QuorlanHiddenMIDI::Connection* connection);
}

// The types of the three exports, for binding them by name.
typedef std::int32_t (QUORLAN_HIDI_CDECL* HIDIGetVersionFunction)();
typedef QuorlanHiddenMIDI::Connection*(QUORLAN_HIDI_CDECL* HIDICreateFunction) (
    QuorlanHiddenMIDI::DeviceChangeCallback callback, void* context);
typedef void (QUORLAN_HIDI_CDECL* HIDIDestroyFunction) (QuorlanHiddenMIDI::Connection* connection);

/** The library's diagnostics: prints the formatted text (cut at 259 characters) and "\r\n" to
    the debugger output when the level is within the library's threshold (1: errors only).
    Defined by the library for its own layers; the editor never calls it. */
void PrintMessage (std::int32_t level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__ ((format (printf, 2, 3)))
#endif
    ;
