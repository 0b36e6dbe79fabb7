/*
 * Lets a caller list device interfaces and weigh the drivers offered for a device.
 * SetupDiGetClassDevsA makes a set, SetupDiEnumDeviceInterfaces steps through it, and
 * SetupDiGetDeviceInterfaceDetailA yields the path to open with CreateFileA. Driver selection
 * works on the same kind of set: candidates are enumerated, inspected, and marked through their
 * install parameters. Records passed in carry a cbSize that the caller fills in first, and the set
 * has to be destroyed at the end.
 */
#pragma once

// SetupAPI device-interface enumeration and driver selection of the stand-in. Include
// "platform/Win32.h", not this file.

#include "platform/standin/WinUser.h"

typedef PVOID HDEVINFO;
typedef UINT DI_FUNCTION;

#define DIGCF_DEFAULT 0x00000001
#define DIGCF_PRESENT 0x00000002
#define DIGCF_ALLCLASSES 0x00000004
#define DIGCF_PROFILE 0x00000008
// Makes the GUID given to SetupDiGetClassDevsA an interface class instead of a setup class.
// Combined with DIGCF_PRESENT it is 0x12 and leaves out devices that are not attached.
#define DIGCF_DEVICEINTERFACE 0x00000010

#define SPINT_ACTIVE 0x00000001
#define SPINT_DEFAULT 0x00000002
#define SPINT_REMOVED 0x00000004

// Property codes are ordinals to be passed one at a time, not bits to combine.
#define SPDRP_DEVICEDESC 0x00000000
#define SPDRP_HARDWAREID 0x00000001
#define SPDRP_SERVICE 0x00000004
#define SPDRP_MFG 0x0000000B
#define SPDRP_FRIENDLYNAME 0x0000000C

#define SPDIT_NODRIVER 0x00000000
#define SPDIT_CLASSDRIVER 0x00000001
#define SPDIT_COMPATDRIVER 0x00000002

#define DIF_SELECTDEVICE 0x00000001
#define DIF_INSTALLDEVICE 0x00000002
#define DIF_SELECTBESTCOMPATDRV 0x00000017

// Set in the Flags of SP_DRVINSTALL_PARAMS to keep a candidate from being chosen.
#define DNF_BAD_DRIVER 0x00000800

// These codes have the top bit set, so HRESULT_FROM_WIN32 sees a negative value and passes them
// through unchanged.
#define ERROR_INVALID_REG_PROPERTY 0xE0000209u
#define ERROR_NO_SUCH_DEVINST 0xE000020Bu
#define ERROR_NO_SUCH_DEVICE_INTERFACE 0xE0000217u

typedef struct _SP_DEVINFO_DATA
{
    // Must be sizeof the structure, 32 bytes on a 64-bit build, before the call; a wrong size is
    // rejected.
    DWORD cbSize;
    GUID ClassGuid;
    DWORD DevInst;
    ULONG_PTR Reserved;
} SP_DEVINFO_DATA, *PSP_DEVINFO_DATA;

typedef struct _SP_DEVICE_INTERFACE_DATA
{
    DWORD cbSize;
    GUID InterfaceClassGuid;
    DWORD Flags;
    ULONG_PTR Reserved;
} SP_DEVICE_INTERFACE_DATA, *PSP_DEVICE_INTERFACE_DATA;

typedef struct _SP_DEVICE_INTERFACE_DETAIL_DATA_A
{
    // Holds the size of the fixed structure, 8 with padding, and not that of the larger buffer
    // allocated. The path itself begins at offset 4, so ten characters and a terminator need 15
    // bytes.
    DWORD cbSize;
    CHAR DevicePath[ANYSIZE_ARRAY];
} SP_DEVICE_INTERFACE_DETAIL_DATA_A, *PSP_DEVICE_INTERFACE_DETAIL_DATA_A;

#define LINE_LEN 256

typedef struct _SP_DRVINFO_DATA_V1_A
{
    DWORD cbSize;
    DWORD DriverType;
    ULONG_PTR Reserved;
    CHAR Description[LINE_LEN];
    CHAR MfgName[LINE_LEN];
    CHAR ProviderName[LINE_LEN];
} SP_DRVINFO_DATA_V1_A, *PSP_DRVINFO_DATA_V1_A;

// Extends the V1 layout at its end, so cbSize tells the two apart: 784 bytes for V1 and 800 for
// this one on a 64-bit build.
typedef struct _SP_DRVINFO_DATA_V2_A
{
    DWORD cbSize;
    DWORD DriverType;
    ULONG_PTR Reserved;
    CHAR Description[LINE_LEN];
    CHAR MfgName[LINE_LEN];
    CHAR ProviderName[LINE_LEN];
    FILETIME DriverDate;
    DWORDLONG DriverVersion;
} SP_DRVINFO_DATA_V2_A, *PSP_DRVINFO_DATA_V2_A;

typedef SP_DRVINFO_DATA_V2_A SP_DRVINFO_DATA_A;
typedef PSP_DRVINFO_DATA_V2_A PSP_DRVINFO_DATA_A;

typedef struct _SP_DRVINFO_DETAIL_DATA_A
{
    DWORD cbSize;
    FILETIME InfDate;
    // Counted in characters from the start of HardwareID, not from the start of the structure.
    DWORD CompatIDsOffset;
    DWORD CompatIDsLength;
    ULONG_PTR Reserved;
    CHAR SectionName[LINE_LEN];
    CHAR InfFileName[MAX_PATH];
    CHAR DrvDescription[LINE_LEN];
    // First character of a variable-length area holding the hardware ID and then the compatible
    // IDs, so the buffer must be larger than the structure to receive them.
    CHAR HardwareID[ANYSIZE_ARRAY];
} SP_DRVINFO_DETAIL_DATA_A, *PSP_DRVINFO_DETAIL_DATA_A;

typedef struct _SP_DRVINSTALL_PARAMS
{
    DWORD cbSize;
    // A lower rank is a better match.
    DWORD Rank;
    DWORD Flags;
    DWORD_PTR PrivateData;
    DWORD Reserved;
} SP_DRVINSTALL_PARAMS, *PSP_DRVINSTALL_PARAMS;

typedef struct _COINSTALLER_CONTEXT_DATA
{
    // FALSE on the first call for a request and TRUE when the co-installer is called again
    // afterwards. PrivateData carries its state from one call to the other.
    BOOL PostProcessing;
    DWORD InstallResult;
    PVOID PrivateData;
} COINSTALLER_CONTEXT_DATA, *PCOINSTALLER_CONTEXT_DATA;

extern "C"
{
    // Failure is INVALID_HANDLE_VALUE, so a null check would miss it.
    TARVELL_PLATFORM_API HDEVINFO WINAPI SetupDiGetClassDevsA (const GUID* ClassGuid,
                                                               PCSTR Enumerator, HWND hwndParent,
                                                               DWORD Flags);
    TARVELL_PLATFORM_API HDEVINFO WINAPI SetupDiCreateDeviceInfoList (const GUID* ClassGuid,
                                                                      HWND hwndParent);
    TARVELL_PLATFORM_API BOOL WINAPI SetupDiDestroyDeviceInfoList (HDEVINFO DeviceInfoSet);
    // Call with MemberIndex 0, 1, 2 and so on until it returns FALSE with ERROR_NO_MORE_ITEMS;
    // another error means the listing was cut short.
    TARVELL_PLATFORM_API BOOL WINAPI SetupDiEnumDeviceInterfaces (
        HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, const GUID* InterfaceClassGuid,
        DWORD MemberIndex, PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData);
    // Usually called twice. The first call passes no buffer, fails with ERROR_INSUFFICIENT_BUFFER
    // and reports RequiredSize; the second passes a buffer of that size.
    TARVELL_PLATFORM_API BOOL WINAPI SetupDiGetDeviceInterfaceDetailA (
        HDEVINFO DeviceInfoSet, PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData,
        PSP_DEVICE_INTERFACE_DETAIL_DATA_A DeviceInterfaceDetailData,
        DWORD DeviceInterfaceDetailDataSize, PDWORD RequiredSize, PSP_DEVINFO_DATA DeviceInfoData);
    // Adds the interface with a known path to an existing set, which suits a path received in a
    // device-change message.
    TARVELL_PLATFORM_API BOOL WINAPI
    SetupDiOpenDeviceInterfaceA (HDEVINFO DeviceInfoSet, PCSTR DevicePath, DWORD OpenFlags,
                                 PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData);
    // Returns INVALID_HANDLE_VALUE on failure. The key is closed with RegCloseKey.
    TARVELL_PLATFORM_API HKEY WINAPI SetupDiOpenDeviceInterfaceRegKey (
        HDEVINFO DeviceInfoSet, PSP_DEVICE_INTERFACE_DATA DeviceInterfaceData, DWORD Reserved,
        REGSAM samDesired);
    TARVELL_PLATFORM_API BOOL WINAPI SetupDiGetDeviceRegistryPropertyA (
        HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD Property,
        PDWORD PropertyRegDataType, PBYTE PropertyBuffer, DWORD PropertyBufferSize,
        PDWORD RequiredSize);

    TARVELL_PLATFORM_API BOOL WINAPI SetupDiEnumDriverInfoA (HDEVINFO DeviceInfoSet,
                                                             PSP_DEVINFO_DATA DeviceInfoData,
                                                             DWORD DriverType, DWORD MemberIndex,
                                                             PSP_DRVINFO_DATA_A DriverInfoData);
    TARVELL_PLATFORM_API BOOL WINAPI SetupDiGetDriverInfoDetailA (
        HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, PSP_DRVINFO_DATA_A DriverInfoData,
        PSP_DRVINFO_DETAIL_DATA_A DriverInfoDetailData, DWORD DriverInfoDetailDataSize,
        PDWORD RequiredSize);
    TARVELL_PLATFORM_API BOOL WINAPI SetupDiGetDriverInstallParamsA (
        HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, PSP_DRVINFO_DATA_A DriverInfoData,
        PSP_DRVINSTALL_PARAMS DriverInstallParams);
    // Replaces the stored parameters, so read them first with SetupDiGetDriverInstallParamsA and
    // change just the needed flag.
    TARVELL_PLATFORM_API BOOL WINAPI SetupDiSetDriverInstallParamsA (
        HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, PSP_DRVINFO_DATA_A DriverInfoData,
        PSP_DRVINSTALL_PARAMS DriverInstallParams);
}
