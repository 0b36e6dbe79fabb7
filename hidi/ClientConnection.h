#pragma once

#include "hidi/QuorlanHiddenMIDI.h"
#include "platform/Win32.h"

#include <cstdint>

/** The host's connection: enumerates the synthesizers present now, and tells the host of every
    arrival and removal of an audio device interface through a message-only window of the class
    "QuorlanHIDINotify", on the thread that created it. That thread must run a message loop and
    must also be the one that destroys the connection. */
class ClientConnection final : public QuorlanHiddenMIDI::Connection
{
public:
    static constexpr const char* windowClassName = "QuorlanHIDINotify";

    ClientConnection (QuorlanHiddenMIDI::DeviceChangeCallback callback, void* context);

    /** Registers the window class (an existing one is used as it is), creates the window and
        registers it for audio device-interface notifications. Without a window or a
        registration the connection works but never calls its callback. */
    void startNotifications();

    ~ClientConnection() override;

    ClientConnection (const ClientConnection&) = delete;
    ClientConnection& operator= (const ClientConnection&) = delete;

    std::int32_t getNumDevices() override;
    QuorlanHiddenMIDI::Device* getDevice (std::int32_t index) override;

    HWND getWindow() const { return window; }
    HDEVNOTIFY getNotification() const { return notification; }

    static LRESULT CALLBACK notifyWindowProc (HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam);

private:
    const QuorlanHiddenMIDI::DeviceChangeCallback callback;
    void* const context;
    HWND window = nullptr;
    HDEVNOTIFY notification = nullptr;
};
