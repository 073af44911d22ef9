// Starts a program and reports, in milliseconds since it was started, when windows of a given
// name are first mapped: the start-up benchmark's stopwatch. It listens for the X server's map
// notifications, so the times carry no polling delay.
//
//   x_wait_window <title> <min width> <timeout ms> <program> [args...]
// prints  "small_ms=<t>" for the first mapped window narrower than <min width> (if any)
//         "main_ms=<t>"  for the first mapped window at least <min width> wide
// then closes the main window (WM_DELETE_WINDOW) and waits for the program to exit.

#include "tests/e2e/x_delete_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/select.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string windowName(Display* display, Window window) {
    char* name = nullptr;
    std::string result;
    if (XFetchName(display, window, &name) && name != nullptr) {
        result = name;
        XFree(name);
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <title> <min width> <timeout ms> <program> [args...]\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const int minWidth = std::atoi(argv[2]);
    const auto timeout = std::chrono::milliseconds(std::atoi(argv[3]));

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto started = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[4], argv + 4);
        std::perror("execvp");
        _exit(127);
    }

    long smallMs = -1;
    long mainMs = -1;
    Window mainWindow = 0;
    const int fd = ConnectionNumber(display);
    while (mainMs < 0) {
        const auto elapsed = Clock::now() - started;
        if (elapsed > timeout) {
            break;
        }
        if (XPending(display) == 0) {
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd, &fds);
            timeval tv{0, 20000};
            select(fd + 1, &fds, nullptr, nullptr, &tv);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify) {
            continue;
        }
        const long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        const Window window = event.xmap.window;
        if (windowName(display, window) != title) {
            continue;
        }
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes)) {
            continue;
        }
        if (attributes.width >= minWidth) {
            mainMs = ms;
            mainWindow = window;
        } else if (smallMs < 0) {
            smallMs = ms;
        }
    }

    if (smallMs >= 0) {
        std::printf("small_ms=%ld\n", smallMs);
    }
    if (mainMs < 0) {
        std::fprintf(stderr, "no main window within the timeout\n");
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 1;
    }
    std::printf("main_ms=%ld\n", mainMs);
    std::fflush(stdout);
    // No window manager runs in the benchmark's X server: the mapped window is the client.
    SendDeleteWindow(display, mainWindow);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
