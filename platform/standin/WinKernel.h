/*
 * Gives code built outside Windows the kernel-side Win32 names it compiles against: access and
 * creation flags, wait results, the overlapped I/O record, registry constants and the matching
 * C-linkage functions. Asynchronous device I/O runs through several of them in turn. CreateFileA
 * opens with FILE_FLAG_OVERLAPPED, DeviceIoControl starts a request whose code CTL_CODE packed,
 * and GetOverlappedResult collects the outcome from the same OVERLAPPED. Handle functions signal
 * failure in their result and leave the reason to GetLastError, whereas the registry functions
 * return the status itself.
 */
#pragma once

// Kernel objects, files and device I/O, dynamic loading, the registry, profile strings and the
// debugger output of the stand-in. Include "platform/Win32.h", not this file.

#include "platform/standin/WinTypes.h"

// ---------------------------------------------------------------------------------------------
// Handles, events, threads and waits

#define INVALID_HANDLE_VALUE ((HANDLE) (LONG_PTR) -1)

// Has the same bits as WAIT_FAILED, but this one is a timeout passed in and the other a result
// handed back.
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000u
// A multiple wait adds the handle's index to its base result. With 64 handles at most, signalled
// results run from 0x00 to 0x3F and abandoned ones from 0x80 to 0xBF, so neither range reaches
// WAIT_TIMEOUT at 0x102.
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 WAIT_ABANDONED
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64
// This is 259 in decimal, so a thread that returns 259 looks as if it were still running. Wait on
// the thread handle to tell the two apart.
#define STILL_ACTIVE 0x00000103u
#define STATUS_PENDING 0x00000103u
#define CREATE_SUSPENDED 0x00000004u

// The returned DWORD becomes the exit code that GetExitCodeThread reads, and the argument is the
// lpParameter given to CreateThread. Whatever it points to must outlive the thread's use of it.
typedef DWORD (WINAPI* PTHREAD_START_ROUTINE) (LPVOID lpThreadParameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

// ---------------------------------------------------------------------------------------------
// Files and device I/O

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
// Dispositions are alternatives, not bits: CREATE_NEW | CREATE_ALWAYS would be 3, which is
// OPEN_EXISTING.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
// Shares its value with GENERIC_WRITE. It belongs in dwFlagsAndAttributes, and the compiler won't
// notice if the two arguments are swapped.
#define FILE_FLAG_OVERLAPPED 0x40000000u

// Must stay at the same address, untouched, until its request has finished, because completion
// writes into it. Requests in flight at the same time need one each.
typedef struct _OVERLAPPED
{
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    // The two views overlay the same eight bytes. A file position is split into halves, so
    // 0x100000002 is Offset 2 with OffsetHigh 1.
    union
    {
        struct
        {
            DWORD Offset;
            DWORD OffsetHigh;
        };
        PVOID Pointer;
    };
    // Signalled on completion. A manual-reset event suits this, since an auto-reset one could be
    // consumed by one wait and leave a later wait on the same request blocked.
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

// Packs the device type from bit 16, access into bits 14 and 15, the function into bits 2 to 13
// and the method into bits 0 and 1. The fields are not masked, so a function above 0xFFF would
// spill into the access bits.
#define CTL_CODE(deviceType, function, method, access)                                             \
    (((DWORD) (deviceType) << 16) | ((DWORD) (access) << 14) | ((DWORD) (function) << 2)           \
     | (DWORD) (method))
#define METHOD_BUFFERED 0
#define METHOD_IN_DIRECT 1
#define METHOD_OUT_DIRECT 2
#define METHOD_NEITHER 3
#define FILE_ANY_ACCESS 0
#define FILE_READ_ACCESS 0x0001
#define FILE_WRITE_ACCESS 0x0002

// ---------------------------------------------------------------------------------------------
// The registry

#define HKEY_CLASSES_ROOT ((HKEY) (ULONG_PTR) ((LONG) 0x80000000))
// The inner cast to LONG makes the value negative, so widening sign-extends it to
// 0xFFFFFFFF80000001 on a 64-bit build. Dropping that cast would give a different key value.
#define HKEY_CURRENT_USER ((HKEY) (ULONG_PTR) ((LONG) 0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY) (ULONG_PTR) ((LONG) 0x80000002))
#define HKEY_USERS ((HKEY) (ULONG_PTR) ((LONG) 0x80000003))

// As a plain macro this replaces the word DELETE in all code after the include, so an enumerator
// of that name won't compile as written.
#define DELETE 0x00010000u
#define READ_CONTROL 0x00020000u
#define SYNCHRONIZE 0x00100000u
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_REQUIRED 0x000F0000u

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
// Selects a registry view and is not part of KEY_READ, KEY_WRITE or KEY_ALL_ACCESS, so it has to
// be added to them explicitly.
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
// READ_CONTROL with query, enumerate and notify: 0x20000 + 0x1 + 0x8 + 0x10.
#define KEY_READ 0x00020019u
// READ_CONTROL with set-value and create-subkey: 0x20000 + 0x2 + 0x4.
#define KEY_WRITE 0x00020006u
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0x000F003Fu

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_LITTLE_ENDIAN 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#define REG_OPTION_NON_VOLATILE 0x00000000u
#define REG_OPTION_VOLATILE 0x00000001u
#define REG_CREATED_NEW_KEY 0x00000001u
#define REG_OPENED_EXISTING_KEY 0x00000002u

extern "C"
{
    // Kernel objects ---------------------------------------------------------------------------
    TARVELL_PLATFORM_API DWORD WINAPI GetLastError();
    TARVELL_PLATFORM_API void WINAPI SetLastError (DWORD dwErrCode);
    TARVELL_PLATFORM_API BOOL WINAPI CloseHandle (HANDLE hObject);

    // Failure is a null handle, unlike CreateFileA, which returns INVALID_HANDLE_VALUE. A
    // manual-reset event stays signalled until ResetEvent; an auto-reset one releases a single
    // waiter and clears itself.
    TARVELL_PLATFORM_API HANDLE WINAPI CreateEventA (LPSECURITY_ATTRIBUTES lpEventAttributes,
                                                     BOOL bManualReset, BOOL bInitialState,
                                                     LPCSTR lpName);
    TARVELL_PLATFORM_API BOOL WINAPI SetEvent (HANDLE hEvent);
    TARVELL_PLATFORM_API BOOL WINAPI ResetEvent (HANDLE hEvent);
    TARVELL_PLATFORM_API DWORD WINAPI WaitForSingleObject (HANDLE hHandle, DWORD dwMilliseconds);
    TARVELL_PLATFORM_API DWORD WINAPI WaitForMultipleObjects (DWORD nCount, const HANDLE* lpHandles,
                                                              BOOL bWaitAll, DWORD dwMilliseconds);

    TARVELL_PLATFORM_API HANDLE WINAPI CreateThread (LPSECURITY_ATTRIBUTES lpThreadAttributes,
                                                     SIZE_T dwStackSize,
                                                     LPTHREAD_START_ROUTINE lpStartAddress,
                                                     LPVOID lpParameter, DWORD dwCreationFlags,
                                                     LPDWORD lpThreadId);
    TARVELL_PLATFORM_API BOOL WINAPI GetExitCodeThread (HANDLE hThread, LPDWORD lpExitCode);
    TARVELL_PLATFORM_API DWORD WINAPI GetCurrentThreadId();
    TARVELL_PLATFORM_API void WINAPI Sleep (DWORD dwMilliseconds);

    // Files and device I/O ---------------------------------------------------------------------
    TARVELL_PLATFORM_API HANDLE WINAPI CreateFileA (LPCSTR lpFileName, DWORD dwDesiredAccess,
                                                    DWORD dwShareMode,
                                                    LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                                                    DWORD dwCreationDisposition,
                                                    DWORD dwFlagsAndAttributes,
                                                    HANDLE hTemplateFile);
    // For an overlapped request, FALSE with ERROR_IO_PENDING means it was started, not that it
    // failed. The buffers must then remain valid until completion.
    TARVELL_PLATFORM_API BOOL WINAPI DeviceIoControl (HANDLE hDevice, DWORD dwIoControlCode,
                                                      LPVOID lpInBuffer, DWORD nInBufferSize,
                                                      LPVOID lpOutBuffer, DWORD nOutBufferSize,
                                                      LPDWORD lpBytesReturned,
                                                      LPOVERLAPPED lpOverlapped);
    // With bWait FALSE an unfinished request gives FALSE and ERROR_IO_INCOMPLETE, which a poller
    // treats as "ask again".
    TARVELL_PLATFORM_API BOOL WINAPI GetOverlappedResult (HANDLE hFile, LPOVERLAPPED lpOverlapped,
                                                          LPDWORD lpNumberOfBytesTransferred,
                                                          BOOL bWait);
    TARVELL_PLATFORM_API BOOL WINAPI CancelIo (HANDLE hFile);
    // Reaches requests started by other threads, which CancelIo does not; a null lpOverlapped
    // covers all those on the handle. Cancelling is only a request, so wait for completion, often
    // with ERROR_OPERATION_ABORTED, before releasing the OVERLAPPED.
    TARVELL_PLATFORM_API BOOL WINAPI CancelIoEx (HANDLE hFile, LPOVERLAPPED lpOverlapped);

    // Dynamic loading --------------------------------------------------------------------------
    TARVELL_PLATFORM_API HMODULE WINAPI LoadLibraryA (LPCSTR lpLibFileName);
    // The result has to be cast to the function's exact type before the call, as nothing checks
    // the signature.
    TARVELL_PLATFORM_API FARPROC WINAPI GetProcAddress (HMODULE hModule, LPCSTR lpProcName);
    TARVELL_PLATFORM_API HMODULE WINAPI GetModuleHandleA (LPCSTR lpModuleName);
    TARVELL_PLATFORM_API DWORD WINAPI GetModuleFileNameA (HMODULE hModule, LPSTR lpFilename,
                                                          DWORD nSize);

    // Debugger output --------------------------------------------------------------------------
    TARVELL_PLATFORM_API void WINAPI OutputDebugStringA (LPCSTR lpOutputString);
    TARVELL_PLATFORM_API void WINAPI OutputDebugStringW (LPCWSTR lpOutputString);

    // Profile strings --------------------------------------------------------------------------
    TARVELL_PLATFORM_API DWORD WINAPI GetPrivateProfileStringA (LPCSTR lpAppName, LPCSTR lpKeyName,
                                                                LPCSTR lpDefault,
                                                                LPSTR lpReturnedString, DWORD nSize,
                                                                LPCSTR lpFileName);

    // The registry -----------------------------------------------------------------------------
    TARVELL_PLATFORM_API LSTATUS WINAPI RegOpenKeyExA (HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions,
                                                       REGSAM samDesired, PHKEY phkResult);
    TARVELL_PLATFORM_API LSTATUS WINAPI RegCreateKeyExA (HKEY hKey, LPCSTR lpSubKey, DWORD Reserved,
                                                         LPSTR lpClass, DWORD dwOptions,
                                                         REGSAM samDesired,
                                                         LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                                                         PHKEY phkResult, LPDWORD lpdwDisposition);
    // On entry lpcbData holds the buffer size and on return the data size, so it must be reset
    // before each call. Stored strings may lack a terminator.
    TARVELL_PLATFORM_API LSTATUS WINAPI RegQueryValueExA (HKEY hKey, LPCSTR lpValueName,
                                                          LPDWORD lpReserved, LPDWORD lpType,
                                                          LPBYTE lpData, LPDWORD lpcbData);
    // For string types cbData includes the terminator: "abc" is stored with 4.
    TARVELL_PLATFORM_API LSTATUS WINAPI RegSetValueExA (HKEY hKey, LPCSTR lpValueName,
                                                        DWORD Reserved, DWORD dwType,
                                                        const BYTE* lpData, DWORD cbData);
    TARVELL_PLATFORM_API LSTATUS WINAPI RegDeleteValueA (HKEY hKey, LPCSTR lpValueName);
    TARVELL_PLATFORM_API LSTATUS WINAPI RegCloseKey (HKEY hKey);
}
