// Sizes and offsets of every Windows structure that crosses into the platform or a driver, as
// literal numbers. This file compiles in the native build against the stand-in and in the
// 64-bit and 32-bit Windows cross-builds against the platform's own headers, so the stand-in
// and the real layouts cannot drift apart. It generates no code.

#include "platform/Win32.h"

#include <cstddef>

#if defined(_WIN64) || (!defined(_WIN32) && defined(__LP64__))
    #define TARVELL_LAYOUT_64 1
#else
    #define TARVELL_LAYOUT_64 0
#endif

// Picks the 64-bit or the 32-bit number.
#if TARVELL_LAYOUT_64
    #define BITS(n64, n32) (n64)
#else
    #define BITS(n64, n32) (n32)
#endif

#define SIZE_IS(type, n64, n32) static_assert (sizeof (type) == BITS (n64, n32), #type)
#define OFFSET_IS(type, field, n64, n32)                                                           \
    static_assert (offsetof (type, field) == BITS (n64, n32), #type "." #field)

// Base types: 32-bit DWORD, LONG and ULONG whatever the width of long.
static_assert (sizeof (BYTE) == 1);
static_assert (sizeof (WORD) == 2);
static_assert (sizeof (DWORD) == 4);
static_assert (sizeof (LONG) == 4);
static_assert (sizeof (ULONG) == 4);
static_assert (sizeof (BOOL) == 4);
static_assert (sizeof (HRESULT) == 4);
static_assert (sizeof (LONGLONG) == 8);
SIZE_IS (HANDLE, 8, 4);
SIZE_IS (ULONG_PTR, 8, 4);
SIZE_IS (WPARAM, 8, 4);
SIZE_IS (LPARAM, 8, 4);
SIZE_IS (LRESULT, 8, 4);
SIZE_IS (GUID, 16, 16);
SIZE_IS (FILETIME, 8, 8);
SIZE_IS (SECURITY_ATTRIBUTES, 24, 12);

// Overlapped I/O.
SIZE_IS (OVERLAPPED, 32, 20);
OFFSET_IS (OVERLAPPED, Internal, 0, 0);
OFFSET_IS (OVERLAPPED, InternalHigh, 8, 4);
OFFSET_IS (OVERLAPPED, Offset, 16, 8);
OFFSET_IS (OVERLAPPED, hEvent, 24, 16);

// Window classes, creation records and messages.
SIZE_IS (WNDCLASSEXA, 80, 48);
OFFSET_IS (WNDCLASSEXA, lpfnWndProc, 8, 8);
OFFSET_IS (WNDCLASSEXA, hInstance, 24, 20);
OFFSET_IS (WNDCLASSEXA, lpszClassName, 64, 40);
SIZE_IS (CREATESTRUCTA, 80, 48);
SIZE_IS (MSG, 48, 28);
OFFSET_IS (MSG, message, 8, 4);
OFFSET_IS (MSG, wParam, 16, 8);
OFFSET_IS (MSG, lParam, 24, 12);

// Device-change broadcasts.
SIZE_IS (DEV_BROADCAST_HDR, 12, 12);
SIZE_IS (DEV_BROADCAST_DEVICEINTERFACE_A, 32, 32);
OFFSET_IS (DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_devicetype, 4, 4);
OFFSET_IS (DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_classguid, 12, 12);
OFFSET_IS (DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name, 28, 28);

// Kernel-streaming requests and formats.
SIZE_IS (KSIDENTIFIER, 24, 24);
SIZE_IS (KSPROPERTY, 24, 24);
OFFSET_IS (KSPROPERTY, Set, 0, 0);
OFFSET_IS (KSPROPERTY, Id, 16, 16);
OFFSET_IS (KSPROPERTY, Flags, 20, 20);
SIZE_IS (KSP_PIN, 32, 32);
OFFSET_IS (KSP_PIN, PinId, 24, 24);
OFFSET_IS (KSP_PIN, Reserved, 28, 28);
SIZE_IS (KSMULTIPLE_ITEM, 8, 8);
SIZE_IS (KSPIN_CINSTANCES, 8, 8);
SIZE_IS (KSPRIORITY, 8, 8);
SIZE_IS (KSPIN_CONNECT, 72, 64);
OFFSET_IS (KSPIN_CONNECT, Interface, 0, 0);
OFFSET_IS (KSPIN_CONNECT, Medium, 24, 24);
OFFSET_IS (KSPIN_CONNECT, PinId, 48, 48);
OFFSET_IS (KSPIN_CONNECT, PinToHandle, 56, 52);
OFFSET_IS (KSPIN_CONNECT, Priority, 64, 56);
SIZE_IS (KSDATAFORMAT, 64, 64);
OFFSET_IS (KSDATAFORMAT, FormatSize, 0, 0);
OFFSET_IS (KSDATAFORMAT, Flags, 4, 4);
OFFSET_IS (KSDATAFORMAT, SampleSize, 8, 8);
OFFSET_IS (KSDATAFORMAT, Reserved, 12, 12);
OFFSET_IS (KSDATAFORMAT, MajorFormat, 16, 16);
OFFSET_IS (KSDATAFORMAT, SubFormat, 32, 32);
OFFSET_IS (KSDATAFORMAT, Specifier, 48, 48);
SIZE_IS (KSDATARANGE, 64, 64);
SIZE_IS (KSDATARANGE_MUSIC, 96, 96);
OFFSET_IS (KSDATARANGE_MUSIC, Technology, 64, 64);
OFFSET_IS (KSDATARANGE_MUSIC, Channels, 80, 80);
OFFSET_IS (KSDATARANGE_MUSIC, Notes, 84, 84);
OFFSET_IS (KSDATARANGE_MUSIC, ChannelMask, 88, 88);
SIZE_IS (KSTIME, 16, 16);
SIZE_IS (KSSTREAM_HEADER, 56, 48);
OFFSET_IS (KSSTREAM_HEADER, TypeSpecificFlags, 4, 4);
OFFSET_IS (KSSTREAM_HEADER, PresentationTime, 8, 8);
OFFSET_IS (KSSTREAM_HEADER, Duration, 24, 24);
OFFSET_IS (KSSTREAM_HEADER, FrameExtent, 32, 32);
OFFSET_IS (KSSTREAM_HEADER, DataUsed, 36, 36);
OFFSET_IS (KSSTREAM_HEADER, Data, 40, 40);
OFFSET_IS (KSSTREAM_HEADER, OptionsFlags, 48, 44);
SIZE_IS (KSMUSICFORMAT, 8, 8);
// The pin creation request: the connection followed by the data format.
static_assert (sizeof (KSPIN_CONNECT) + sizeof (KSDATAFORMAT) == BITS (136, 128));

static_assert (IOCTL_KS_PROPERTY == 0x002F0003);
static_assert (IOCTL_KS_WRITE_STREAM == 0x002F8013);
static_assert (IOCTL_KS_READ_STREAM == 0x002F4017);

// Device-interface enumeration: the detail record's cbSize is the size of its header, which is
// packed to 1 byte in 32-bit builds.
SIZE_IS (SP_DEVINFO_DATA, 32, 28);
SIZE_IS (SP_DEVICE_INTERFACE_DATA, 32, 28);
OFFSET_IS (SP_DEVICE_INTERFACE_DATA, InterfaceClassGuid, 4, 4);
OFFSET_IS (SP_DEVICE_INTERFACE_DATA, Flags, 20, 20);
OFFSET_IS (SP_DEVICE_INTERFACE_DATA, Reserved, 24, 24);
SIZE_IS (SP_DEVICE_INTERFACE_DETAIL_DATA_A, 8, 5);
OFFSET_IS (SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath, 4, 4);

// Driver selection (the co-installer).
SIZE_IS (SP_DRVINFO_DATA_V1_A, 784, 780);
SIZE_IS (SP_DRVINFO_DATA_V2_A, 800, 796);
OFFSET_IS (SP_DRVINFO_DATA_V2_A, Reserved, 8, 8);
OFFSET_IS (SP_DRVINFO_DATA_V2_A, Description, 16, 12);
OFFSET_IS (SP_DRVINFO_DATA_V2_A, MfgName, 272, 268);
OFFSET_IS (SP_DRVINFO_DATA_V2_A, ProviderName, 528, 524);
OFFSET_IS (SP_DRVINFO_DATA_V2_A, DriverDate, 784, 780);
OFFSET_IS (SP_DRVINFO_DATA_V2_A, DriverVersion, 792, 788);
SIZE_IS (SP_DRVINFO_DETAIL_DATA_A, 808, 797);
OFFSET_IS (SP_DRVINFO_DETAIL_DATA_A, InfDate, 4, 4);
OFFSET_IS (SP_DRVINFO_DETAIL_DATA_A, CompatIDsOffset, 12, 12);
OFFSET_IS (SP_DRVINFO_DETAIL_DATA_A, CompatIDsLength, 16, 16);
OFFSET_IS (SP_DRVINFO_DETAIL_DATA_A, Reserved, 24, 20);
OFFSET_IS (SP_DRVINFO_DETAIL_DATA_A, SectionName, 32, 24);
OFFSET_IS (SP_DRVINFO_DETAIL_DATA_A, InfFileName, 288, 280);
OFFSET_IS (SP_DRVINFO_DETAIL_DATA_A, DrvDescription, 548, 540);
OFFSET_IS (SP_DRVINFO_DETAIL_DATA_A, HardwareID, 804, 796);
SIZE_IS (SP_DRVINSTALL_PARAMS, 32, 20);
OFFSET_IS (SP_DRVINSTALL_PARAMS, Rank, 4, 4);
OFFSET_IS (SP_DRVINSTALL_PARAMS, Flags, 8, 8);
OFFSET_IS (SP_DRVINSTALL_PARAMS, PrivateData, 16, 12);
OFFSET_IS (SP_DRVINSTALL_PARAMS, Reserved, 24, 16);
SIZE_IS (COINSTALLER_CONTEXT_DATA, 16, 12);

// Constants whose values reach a peer or a stored file.
static_assert (ERROR_MORE_DATA == 234);
static_assert (ERROR_INSUFFICIENT_BUFFER == 122);
static_assert (ERROR_IO_PENDING == 997);
static_assert (ERROR_NO_MORE_ITEMS == 259);
static_assert (STILL_ACTIVE == 259);
static_assert (WAIT_TIMEOUT == 258);
static_assert (KEY_READ == 0x20019);
static_assert (KEY_WOW64_32KEY == 0x0200);
static_assert (REG_MULTI_SZ == 7);
static_assert (WM_DEVICECHANGE == 0x0219);
static_assert (DBT_DEVICEARRIVAL == 0x8000);
static_assert (DBT_DEVICEREMOVECOMPLETE == 0x8004);
static_assert (DBT_DEVTYP_DEVICEINTERFACE == 5);
static_assert (DIF_SELECTBESTCOMPATDRV == 0x17);
static_assert (DNF_BAD_DRIVER == 0x800);
static_assert (KSPROPERTY_PIN_NAME == 12);
static_assert (KSPROPERTY_PIN_GLOBALCINSTANCES == 8);
static_assert (KSSTATE_RUN == 3);
