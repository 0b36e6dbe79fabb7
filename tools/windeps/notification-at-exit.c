/* 32-bit wine 8 now and then kills a process with SIGSEGV after main has
   returned, once the process has registered a window for device notifications; the port
   library's 32-bit test program meets this as it exits. This program makes only that
   registration, with no library of this project, and dies the same way. Build and run it many
   times at once, for example:

     i686-w64-mingw32-gcc-posix -O2 -static notification-at-exit.c -o repro.exe -luser32
     seq 2000 | xargs -P 30 -I{} sh -c 'wine repro.exe >/dev/null; echo $?' | sort | uniq -c

   Measured here (wine 8.0, 30 at once, one wine server kept running): 23 of 5,000 runs died with
   SIGSEGV, every one after printing its last line; without the registration none of 2,000 did,
   nor any of 2,000 runs of the 64-bit build. */

#include <windows.h>

#include <dbt.h>
#include <stdio.h>

int main (void)
{
    setvbuf (stdout, NULL, _IONBF, 0);

    HWND window =
        CreateWindowExA (0, "STATIC", NULL, 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    DEV_BROADCAST_DEVICEINTERFACE_A filter = { sizeof (filter), DBT_DEVTYP_DEVICEINTERFACE };
    HDEVNOTIFY notification =
        RegisterDeviceNotificationA (window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    UnregisterDeviceNotification (notification);
    DestroyWindow (window);

    puts (notification != NULL ? "returning from main, registered" : "returning from main");
    return 0;
}
