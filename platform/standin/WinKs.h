/*
 * Describes the kernel-streaming requests that find a MIDI pin on an audio filter, open it and
 * move data through it. Pins are examined with IOCTL_KS_PROPERTY, whose input names a property
 * set, an Id from the matching enumeration and a get or set flag. The replies supply the
 * interface, medium and format for a KSPIN_CONNECT, which KsCreatePin turns into a pin handle.
 * That handle is stepped through the KSSTATE values and then exchanges KSSTREAM_HEADER buffers by
 * the read and write requests. Field order and padding are the contract with the driver, so
 * neither may change.
 */
#pragma once

// Kernel-streaming structures, identifiers and requests of the stand-in, in the published
// layouts (little-endian, 8-byte aligned where the published unions carry a 64-bit member).
// Include "platform/Win32.h", not this file.

#include "platform/standin/WinKernel.h"

// Identifiers --------------------------------------------------------------------------------

inline constexpr GUID KSCATEGORY_AUDIO = {
    0x6994AD04, 0x93EF, 0x11D0, { 0xA3, 0xCC, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96 }
};
// The set decides how an Id is read: Id 0 is KSPROPERTY_PIN_CINSTANCES here, but
// KSPROPERTY_CONNECTION_STATE under KSPROPSETID_Connection.
inline constexpr GUID KSPROPSETID_Pin = {
    0x8C134960, 0x51AD, 0x11CF, { 0x87, 0x8A, 0x94, 0xF8, 0x01, 0xC1, 0x00, 0x00 }
};
inline constexpr GUID KSPROPSETID_Topology = {
    0x720D4AC0, 0x7533, 0x11D0, { 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 }
};
inline constexpr GUID KSPROPSETID_Connection = {
    0x1D58C920, 0xAC9B, 0x11CF, { 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 }
};
inline constexpr GUID KSINTERFACESETID_Standard = {
    0x1A8766A0, 0x62CE, 0x11CF, { 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 }
};
inline constexpr GUID KSMEDIUMSETID_Standard = {
    0x4747B320, 0x62CE, 0x11CF, { 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 }
};
inline constexpr GUID KSDATAFORMAT_TYPE_MUSIC = {
    0xE725D360, 0x62CC, 0x11CF, { 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 }
};
inline constexpr GUID KSDATAFORMAT_SUBTYPE_MIDI = {
    0x1D262760, 0xE957, 0x11CF, { 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 }
};
inline constexpr GUID KSDATAFORMAT_SUBTYPE_MIDI_BUS = {
    0x2CA15FA0, 0x6CFE, 0x11CF, { 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 }
};
inline constexpr GUID KSDATAFORMAT_SPECIFIER_NONE = {
    0x0F6417D6, 0xC318, 0x11D0, { 0xA4, 0x3F, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96 }
};
inline constexpr GUID KSMUSIC_TECHNOLOGY_PORT = {
    0x86C92E60, 0x62E8, 0x11CF, { 0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00 }
};

// Structures ---------------------------------------------------------------------------------

typedef struct
{
    // The 64-bit member carries no data. It raises the alignment to 8, while the size stays 16 + 4
    // + 4 = 24 bytes.
    union
    {
        struct
        {
            GUID Set;
            ULONG Id;
            ULONG Flags;
        };
        LONGLONG Alignment;
    };
} KSIDENTIFIER, *PKSIDENTIFIER;

// This and the next two names are one type, so the compiler cannot catch an interface passed where
// a medium belongs.
typedef KSIDENTIFIER KSPROPERTY, *PKSPROPERTY;
typedef KSIDENTIFIER KSPIN_INTERFACE, *PKSPIN_INTERFACE;
typedef KSIDENTIFIER KSPIN_MEDIUM, *PKSPIN_MEDIUM;

typedef struct
{
    KSPROPERTY Property;
    ULONG PinId;
    union
    {
        ULONG Reserved;
        ULONG Flags;
    };
} KSP_PIN, *PKSP_PIN;

typedef struct
{
    // Counts the bytes of this header and the items after it. Items can differ in length, so data
    // ranges are walked by their own FormatSize, rounded up to 8, rather than indexed as an array.
    ULONG Size;
    ULONG Count;
} KSMULTIPLE_ITEM, *PKSMULTIPLE_ITEM;

typedef struct
{
    // Another instance of the pin can be opened while CurrentCount is below this.
    ULONG PossibleCount;
    ULONG CurrentCount;
} KSPIN_CINSTANCES, *PKSPIN_CINSTANCES;

typedef struct
{
    ULONG PriorityClass;
    ULONG PrioritySubClass;
} KSPRIORITY, *PKSPRIORITY;

typedef struct
{
    // The KSDATAFORMAT must follow this structure directly in the same allocation. Padding before
    // the handle brings the structure to 72 bytes, so the format starts at offset 72.
    KSPIN_INTERFACE Interface;
    KSPIN_MEDIUM Medium;
    ULONG PinId;
    HANDLE PinToHandle;
    KSPRIORITY Priority;
} KSPIN_CONNECT, *PKSPIN_CONNECT;

typedef union
{
    struct
    {
        // Covers the whole format, including fields that extend it. A bare KSDATAFORMAT is 64
        // bytes; KSDATARANGE_MUSIC is 96, of which the last four are padding.
        ULONG FormatSize;
        ULONG Flags;
        ULONG SampleSize;
        ULONG Reserved;
        GUID MajorFormat;
        GUID SubFormat;
        GUID Specifier;
    };
    LONGLONG Alignment;
} KSDATAFORMAT, *PKSDATAFORMAT, KSDATARANGE, *PKSDATARANGE;

typedef struct
{
    KSDATARANGE DataRange;
    GUID Technology;
    ULONG Channels;
    ULONG Notes;
    ULONG ChannelMask;
} KSDATARANGE_MUSIC, *PKSDATARANGE_MUSIC;

typedef struct
{
    // Time * Numerator / Denominator gives units of 100 ns. With 10000 over 1, a Time of 5 is
    // 50000 units, or 5 ms.
    LONGLONG Time;
    ULONG Numerator;
    ULONG Denominator;
} KSTIME, *PKSTIME;

typedef struct
{
    ULONG Size;
    ULONG TypeSpecificFlags;
    KSTIME PresentationTime;
    LONGLONG Duration;
    // Capacity of the buffer at Data, while DataUsed is how much of it holds valid bytes. A writer
    // sets both; for a read the driver fills in DataUsed.
    ULONG FrameExtent;
    ULONG DataUsed;
    PVOID Data;
    ULONG OptionsFlags;
    ULONG Reserved; // present in the 64-bit layout only
} KSSTREAM_HEADER, *PKSSTREAM_HEADER;

typedef struct
{
    // Precedes each run of MIDI bytes in a stream buffer. The bytes are padded to a multiple of
    // four, so a three-byte message occupies 8 + 4 = 12 bytes, though ByteCount says 3.
    ULONG TimeDeltaMs;
    ULONG ByteCount;
} KSMUSICFORMAT, *PKSMUSICFORMAT;

typedef enum
{
    // States are passed through in this order when starting and in reverse when stopping, without
    // skipping from STOP to RUN.
    KSSTATE_STOP,
    KSSTATE_ACQUIRE,
    KSSTATE_PAUSE,
    KSSTATE_RUN
} KSSTATE,
    *PKSSTATE;

typedef enum
{
    // Starts at 1, so a zeroed reply buffer matches neither direction.
    KSPIN_DATAFLOW_IN = 1,
    KSPIN_DATAFLOW_OUT
} KSPIN_DATAFLOW,
    *PKSPIN_DATAFLOW;

typedef enum
{
    KSPIN_COMMUNICATION_NONE,
    KSPIN_COMMUNICATION_SINK,
    KSPIN_COMMUNICATION_SOURCE,
    KSPIN_COMMUNICATION_BOTH,
    KSPIN_COMMUNICATION_BRIDGE
} KSPIN_COMMUNICATION,
    *PKSPIN_COMMUNICATION;

typedef enum
{
    // Positions are the wire values, counted from 0 up to 14 for KSPROPERTY_PIN_PROPOSEDATAFORMAT.
    // Inserting or reordering an entry would change what later Ids request.
    KSPROPERTY_PIN_CINSTANCES,
    KSPROPERTY_PIN_CTYPES,
    KSPROPERTY_PIN_DATAFLOW,
    KSPROPERTY_PIN_DATARANGES,
    KSPROPERTY_PIN_DATAINTERSECTION,
    KSPROPERTY_PIN_INTERFACES,
    KSPROPERTY_PIN_MEDIUMS,
    KSPROPERTY_PIN_COMMUNICATION,
    KSPROPERTY_PIN_GLOBALCINSTANCES,
    KSPROPERTY_PIN_NECESSARYINSTANCES,
    KSPROPERTY_PIN_PHYSICALCONNECTION,
    KSPROPERTY_PIN_CATEGORY,
    KSPROPERTY_PIN_NAME,
    KSPROPERTY_PIN_CONSTRAINEDDATARANGES,
    KSPROPERTY_PIN_PROPOSEDATAFORMAT
} KSPROPERTY_PIN;

typedef enum
{
    KSPROPERTY_TOPOLOGY_CATEGORIES,
    KSPROPERTY_TOPOLOGY_NODES,
    KSPROPERTY_TOPOLOGY_CONNECTIONS,
    KSPROPERTY_TOPOLOGY_NAME
} KSPROPERTY_TOPOLOGY;

typedef enum
{
    KSPROPERTY_CONNECTION_STATE,
    KSPROPERTY_CONNECTION_PRIORITY,
    KSPROPERTY_CONNECTION_DATAFORMAT
} KSPROPERTY_CONNECTION;

#define KSPROPERTY_TYPE_GET 0x00000001
#define KSPROPERTY_TYPE_SET 0x00000002
#define KSPROPERTY_TYPE_BASICSUPPORT 0x00000200

#define KSINTERFACE_STANDARD_STREAMING 0
#define KSINTERFACE_STANDARD_LOOPED_STREAMING 1
#define KSMEDIUM_TYPE_ANYINSTANCE 0
#define KSPRIORITY_LOW 0x00000001
#define KSPRIORITY_NORMAL 0x40000000
#define KSPRIORITY_HIGH 0x80000000

#define FILE_DEVICE_KS 0x0000002F
// Works out to 0x2F0003: device 0x2F shifted by 16, plus METHOD_NEITHER.
#define IOCTL_KS_PROPERTY CTL_CODE (FILE_DEVICE_KS, 0x000, METHOD_NEITHER, FILE_ANY_ACCESS)
// Works out to 0x2F8013: write access adds 0x8000 and function 4 adds 0x10. The read request is
// 0x2F4017.
#define IOCTL_KS_WRITE_STREAM CTL_CODE (FILE_DEVICE_KS, 0x004, METHOD_NEITHER, FILE_WRITE_ACCESS)
#define IOCTL_KS_READ_STREAM CTL_CODE (FILE_DEVICE_KS, 0x005, METHOD_NEITHER, FILE_READ_ACCESS)

extern "C"
{
    // Also reachable as the export "KsCreatePin" of LoadLibraryA ("ksuser.dll"), which is how
    // system code binds it on Windows.
    TARVELL_PLATFORM_API DWORD WINAPI KsCreatePin (HANDLE FilterHandle, PKSPIN_CONNECT Connect,
                                                   ACCESS_MASK DesiredAccess,
                                                   PHANDLE ConnectionHandle);
}
