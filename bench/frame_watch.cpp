// Watches a window of the X server for what the benchmarks time:
//
//   frame_watch first NAME          waits for a window called NAME to show
//                                   anything but one colour; prints the
//                                   CLOCK_REALTIME of that moment (ns)
//   frame_watch still NAME MS       waits until the window's picture has not
//                                   changed for MS milliseconds (an animation
//                                   is over and the program waits for input)
//   frame_watch keys NAME N KEYSYM  presses KEYSYM N times through the XTEST
//                                   extension (as xdotool does) and times each
//                                   press to the first change of the window's
//                                   picture; prints the times in ms, sorted
//
// The picture is read back in a tight loop through a shared-memory image
// (MIT-SHM; plain XGetImage when the server lacks it), so a change is seen
// within one read: about 0.3 ms for a 1280x960 window on Xvfb, where a
// plain XGetImage of it copies 5 MB through the socket and takes several
// milliseconds, during which the server serves nobody else.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>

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

// A short breath between two looks while nothing has shown yet: the X server
// serves one client at a time, and a watcher that never paused would slow
// the very program it times.
void breathe() {
    timespec pause{0, 250'000};
    nanosleep(&pause, nullptr);
}

// Reads a window's picture, into shared memory when the server offers it.
class Reader {
public:
    explicit Reader(Display* d) : d_(d), shm_(XShmQueryExtension(d)) {}
    ~Reader() { drop(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The window's pixels, or nullptr when they cannot be read (not mapped
    // yet). The bytes stay valid until the next call.
    const XImage* read(Window w) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d_, w, &a) || a.map_state != IsViewable) return nullptr;
        if (!shm_) {
            if (plain_) XDestroyImage(plain_);
            plain_ = XGetImage(d_, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                               AllPlanes, ZPixmap);
            return plain_;
        }
        if (!image_ || image_->width != a.width || image_->height != a.height) {
            drop();
            if (!make(a)) {
                shm_ = false;
                return read(w);
            }
        }
        if (!XShmGetImage(d_, w, image_, 0, 0, AllPlanes)) return nullptr;
        return image_;
    }

private:
    bool make(const XWindowAttributes& a) {
        image_ = XShmCreateImage(d_, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr, &info_,
                                 static_cast<unsigned>(a.width), static_cast<unsigned>(a.height));
        if (!image_) return false;
        info_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * image_->height,
                             IPC_CREAT | 0600);
        if (info_.shmid < 0) return false;
        info_.shmaddr = image_->data = static_cast<char*>(shmat(info_.shmid, nullptr, 0));
        info_.readOnly = False;
        attached_ = info_.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(d_, &info_);
        XSync(d_, False);
        shmctl(info_.shmid, IPC_RMID, nullptr);  // gone once both sides let go
        return attached_;
    }
    void drop() {
        if (plain_) XDestroyImage(plain_);
        plain_ = nullptr;
        if (!image_) return;
        if (attached_) XShmDetach(d_, &info_);
        if (info_.shmaddr && info_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(info_.shmaddr);
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
        attached_ = false;
        info_ = XShmSegmentInfo{};
    }

    Display* d_;
    bool shm_;
    XImage* image_ = nullptr;
    XImage* plain_ = nullptr;
    XShmSegmentInfo info_{};
    bool attached_ = false;
};

std::size_t bytes_of(const XImage* im) {
    return static_cast<std::size_t>(im->bytes_per_line) * static_cast<std::size_t>(im->height);
}

bool uniform(const XImage* im) {
    XImage* m = const_cast<XImage*>(im);
    const unsigned long first = XGetPixel(m, 0, 0);
    for (int y = 0; y < im->height; y += 7)
        for (int x = 0; x < im->width; x += 7)
            if (XGetPixel(m, x, y) != first) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: frame_watch first NAME | still NAME MS | keys NAME N KEYSYM\n");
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
        breathe();
    }
    Reader reader(d);
    if (mode == "first") {
        for (;;) {
            const XImage* im = reader.read(w);
            // A program may open and close a window of the same name first
            // (probing the display): look again while nothing shows.
            if (!im) {
                if (Window again = find(d, DefaultRootWindow(d), name)) w = again;
            } else if (!uniform(im)) {
                std::printf("%lld\n", realtime_ns());
                return 0;
            }
            if (realtime_ns() > give_up) return 1;
            breathe();
        }
    }
    if (mode == "still" && argc >= 4) {
        const long long quiet_ns = std::atoll(argv[3]) * 1'000'000LL;
        std::vector<char> last;
        long long since = realtime_ns();
        for (;;) {
            const XImage* im = reader.read(w);
            const long long now = realtime_ns();
            if (im && bytes_of(im) == last.size() && std::memcmp(im->data, last.data(), last.size()) == 0) {
                if (now - since >= quiet_ns) return 0;
            } else {
                if (im) last.assign(im->data, im->data + bytes_of(im));
                since = now;
            }
            if (now > give_up) return 1;
            timespec pause{0, 2'000'000};
            nanosleep(&pause, nullptr);
        }
    }
    if (mode != "keys" || argc < 5) return 2;
    const int n = std::atoi(argv[3]);
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(argv[4]));
    std::vector<double> ms;
    std::vector<char> before;
    for (int i = 0; i < n; ++i) {
        const XImage* im = reader.read(w);
        if (!im) return 1;
        before.assign(im->data, im->data + bytes_of(im));
        const long long t0 = realtime_ns();
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        XFlush(d);
        for (;;) {
            im = reader.read(w);
            if (im && (bytes_of(im) != before.size() || std::memcmp(im->data, before.data(), before.size()) != 0))
                break;
            if (realtime_ns() - t0 > 2'000'000'000LL) break;
        }
        const long long t1 = realtime_ns();
        ms.push_back(static_cast<double>(t1 - t0) / 1e6);
        timespec pause{0, 30'000'000};
        nanosleep(&pause, nullptr);
    }
    if (!std::getenv("FRAME_WATCH_UNSORTED")) std::sort(ms.begin(), ms.end());
    for (double v : ms) std::printf("%.3f\n", v);
    return 0;
}
