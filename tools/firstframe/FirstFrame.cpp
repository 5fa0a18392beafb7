// Times a program's first drawing on an X screen that starts black (Xvfb -br): starts the command,
// reads every 16th row of the root window until a pixel is not black, prints the milliseconds from
// the start to then, and ends the program (SIGTERM). Built and run by scripts/measure-start.
// Usage: firstframe TIMEOUT_MS COMMAND [ARG...]   (DISPLAY names the screen)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool AnyDrawn(Display* display, Window root, int width, int height) {
    for (int y = 0; y < height; y += 16) {
        XImage* row = XGetImage(display, root, 0, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
        if (row == nullptr) continue;
        bool drawn = false;
        for (int x = 0; x < width && !drawn; ++x) drawn = (XGetPixel(row, x, 0) & 0xFFFFFFu) != 0;
        XDestroyImage(row);
        if (drawn) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: firstframe TIMEOUT_MS COMMAND [ARG...]\n");
        return 2;
    }
    const double timeout = std::atof(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "firstframe: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    if (AnyDrawn(display, root, width, height)) {
        std::fprintf(stderr, "firstframe: the screen is not black before the start\n");
        return 2;
    }
    const double start = NowMs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    double first = -1;
    while (NowMs() - start < timeout) {
        if (AnyDrawn(display, root, width, height)) {
            first = NowMs() - start;
            break;
        }
        if (waitpid(child, &status, WNOHANG) == child) break;
        usleep(500);
    }
    kill(child, SIGTERM);
    waitpid(child, &status, 0);
    if (first < 0) {
        std::fprintf(stderr, "firstframe: nothing drawn within %.0f ms\n", timeout);
        return 1;
    }
    std::printf("%.1f\n", first);
    return 0;
}
