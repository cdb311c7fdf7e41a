// Watches a window of the X server for what the benchmarks time:
//
//   frame_watch first NAME          waits for a window called NAME to show
//                                   anything but one colour; prints the
//                                   CLOCK_REALTIME of that moment (ns)
//   frame_watch keys NAME N KEYSYM  presses KEYSYM N times through the XTEST
//                                   extension (as xdotool does) and times each
//                                   press to the first change of the window's
//                                   picture; prints the times in ms, sorted
//
// The picture is read back with XGetImage in a tight loop, so a change is
// seen within one read (about 1 ms for a 640x480 window on Xvfb).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

// From libXtst (its header is not needed for one call).
extern "C" int XTestFakeKeyEvent(Display*, unsigned int, int, unsigned long);

namespace {

long long realtime_ns() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

Window find(Display* d, Window w, const char* name) {
    char* n = nullptr;
    if (XFetchName(d, w, &n) && n) {
        bool same = std::strcmp(n, name) == 0;
        XFree(n);
        if (same) return w;
    }
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &kids, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = find(d, kids[i], name);
        if (kids) XFree(kids);
    }
    return found;
}

int quiet(Display*, XErrorEvent*) { return 0; }

// A hash of the window's picture; 0 when it cannot be read (not mapped yet).
// *uniform tells whether every pixel is the same.
unsigned long long picture(Display* d, Window w, bool* uniform) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
    XImage* im = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                           AllPlanes, ZPixmap);
    if (!im) return 0;
    unsigned long long h = 1469598103934665603ULL;
    const unsigned long first = XGetPixel(im, 0, 0);
    bool same = true;
    const auto* p = reinterpret_cast<const unsigned char*>(im->data);
    const std::size_t n = static_cast<std::size_t>(im->bytes_per_line) * static_cast<std::size_t>(im->height);
    for (std::size_t i = 0; i < n; i += 4) {
        unsigned v = 0;
        std::memcpy(&v, p + i, 4);
        h = (h ^ v) * 1099511628211ULL;
    }
    for (int y = 0; y < a.height && same; y += 7)
        for (int x = 0; x < a.width && same; x += 7) same = XGetPixel(im, x, y) == first;
    XDestroyImage(im);
    *uniform = same;
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: frame_watch first NAME | keys NAME N KEYSYM\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "frame_watch: no X display\n");
        return 1;
    }
    XSetErrorHandler(quiet);
    const std::string mode = argv[1];
    const char* name = argv[2];
    Window w = 0;
    const long long give_up = realtime_ns() + 20'000'000'000LL;
    while (!(w = find(d, DefaultRootWindow(d), name))) {
        if (realtime_ns() > give_up) {
            std::fprintf(stderr, "frame_watch: no window '%s'\n", name);
            return 1;
        }
    }
    if (mode == "first") {
        for (;;) {
            bool uniform = true;
            const unsigned long long h = picture(d, w, &uniform);
            // A program may open and close a window of the same name first
            // (probing the display): look again while nothing shows.
            if (!h) {
                if (Window again = find(d, DefaultRootWindow(d), name)) w = again;
            } else if (!uniform) {
                std::printf("%lld\n", realtime_ns());
                return 0;
            }
            if (realtime_ns() > give_up) return 1;
        }
    }
    if (mode != "keys" || argc < 5) return 2;
    const int n = std::atoi(argv[3]);
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(argv[4]));
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        bool uniform = true;
        const unsigned long long before = picture(d, w, &uniform);
        const long long t0 = realtime_ns();
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        XFlush(d);
        long long t1 = 0;
        while (picture(d, w, &uniform) == before) {
            if (realtime_ns() - t0 > 2'000'000'000LL) break;
        }
        t1 = realtime_ns();
        ms.push_back(static_cast<double>(t1 - t0) / 1e6);
        timespec pause{0, 30'000'000};
        nanosleep(&pause, nullptr);
    }
    std::sort(ms.begin(), ms.end());
    for (double v : ms) std::printf("%.3f\n", v);
    return 0;
}
