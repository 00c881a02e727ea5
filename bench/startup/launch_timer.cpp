// SPDX-License-Identifier: GPL-2.0-or-later
// Times a windowed program from its start to its first window mapped, read
// from the X server's own MapNotify event rather than by polling, and
// optionally to its exit after that window is asked to close.
//
//   vkr_launch_timer [--close] PROGRAM [ARGUMENTS...]
//
// Prints "map MS peak KB" (the peak resident memory a moment after the map),
// or with --close "exit MS": start to exit, the window closed as soon as it
// is mapped, through WM_DELETE_WINDOW as a window manager closes it. Run it on a display with
// no window manager, so that the program's top-level window is a child of
// the root window.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long peakResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

Window waitForMap(Display* display) {
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
    }
}

void askToClose(Display* display, Window window) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &message);
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool close = argc > 1 && std::strcmp(argv[1], "--close") == 0;
    if (close) ++first;
    if (first >= argc) {
        std::fprintf(stderr, "usage: vkr_launch_timer [--close] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "vkr_launch_timer: no X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }
    const Window window = waitForMap(display);
    const double mapped = millisecondsSince(start);
    if (close) {
        askToClose(display, window);
        waitpid(pid, nullptr, 0);
        std::printf("exit %.1f\n", millisecondsSince(start));
        return 0;
    }
    usleep(300 * 1000);  // the first paint and the idle work before the peak is read
    std::printf("map %.1f peak %ld\n", mapped, peakResidentKilobytes(pid));
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return 0;
}
