#pragma once

// Basic Windows types, handles, GUIDs, status codes and helper macros for builds that are not on
// Windows. Sizes follow the Windows ABI on LP64: DWORD, LONG and ULONG are 32 bits wide, and
// pointer-sized types follow the pointer. Include "platform/Win32.h", not this file.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(_WIN32)
    #error "The stand-in is for builds that are not on Windows; include platform/Win32.h."
#endif

// Keeps the functions exported even when the library is built with hidden visibility, so other
// modules can link to them or look them up by name.
#define TARVELL_PLATFORM_API __attribute__ ((visibility ("default")))

// One calling convention on x86-64 outside Windows: the convention keywords have no meaning.
#define WINAPI
#define APIENTRY
#define CALLBACK
#define STDMETHODCALLTYPE
#define WINAPIV
#define __stdcall
#define __cdecl

#ifndef TRUE
    #define TRUE 1
#endif
#ifndef FALSE
    #define FALSE 0
#endif
#define CONST const
#define VOID void

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// An int, not a bool. Nonzero means true, so test against zero; comparing with TRUE misses values
// such as 2.
typedef int BOOL;
typedef int INT;
typedef unsigned int UINT;
// Fixed at 32 bits because plain long is 64 bits wide on LP64 and would double these fields.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef unsigned char BOOLEAN;
// As wide as the compiler's wchar_t, commonly four bytes outside Windows against two on it. Size
// buffers with sizeof (WCHAR).
typedef wchar_t WCHAR;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef uint64_t DWORDLONG;
typedef uint64_t DWORD64;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;
typedef intptr_t SSIZE_T;
// Signed, because SUCCEEDED and FAILED test the sign.
typedef LONG HRESULT;
typedef LONG LSTATUS;
typedef WORD ATOM;
typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;

typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef char* PSTR;
typedef const char* LPCSTR;
typedef const char* PCSTR;
typedef wchar_t* LPWSTR;
typedef const wchar_t* LPCWSTR;
typedef BYTE* PBYTE;
typedef BYTE* LPBYTE;
typedef DWORD* PDWORD;
typedef DWORD* LPDWORD;
typedef LONG* PLONG;
typedef ULONG* PULONG;
typedef BOOL* LPBOOL;
typedef INT_PTR* PINT_PTR;

// Message parameters are as wide as a pointer, so an address can travel in them without
// truncation. This one is unsigned and LPARAM is signed, which matters when widening a smaller
// value.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

// An untyped pointer, so other pointers convert to it silently, unlike the types made by
// DECLARE_HANDLE.
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;

// Creates a separate structure for each name and makes the handle a pointer to it, so passing an
// HKEY where an HWND is expected fails to compile. The structure is never meant to be
// dereferenced.
#define DECLARE_HANDLE(name)                                                                       \
    struct name##__                                                                                \
    {                                                                                              \
        int unused;                                                                                \
    };                                                                                             \
    typedef struct name##__* name

DECLARE_HANDLE (HWND);
DECLARE_HANDLE (HINSTANCE);
DECLARE_HANDLE (HKEY);
DECLARE_HANDLE (HICON);
DECLARE_HANDLE (HBRUSH);
DECLARE_HANDLE (HMENU);
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef HKEY* PHKEY;

typedef INT_PTR (WINAPI* FARPROC)();

#define ANYSIZE_ARRAY 1
#define MAX_PATH 260

// LOWORD of 0x12345678 is 0x5678 and HIWORD is 0x1234. The results are unsigned, so a negative
// 16-bit coordinate needs a cast to SHORT.
#define LOWORD(l) ((WORD) (((DWORD_PTR) (l)) & 0xffff))
#define HIWORD(l) ((WORD) ((((DWORD_PTR) (l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE) (((DWORD_PTR) (w)) & 0xff))
#define HIBYTE(w) ((BYTE) ((((DWORD_PTR) (w)) >> 8) & 0xff))
// The first argument is the low byte: MAKEWORD (0x34, 0x12) is 0x1234.
#define MAKEWORD(a, b)                                                                             \
    ((WORD) (((BYTE) (((DWORD_PTR) (a)) & 0xff))                                                   \
             | ((WORD) ((BYTE) (((DWORD_PTR) (b)) & 0xff))) << 8))
// The low half comes first here too: MAKELONG (1, 2) is 0x00020001. The high half is widened to
// DWORD before the shift so that it does not run into the sign bit of an int.
#define MAKELONG(a, b)                                                                             \
    ((LONG) (((WORD) (((DWORD_PTR) (a)) & 0xffff))                                                 \
             | ((DWORD) ((WORD) (((DWORD_PTR) (b)) & 0xffff))) << 16))
// True for values below 0x10000, which stand for an atom or resource number in a string parameter.
// Test this before reading such a parameter as text.
#define IS_INTRESOURCE(r) ((((ULONG_PTR) (r)) >> 16) == 0)
#define MAKEINTATOM(i) ((LPSTR) ((ULONG_PTR) ((WORD) (i))))

#define ZeroMemory(destination, length) memset ((destination), 0, (length))
// Takes the length before the fill value, the reverse of memset, hence the swapped arguments.
#define FillMemory(destination, length, fill) memset ((destination), (fill), (length))
#define CopyMemory(destination, source, length) memcpy ((destination), (source), (length))
// Allows the ranges to overlap, which CopyMemory does not.
#define MoveMemory(destination, source, length) memmove ((destination), (source), (length))

typedef struct _FILETIME
{
    // The halves form one 64-bit count of 100 ns units. Combine them by shifting; the structure is
    // only 4-byte aligned, so it should not be read through a 64-bit pointer.
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

typedef struct tagPOINT
{
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct _SECURITY_ATTRIBUTES
{
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// ---------------------------------------------------------------------------------------------
// GUIDs

typedef struct _GUID
{
    // The members take 4 + 2 + 2 + 8 = 16 bytes with no padding, which is what lets IsEqualGUID
    // compare raw memory.
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID, *LPGUID;
typedef const GUID* LPCGUID;
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;

inline bool IsEqualGUID (REFGUID a, REFGUID b)
{
    return std::memcmp (&a, &b, sizeof (GUID)) == 0;
}
inline bool operator== (REFGUID a, REFGUID b)
{
    return IsEqualGUID (a, b);
}
inline bool operator!= (REFGUID a, REFGUID b)
{
    return !IsEqualGUID (a, b);
}

inline constexpr GUID GUID_NULL = { 0x00000000, 0x0000, 0x0000, { 0, 0, 0, 0, 0, 0, 0, 0 } };

// ---------------------------------------------------------------------------------------------
// Status codes

#define ERROR_SUCCESS 0
#define NO_ERROR 0
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_DATA 13
#define ERROR_OUTOFMEMORY 14
#define ERROR_BAD_COMMAND 22
#define ERROR_GEN_FAILURE 31
#define ERROR_NOT_SUPPORTED 50
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_INVALID_NAME 123
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_PROC_NOT_FOUND 127
#define ERROR_BUSY 170
#define ERROR_ALREADY_EXISTS 183
#define ERROR_BAD_EXE_FORMAT 193
#define ERROR_MORE_DATA 234
#define ERROR_NO_MORE_ITEMS 259
#define ERROR_OPERATION_ABORTED 995
#define ERROR_IO_INCOMPLETE 996
#define ERROR_IO_PENDING 997
#define ERROR_INVALID_FLAGS 1004
#define ERROR_BADKEY 1010
#define ERROR_MESSAGE_SYNC_ONLY 1159
#define ERROR_DEVICE_NOT_CONNECTED 1167
#define ERROR_NOT_FOUND 1168
#define ERROR_NO_MATCH 1169
#define ERROR_SET_NOT_FOUND 1170
#define ERROR_INVALID_WINDOW_HANDLE 1400
#define ERROR_CANNOT_FIND_WND_CLASS 1407
#define ERROR_CLASS_ALREADY_EXISTS 1410
#define ERROR_CLASS_DOES_NOT_EXIST 1411
#define ERROR_CLASS_HAS_WINDOWS 1412
#define ERROR_INVALID_INDEX 1413
#define ERROR_INVALID_THREAD_ID 1444
#define ERROR_ACCESS_DENIED_WINDOW ERROR_ACCESS_DENIED
#define ERROR_INVALID_USER_BUFFER 1784

#define S_OK ((HRESULT) 0)
#define S_FALSE ((HRESULT) 1)
// The cast turns the set top bit into a negative number, which is what FAILED looks for.
#define E_NOTIMPL ((HRESULT) 0x80004001)
#define E_POINTER ((HRESULT) 0x80004003)
#define E_FAIL ((HRESULT) 0x80004005)
#define E_UNEXPECTED ((HRESULT) 0x8000FFFF)
#define E_OUTOFMEMORY ((HRESULT) 0x8007000E)
#define E_INVALIDARG ((HRESULT) 0x80070057)
// Also true for S_FALSE, so code that must tell it from S_OK has to compare the value directly.
#define SUCCEEDED(hr) (((HRESULT) (hr)) >= 0)
#define FAILED(hr) (((HRESULT) (hr)) < 0)
#define FACILITY_WIN32 7
// Puts the low 16 bits under facility 7 with the failure bit: ERROR_ACCESS_DENIED, 5, becomes
// 0x80070005. Zero stays S_OK and negative values are returned as they are, so applying it twice
// does no harm. The argument is evaluated twice and should have no side effects.
#define HRESULT_FROM_WIN32(x)                                                                      \
    ((HRESULT) (x) <= 0 ? ((HRESULT) (x))                                                          \
                        : ((HRESULT) (((x) &0x0000FFFF) | (FACILITY_WIN32 << 16) | 0x80000000)))
