#pragma once
// Asks an X window to close the way a window manager's close button does: a WM_DELETE_WINDOW
// client message. The real executables run in a bare X server without a window manager in the
// end-to-end tests and the start-up benchmark, so nothing else would deliver that request.

#include <X11/Xlib.h>

inline bool SendDeleteWindow(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return sent != 0;
}
