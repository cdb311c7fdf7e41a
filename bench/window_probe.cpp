// Opens the game's window on a test pattern and reports what it costs:
// the moment the first frame is up, the time to convert and present a full
// frame, then idles in the game's wait for a while and reports peak memory.
//
//   window_probe [--idle SECONDS] [--presents N] [--cursor X Y] [--fullscreen]
//                [--no-sound] [--keys] [--beeps]
//
// --keys prints every key code the game would receive ("key 0x1e61") and
// every mouse button change, for checking keyboard layouts by hand.
// --beeps plays the game's kinds of tones after the first frame (four 7 ms
// beeps 50 ms apart, then 300 Hz for 100 ms), for checking the sound (with
// SDL_AUDIODRIVER=disk the samples land in a file).
//
// Lines printed (name value):
//   first_present_realtime_ns  CLOCK_REALTIME when the first frame was presented
//   first_present_ms           milliseconds from main() to that moment
//   backend_start_ms           of which starting the backend (the display connection)
//   window_open_ms             and opening the window (initgraph)
//   present_full_ms            mean time of one forced full present (convert + show)
//   convert_full_ms            mean time of the conversion alone, at the same size
//   window                     the window's size in pixels
//   vm_hwm_kb                  peak resident memory at the end
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/core.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/sdl/frame.h"
#include "platform/sdl/geometry.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/surface.h"

namespace {

using Steady = std::chrono::steady_clock;

struct Args {
    double idle_s = 3;
    int presents = 200;
    int cursor_x = -1, cursor_y = -1;
    bool fullscreen = false;
    bool sound = true;
    bool keys = false;
    bool beeps = false;
};
Args args;
Steady::time_point main_start;
double backend_start_ms = 0;

double ms_since(Steady::time_point t) {
    return std::chrono::duration<double, std::milli>(Steady::now() - t).count();
}

// Squares of 48 x 35 screen pixels (square on a 4:3 display), one-pixel grid
// lines every 8 pixels inside the top-left square for sharpness, a white
// frame on the screen's edge, and the 16 colours along the bottom.
void draw_pattern(plat::Surface& s) {
    for (int y = 0; y < SCREEN_H; ++y) {
        for (int x = 0; x < SCREEN_W; ++x) {
            int sq = (x / 48 + y / 35) % 2;
            std::uint8_t c = sq ? 1 : 9;
            if (y >= 315) c = static_cast<std::uint8_t>(x / 40);
            if (x < 48 && y < 35 && (x % 8 == 0 || y % 8 == 0)) c = 15;
            if (x == 0 || y == 0 || x == SCREEN_W - 1 || y == SCREEN_H - 1) c = 15;
            s.px[static_cast<std::size_t>(y * SCREEN_W + x)] = c;
        }
    }
    // A circle of radius 100 across: it must look round.
    for (int a = 0; a < 3600; ++a) {
        double t = a * 3.14159265358979 / 1800;
        int x = 320 + static_cast<int>(100 * std::cos(t));
        int y = 175 + static_cast<int>(100 * 35.0 / 48.0 * std::sin(t));
        s.px[static_cast<std::size_t>(y * SCREEN_W + x)] = 14;
    }
    s.touch_all();
}

long vm_hwm_kb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void run() {
    auto t_open = Steady::now();
    if (initgraph(EGA, EGAHI) != 0) {
        std::fprintf(stderr, "window_probe: initgraph failed\n");
        return;
    }
    double window_open_ms = ms_since(t_open);
    plat::Surface& s = plat::screen();
    draw_pattern(s);
    plat::present_screen();
    timespec rt{};
    clock_gettime(CLOCK_REALTIME, &rt);
    double first_ms = ms_since(main_start);
    std::printf("first_present_realtime_ns %lld\n",
                static_cast<long long>(rt.tv_sec) * 1000000000LL + rt.tv_nsec);
    std::printf("first_present_ms %.1f\n", first_ms);
    std::printf("backend_start_ms %.1f\n", backend_start_ms);
    std::printf("window_open_ms %.1f\n", window_open_ms);

    if (args.presents > 0) {
        auto t = Steady::now();
        for (int i = 0; i < args.presents; ++i) {
            s.touch_all();
            plat::present_screen();
        }
        std::printf("present_full_ms %.3f\n", ms_since(t) / args.presents);

        // The conversion alone, into memory of the same size.
        plat::sdl::Box view = plat::sdl::fit_4_3(1280, 960);
        std::vector<std::uint32_t> mem(1280 * 960);
        plat::sdl::Target target{reinterpret_cast<std::uint8_t*>(mem.data()), 1280 * 4, 1280, 960, {}};
        plat::sdl::FrameScaler scaler;
        scaler.set_view(view);
        scaler.set_palette(s);
        t = Steady::now();
        for (int i = 0; i < args.presents; ++i) scaler.draw(s, view, target);
        std::printf("convert_full_ms %.3f\n", ms_since(t) / args.presents);
    }

    if (args.beeps) {
        for (int i = 0; i < 4; ++i) {
            dos::sound(700);
            dos::delay(7);
            dos::nosound();
            dos::delay(50);
        }
        dos::sound(300);
        dos::delay(100);
        dos::nosound();
    }

    if (args.cursor_x >= 0) {
        MouseRegs r;
        r.ax = 0;
        mouse_driver(r);
        r = MouseRegs{};
        r.ax = 4;
        r.cx = args.cursor_x;
        r.dx = args.cursor_y;
        mouse_driver(r);
        r = MouseRegs{};
        r.ax = 1;
        mouse_driver(r);
    }
    std::fflush(stdout);

    // The game's wait: blocked until input or the end of the time.
    auto until = Steady::now() + std::chrono::milliseconds(static_cast<long long>(args.idle_s * 1000));
    while (Steady::now() < until) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now()).count();
        dos::idle(static_cast<int>(std::max<long long>(left, 1)));
        while (bioskey(1)) {
            int k = bioskey(0);
            if (args.keys) std::printf("key 0x%04x\n", k);
        }
        if (args.keys) {
            static int buttons = 0;
            MouseRegs r;
            r.ax = 3;
            mouse_driver(r);
            if (r.bx != buttons) std::printf("buttons %d at %d,%d\n", r.bx, r.cx, r.dx);
            buttons = r.bx;
        }
        std::fflush(stdout);
    }
    std::printf("vm_hwm_kb %ld\n", vm_hwm_kb());
}

}  // namespace

int main(int argc, char** argv) {
    main_start = Steady::now();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--idle" && i + 1 < argc) args.idle_s = std::atof(argv[++i]);
        else if (a == "--presents" && i + 1 < argc) args.presents = std::atoi(argv[++i]);
        else if (a == "--cursor" && i + 2 < argc) {
            args.cursor_x = std::atoi(argv[++i]);
            args.cursor_y = std::atoi(argv[++i]);
        } else if (a == "--fullscreen") args.fullscreen = true;
        else if (a == "--no-sound") args.sound = false;
        else if (a == "--keys") args.keys = true;
        else if (a == "--beeps") args.beeps = true;
        else {
            std::fprintf(stderr, "window_probe: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    plat::BackendOptions opt;
    opt.fullscreen = args.fullscreen;
    opt.sound = args.sound;
    std::string error;
    auto t = Steady::now();
    if (!plat::sdl::start(opt, &error)) {
        std::fprintf(stderr, "window_probe: %s\n", error.c_str());
        return 1;
    }
    backend_start_ms = ms_since(t);
    int status = dos::run_main(run);
    plat::sdl::stop();
    return status;
}
