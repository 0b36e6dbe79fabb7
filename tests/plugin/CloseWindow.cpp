// Asks an X window to close the way a window manager does when the user clicks its close box:
// a WM_DELETE_WINDOW client message. The on-screen check runs the editor on a bare virtual X
// server, where no window manager would send it.
//
//   plugin_close_window --intern   before the program starts: creates the atoms of the close
//                                  protocol, which a window manager would have created and which
//                                  the framework only looks up (run the server with -noreset so
//                                  that they outlive this client)
//   plugin_close_window <window>   asks that window to close
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s --intern | <window id>\n", argv[0]);
        return 2;
    }

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        std::fprintf (stderr, "cannot open the display\n");
        return 1;
    }

    const auto protocols = XInternAtom (display, "WM_PROTOCOLS", False);
    const auto deleteWindow = XInternAtom (display, "WM_DELETE_WINDOW", False);

    if (std::strcmp (argv[1], "--intern") == 0)
    {
        XCloseDisplay (display);
        return 0;
    }

    char* end = nullptr;
    const auto window = (Window) std::strtoul (argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || window == 0)
    {
        std::fprintf (stderr, "not a window id: %s\n", argv[1]);
        XCloseDisplay (display);
        return 2;
    }

    // A window that does not take part in the protocol would be killed by a window manager
    // instead; report that rather than pretend a clean close was asked for.
    Atom* offered = nullptr;
    int numOffered = 0;
    bool takesDelete = false;
    if (XGetWMProtocols (display, window, &offered, &numOffered) != 0)
    {
        for (int i = 0; i < numOffered; ++i)
            takesDelete = takesDelete || offered[i] == deleteWindow;
        XFree (offered);
    }

    if (!takesDelete)
    {
        std::fprintf (stderr, "window 0x%lx does not offer WM_DELETE_WINDOW\n", window);
        XCloseDisplay (display);
        return 1;
    }

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, window, False, NoEventMask, &event);
    XFlush (display);
    XCloseDisplay (display);
    return 0;
}
