/*
 * Declares the windowing calls that carry device arrival and removal to a program. A class is
 * registered with a window procedure, a window is created from it, and that window is handed to
 * RegisterDeviceNotificationA with a filter naming an interface class. Notices then reach the
 * procedure as WM_DEVICECHANGE while the window's thread takes its messages, so that thread must
 * keep a message loop running. Teardown goes in reverse: unregister the notification, destroy the
 * window, then unregister the class.
 */
#pragma once

// Windows, window messages, device-change notifications and the shell of the stand-in. Include
// "platform/Win32.h", not this file.

#include "platform/standin/WinTypes.h"

// For a sent message the return value goes back to the sender. Messages it does not handle should
// be passed to DefWindowProcA.
typedef LRESULT (CALLBACK* WNDPROC) (HWND, UINT, WPARAM, LPARAM);

typedef struct tagWNDCLASSEXA
{
    // Must be sizeof (WNDCLASSEXA) before registration.
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXA, *PWNDCLASSEXA, *LPWNDCLASSEXA;

typedef struct tagCREATESTRUCTA
{
    // The lpParam given to CreateWindowExA. WM_NCCREATE and WM_CREATE pass this structure in
    // lParam, so the procedure can fetch its object here and store it under GWLP_USERDATA.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height precedes width and y precedes x, the reverse of the CreateWindowExA arguments, so
    // positional initialisation is easy to get wrong.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

typedef struct tagMSG
{
    // Null for messages posted to a thread instead of a window; DispatchMessageA has no procedure
    // to call for those, so the loop must handle them itself.
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

#define CS_GLOBALCLASS 0x4000

// Given as the parent, it makes a message-only window, which gets no broadcasts and is not found
// by FindWindowA. FindWindowExA finds it when this is the parent argument.
#define HWND_MESSAGE ((HWND) (LONG_PTR) -3)
#define HWND_BROADCAST ((HWND) 0xffff)
#define CW_USEDEFAULT ((int) 0x80000000)

// Negative indexes name built-in slots, while indexes from 0 address the extra bytes reserved by
// cbWndExtra.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// Adds up to 0x00CF0000. WS_OVERLAPPED contributes zero, so its presence cannot be tested with a
// mask.
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
// Comes before WM_CREATE, just as WM_NCDESTROY comes after WM_DESTROY; a pointer kept with the
// window should remain usable until then.
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_DEVICECHANGE 0x0219
#define WM_USER 0x0400
#define WM_APP 0x8000

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOW 5

// Device-change notifications ----------------------------------------------------------------

#define DBT_DEVNODES_CHANGED 0x0007
// Arrival and removal pass a DEV_BROADCAST_HDR pointer in lParam, whereas DBT_DEVNODES_CHANGED
// passes none. Check wParam before reading lParam.
#define DBT_DEVICEARRIVAL 0x8000
#define DBT_DEVICEQUERYREMOVE 0x8001
#define DBT_DEVICEQUERYREMOVEFAILED 0x8002
#define DBT_DEVICEREMOVEPENDING 0x8003
#define DBT_DEVICEREMOVECOMPLETE 0x8004
#define DBT_DEVICETYPESPECIFIC 0x8005
#define DBT_DEVTYP_OEM 0x00000000
#define DBT_DEVTYP_VOLUME 0x00000002
#define DBT_DEVTYP_PORT 0x00000003
#define DBT_DEVTYP_DEVICEINTERFACE 0x00000005
#define DBT_DEVTYP_HANDLE 0x00000006

#define DEVICE_NOTIFY_WINDOW_HANDLE 0x00000000
#define DEVICE_NOTIFY_SERVICE_HANDLE 0x00000001
// Added to the recipient flag, it makes dbcc_classguid irrelevant and reports interfaces of every
// class.
#define DEVICE_NOTIFY_ALL_INTERFACE_CLASSES 0x00000004

typedef PVOID HDEVNOTIFY;
typedef HDEVNOTIFY* PHDEVNOTIFY;

typedef struct _DEV_BROADCAST_HDR
{
    DWORD dbch_size;
    // Read this before casting to a larger structure: DBT_DEVTYP_DEVICEINTERFACE means
    // DEV_BROADCAST_DEVICEINTERFACE_A.
    DWORD dbch_devicetype;
    DWORD dbch_reserved;
} DEV_BROADCAST_HDR, *PDEV_BROADCAST_HDR;

typedef struct _DEV_BROADCAST_DEVICEINTERFACE_A
{
    DWORD dbcc_size;
    DWORD dbcc_devicetype;
    DWORD dbcc_reserved;
    GUID dbcc_classguid;
    // First character of a terminated path that runs past the structure. It starts at offset 28,
    // so a 20-character path needs 28 + 21 = 49 bytes, and copying by sizeof would cut it off.
    char dbcc_name[1];
} DEV_BROADCAST_DEVICEINTERFACE_A, *PDEV_BROADCAST_DEVICEINTERFACE_A;

// Shell --------------------------------------------------------------------------------------

#define SE_ERR_FNF 2
// ShellExecuteA returns these disguised as an HINSTANCE. Convert the result to an integer; values
// above 32 mean success.
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

extern "C"
{
    TARVELL_PLATFORM_API ATOM WINAPI RegisterClassExA (const WNDCLASSEXA* lpwcx);
    // Fails with ERROR_CLASS_HAS_WINDOWS while a window of the class exists.
    TARVELL_PLATFORM_API BOOL WINAPI UnregisterClassA (LPCSTR lpClassName, HINSTANCE hInstance);
    // WM_NCCREATE and WM_CREATE run inside this call, so the procedure sees the window before the
    // caller has its handle.
    TARVELL_PLATFORM_API HWND WINAPI CreateWindowExA (DWORD dwExStyle, LPCSTR lpClassName,
                                                      LPCSTR lpWindowName, DWORD dwStyle, int X,
                                                      int Y, int nWidth, int nHeight,
                                                      HWND hWndParent, HMENU hMenu,
                                                      HINSTANCE hInstance, LPVOID lpParam);
    // Must be called on the thread that created the window.
    TARVELL_PLATFORM_API BOOL WINAPI DestroyWindow (HWND hWnd);
    TARVELL_PLATFORM_API BOOL WINAPI IsWindow (HWND hWnd);
    // Returns the previous value, which may itself be 0. To recognise failure, call SetLastError
    // (0) first and check GetLastError after a 0 result.
    TARVELL_PLATFORM_API LONG_PTR WINAPI SetWindowLongPtrA (HWND hWnd, int nIndex,
                                                            LONG_PTR dwNewLong);
    TARVELL_PLATFORM_API LONG_PTR WINAPI GetWindowLongPtrA (HWND hWnd, int nIndex);
    TARVELL_PLATFORM_API LRESULT WINAPI DefWindowProcA (HWND hWnd, UINT Msg, WPARAM wParam,
                                                        LPARAM lParam);
    TARVELL_PLATFORM_API HWND WINAPI FindWindowA (LPCSTR lpClassName, LPCSTR lpWindowName);
    TARVELL_PLATFORM_API HWND WINAPI FindWindowExA (HWND hWndParent, HWND hWndChildAfter,
                                                    LPCSTR lpszClass, LPCSTR lpszWindow);

    // Returns before the message is handled, so a pointer in the parameters must not refer to the
    // caller's stack.
    TARVELL_PLATFORM_API BOOL WINAPI PostMessageA (HWND hWnd, UINT Msg, WPARAM wParam,
                                                   LPARAM lParam);
    TARVELL_PLATFORM_API BOOL WINAPI PostThreadMessageA (DWORD idThread, UINT Msg, WPARAM wParam,
                                                         LPARAM lParam);
    TARVELL_PLATFORM_API void WINAPI PostQuitMessage (int nExitCode);
    // Waits for the procedure's result. If the window belongs to another thread, that thread has
    // to be taking messages, and two threads sending to each other can need care to avoid a
    // deadlock.
    TARVELL_PLATFORM_API LRESULT WINAPI SendMessageA (HWND hWnd, UINT Msg, WPARAM wParam,
                                                      LPARAM lParam);
    // Returns 0 for WM_QUIT and -1 for an error, so a loop should continue on values above 0
    // rather than on nonzero.
    TARVELL_PLATFORM_API BOOL WINAPI GetMessageA (LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin,
                                                  UINT wMsgFilterMax);
    // Does not wait: FALSE means no matching message. PM_NOREMOVE leaves the message queued, so
    // the next call sees it again.
    TARVELL_PLATFORM_API BOOL WINAPI PeekMessageA (LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin,
                                                   UINT wMsgFilterMax, UINT wRemoveMsg);
    TARVELL_PLATFORM_API BOOL WINAPI TranslateMessage (const MSG* lpMsg);
    TARVELL_PLATFORM_API LRESULT WINAPI DispatchMessageA (const MSG* lpMsg);

    // The filter is a DEV_BROADCAST_DEVICEINTERFACE_A with its size, type and class set. Keep the
    // returned handle, as UnregisterDeviceNotification needs it.
    TARVELL_PLATFORM_API HDEVNOTIFY WINAPI RegisterDeviceNotificationA (HANDLE hRecipient,
                                                                        LPVOID NotificationFilter,
                                                                        DWORD Flags);
    TARVELL_PLATFORM_API BOOL WINAPI UnregisterDeviceNotification (HDEVNOTIFY Handle);

    TARVELL_PLATFORM_API HINSTANCE WINAPI ShellExecuteA (HWND hwnd, LPCSTR lpOperation,
                                                         LPCSTR lpFile, LPCSTR lpParameters,
                                                         LPCSTR lpDirectory, INT nShowCmd);
}
