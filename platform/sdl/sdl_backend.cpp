// The windowed backend. Everything runs on the program's one thread except
// the audio callback, which only reads the tone queue.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/handover.h"
#include "platform/key_translator.h"
#include "platform/sdl/cursor.h"
#include "platform/sdl/frame.h"
#include "platform/sdl/geometry.h"
#include "platform/language.h"
#include "platform/sdl/icon.h"
#include "platform/sdl/speaker.h"
#include "platform/sdl/window_title.h"
#include "platform/sdl/x11_errors.h"
#include "platform/sdl/x11_wait.h"
#include "platform/surface.h"
#include "platform/wait_loop.h"

namespace plat::sdl {
namespace {

struct SteadyClock final : Clock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::int64_t now_ms() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    }
};

// The clock stands still while one of these lives: what the program's one
// thread spends on it is taken out of the time the game sees.
class ClockHold {
public:
    explicit ClockHold(SteadyClock* c) : clock_(c), from_(std::chrono::steady_clock::now()) {}
    ~ClockHold() {
        if (clock_) clock_->start += std::chrono::steady_clock::now() - from_;
    }
    ClockHold(const ClockHold&) = delete;
    ClockHold& operator=(const ClockHold&) = delete;

private:
    SteadyClock* clock_;
    std::chrono::steady_clock::time_point from_;
};

PixelLayout layout_of(const SDL_PixelFormat* f) {
    PixelLayout l;
    l.bytes = f->BytesPerPixel;
    l.r_shift = f->Rshift;
    l.g_shift = f->Gshift;
    l.b_shift = f->Bshift;
    l.r_loss = f->Rloss;
    l.g_loss = f->Gloss;
    l.b_loss = f->Bloss;
    l.a_mask = f->Amask;
    return l;
}

SDL_Rect to_sdl(const Box& b) { return {b.x, b.y, b.w, b.h}; }

bool overlap(const Box& a, const Box& b) {
    return !a.empty() && !b.empty() && a.x < b.right() && b.x < a.right() && a.y < b.bottom() &&
           b.y < a.bottom();
}

// The window: the screen scaled into it and the cursor over it.
class Window final : public Video, public Pointer {
public:
    bool fullscreen_at_start = false;
    std::optional<WindowPlace> place_at_start;

    // Makes the window, hidden until the game first switches to graphics:
    // a program that cannot have one learns it before it has started. It
    // opens where and as large as it was kept, when that is still on screen.
    bool create() {
        if (win_) return true;
        Point size{1280, 960};
        SDL_Rect usable;
        const bool have_usable = SDL_GetDisplayUsableBounds(0, &usable) == 0;
        if (have_usable) size = default_window_size(usable.w, usable.h);
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        // Made again after a close, it comes back as it went.
        const std::optional<WindowPlace>& from = last_place_ ? last_place_ : place_at_start;
        if (from) {
            const Point kept{from->w, from->h};
            if (have_usable && kept_size_fits(kept, usable.w, usable.h)) size = kept;
            if (from->positioned && reachable_at({from->x, from->y}, displays())) {
                x = from->x;
                y = from->y;
            }
        }
        Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (last_place_ ? last_place_->fullscreen : fullscreen_at_start) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        windowed_ = size;
        windowed_at_.reset();
        if (x != SDL_WINDOWPOS_CENTERED) windowed_at_ = Point{x, y};
        win_ = SDL_CreateWindow("Qor", x, y, size.x, size.y, flags);
        if (!win_) return false;
        set_icon(win_);
        if (title_ != "Qor") set_window_title(win_, title_);
        return true;
    }

    void title(const std::string& utf8) override {
        title_ = utf8;
        if (win_) set_window_title(win_, title_);
    }

    // Where the window was when it last closed.
    std::optional<WindowPlace> place() const { return last_place_; }

    void open() override {
        if (visible_) return;
        if (!create()) return;  // made again after a close, and failed: the game runs on unseen
        SDL_ShowWindow(win_);
        visible_ = true;
        // The rest of the window's set-up costs round trips to the display
        // while it is busy mapping the window: it waits for the first wait,
        // after the first frame.
        setup_pending_ = true;
        screen_ = &plat::screen();
        // The first present draws everything; drawing it here too would
        // only delay the first frame.
        layout(false);
    }

    // What the window needs for play but not for its first frame: a least
    // size for the user's resizing, the system pointer hidden (the game
    // draws its own), typed text.
    void finish_setup() {
        if (!win_ || !setup_pending_) return;
        setup_pending_ = false;
        SDL_SetWindowMinimumSize(win_, LEAST_WINDOW.x, LEAST_WINDOW.y);
        SDL_ShowCursor(SDL_DISABLE);
        SDL_StartTextInput();
    }

    void close() override {
        if (!win_) return;
        if (visible_) last_place_ = current_place();
        visible_ = false;
        setup_pending_ = false;
        SDL_DestroyWindow(win_);
        win_ = nullptr;
        surf_ = nullptr;
        target_ = Target{};
        cursor_drawn_ = false;
    }

    void present(const Surface& s, const Rect& dirty) override {
        screen_ = &s;
        if (!surf_) return;
        if (whole_pending_) {
            draw_whole();
            return;
        }
        Box box = scaler_.set_palette(s) ? scaler_.view() : scaler_.output_of(dirty);
        if (box.empty()) return;
        scaler_.draw(s, box, target_);
        add_update(box);
        if (cursor_drawn_ && overlap(box, cursor_box_)) cursor_damaged_ = true;
        sync_cursor();
        flush();
    }

    void show_cursor(bool shown, int x, int y) override {
        // Drawn when the screen is next presented or the program next waits,
        // so hiding it around a drawing step costs nothing.
        want_shown_ = shown;
        want_x_ = x;
        want_y_ = y;
    }

    void warp(int x, int y) override {
        if (!win_ || !surf_ || !(SDL_GetWindowFlags(win_) & SDL_WINDOW_INPUT_FOCUS)) return;
        Point p = screen_to_window(scaler_.view(), x, y);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(win_, &ww, &wh);
        // The window's coordinates may count fewer pixels than its surface.
        int wx = surf_->w > 0 ? static_cast<int>(std::int64_t{p.x} * ww / surf_->w) : p.x;
        int wy = surf_->h > 0 ? static_cast<int>(std::int64_t{p.y} * wh / surf_->h) : p.y;
        SDL_WarpMouseInWindow(win_, wx, wy);
    }

    // The screen pixel under a position in window coordinates.
    Point to_screen(int wx, int wy) const {
        if (!win_ || !surf_) return {};
        int ww = 0, wh = 0;
        SDL_GetWindowSize(win_, &ww, &wh);
        if (ww > 0 && wh > 0 && (ww != surf_->w || wh != surf_->h)) {
            wx = static_cast<int>(std::int64_t{wx} * surf_->w / ww);
            wy = static_cast<int>(std::int64_t{wy} * surf_->h / wh);
        }
        return window_to_screen(scaler_.view(), wx, wy);
    }

    // The window's surface is new after a change of size: lay the screen
    // out again and draw everything.
    void refresh() { layout(true); }

    // Takes the window's (new) surface, works out the tables for its size,
    // blacks the bars and, when `now`, draws and shows everything at once.
    void layout(bool now) {
        if (!win_) return;
        surf_ = SDL_GetWindowSurface(win_);
        cursor_drawn_ = false;
        if (!surf_) {
            target_ = Target{};
            return;
        }
        target_ = {static_cast<std::uint8_t*>(surf_->pixels), surf_->pitch, surf_->w, surf_->h,
                   layout_of(surf_->format)};
        scaler_.set_view(fit_4_3(surf_->w, surf_->h));
        black_bars();
        whole_pending_ = true;
        if (now) draw_whole();
    }

    // Blacks what the view leaves of the window: the view itself is drawn
    // whole next, so filling it too would only cost a pass over the pixels.
    void black_bars() {
        const Box v = scaler_.view();
        const Uint32 black = SDL_MapRGB(surf_->format, 0, 0, 0);
        if (v.empty()) {
            SDL_FillRect(surf_, nullptr, black);
            return;
        }
        const SDL_Rect bars[4] = {
            {0, 0, surf_->w, v.y},                                 // above
            {0, v.bottom(), surf_->w, surf_->h - v.bottom()},      // below
            {0, v.y, v.x, v.h},                                    // left
            {v.right(), v.y, surf_->w - v.right(), v.h},           // right
        };
        for (const SDL_Rect& r : bars)
            if (r.w > 0 && r.h > 0) SDL_FillRect(surf_, &r, black);
    }

    void draw_whole() {
        whole_pending_ = false;
        if (screen_ && screen_->graphics) {
            scaler_.set_palette(*screen_);
            scaler_.draw(*screen_, scaler_.view(), target_);
        } else {
            SDL_FillRect(surf_, nullptr, SDL_MapRGB(surf_->format, 0, 0, 0));
        }
        cursor_drawn_ = false;
        cursor_damaged_ = false;
        sync_cursor();
        updates_.clear();
        SDL_UpdateWindowSurface(win_);
    }

    void expose() {
        if (!surf_) return;
        if (whole_pending_) draw_whole();
        else SDL_UpdateWindowSurface(win_);
    }

    void toggle_fullscreen() {
        if (!win_) return;
        if (SDL_GetWindowFlags(win_) & SDL_WINDOW_FULLSCREEN) {
            SDL_SetWindowFullscreen(win_, 0);
            // Without a window manager to do it, nobody else gives the
            // window its old size back.
            if (windowed_.x > 0) SDL_SetWindowSize(win_, windowed_.x, windowed_.y);
            if (windowed_at_) SDL_SetWindowPosition(win_, windowed_at_->x, windowed_at_->y);
        } else {
            SDL_GetWindowSize(win_, &windowed_.x, &windowed_.y);
            windowed_at_ = frame_position();
            SDL_SetWindowFullscreen(win_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    }

    // Brings the cursor the user sees to the driver's state: the old arrow
    // is painted over from the screen, the new one drawn; only those two
    // small boxes go to the window.
    void sync_cursor() {
        if (!surf_ || !screen_ || whole_pending_) return;
        bool moved = cursor_drawn_ && (want_x_ != cursor_x_ || want_y_ != cursor_y_);
        if (!cursor_damaged_ && !moved && want_shown_ == cursor_drawn_) return;
        if (cursor_drawn_) {
            scaler_.draw(*screen_, cursor_box_, target_);
            add_update(cursor_box_);
            cursor_drawn_ = false;
        }
        if (want_shown_ && screen_->graphics) {
            draw_cursor(scaler_.view(), want_x_, want_y_, target_);
            cursor_box_ = cursor_box(scaler_.view(), want_x_, want_y_);
            cursor_x_ = want_x_;
            cursor_y_ = want_y_;
            cursor_drawn_ = true;
            add_update(cursor_box_);
        }
        cursor_damaged_ = false;
    }

    void flush() {
        if (updates_.empty()) return;
        if (win_ && surf_) SDL_UpdateWindowSurfaceRects(win_, updates_.data(), static_cast<int>(updates_.size()));
        updates_.clear();
    }

    Uint32 id() const { return win_ ? SDL_GetWindowID(win_) : 0; }
    SDL_Window* handle() const { return win_; }

private:
    // The window as it stands: out of full screen its own size and place,
    // in full screen the ones it goes back to.
    WindowPlace current_place() const {
        WindowPlace p;
        p.fullscreen = (SDL_GetWindowFlags(win_) & SDL_WINDOW_FULLSCREEN) != 0;
        Point size = windowed_, at;
        bool positioned = windowed_at_.has_value();
        if (positioned) at = *windowed_at_;
        if (!p.fullscreen) {
            SDL_GetWindowSize(win_, &size.x, &size.y);
            at = frame_position();
            positioned = true;
        }
        p.w = size.x;
        p.h = size.y;
        p.positioned = positioned;
        p.x = at.x;
        p.y = at.y;
        return p;
    }

    // Where the window's frame (the window manager's decoration) begins:
    // a window is placed by its frame and reports where its inside is, so
    // a place kept from the inside would creep down and right at each start.
    Point frame_position() const {
        Point at;
        SDL_GetWindowPosition(win_, &at.x, &at.y);
        int top = 0, left = 0;
        if (SDL_GetWindowBordersSize(win_, &top, &left, nullptr, nullptr) == 0) {
            at.x -= left;
            at.y -= top;
        }
        return at;
    }

    static std::vector<Box> displays() {
        std::vector<Box> list;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayBounds(i, &r) == 0) list.push_back({r.x, r.y, r.w, r.h});
        }
        return list;
    }

    void add_update(const Box& b) {
        if (!b.empty()) updates_.push_back(to_sdl(b));
    }

    SDL_Window* win_ = nullptr;
    SDL_Surface* surf_ = nullptr;
    Target target_;
    FrameScaler scaler_;
    const Surface* screen_ = nullptr;
    std::vector<SDL_Rect> updates_;

    bool visible_ = false;        // open() has shown the window
    bool whole_pending_ = false;  // the window shows nothing of the screen yet
    bool setup_pending_ = false;  // finish_setup() is still to come
    Point windowed_;              // the size to go back to from full screen
    std::optional<Point> windowed_at_;  // and the place, when known
    std::string title_ = "Qor";
    std::optional<WindowPlace> last_place_;
    bool want_shown_ = false;
    int want_x_ = 0, want_y_ = 0;
    bool cursor_drawn_ = false, cursor_damaged_ = false;
    int cursor_x_ = 0, cursor_y_ = 0;
    Box cursor_box_;
};

// Standard error goes to /dev/null while one of these lives.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// The speaker on an audio device that is open only while there is something
// to play: opened for a tone, closed once the speaker has rested (see
// ToneStream), so that a silent game runs no audio thread and keeps no
// stream of silence going to the sound server.
class Audio final : public Speaker {
public:
    bool enabled = true;
    SteadyClock* clock = nullptr;

    // Only while no device is open.
    void set_volume(int volume) { stream_.set_level(volume_level(volume)); }

    // A late switching needs nothing of its own: the stream places every
    // switching by its time on the game clock.
    void tone(std::int64_t at_ms, unsigned hz, bool) override {
        if (!dev_ && (hz == 0 || !open())) return;
        stream_.tone(at_ms, hz);
    }

    // Closes the device once the speaker has rested; otherwise, while it
    // rests, the milliseconds until it should be asked again.
    std::optional<std::int64_t> rest() {
        if (!dev_) return std::nullopt;
        std::optional<std::int64_t> left = stream_.rest_left_ms();
        if (left && *left == 0) {
            close();
            return std::nullopt;
        }
        return left;
    }

    void close() {
        if (dev_) {
            SDL_CloseAudioDevice(dev_);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        dev_ = 0;
        stream_.restart();
    }

private:
    // A new device takes its first buffers at once, as many as the sound
    // server asks for, and then one at a time as it plays them; the first
    // fill is over when no buffer has followed for START_QUIET.
    static constexpr std::chrono::milliseconds START_QUIET{5};
    static constexpr std::chrono::milliseconds START_MOST{200};

    // Opens and starts the device; false without one. A device that cannot
    // be opened is not tried again: the speaker stays silent.
    bool open() {
        if (!enabled || failed_) return false;
        // Opening and the first fill take some milliseconds of the program's
        // thread, more the first time; the clock stands still meanwhile, so
        // that the tone being switched on keeps its length on the game clock.
        ClockHold hold(clock);
        // The sound libraries report a machine without sound on standard
        // error, line after line; for the game that is no error at all.
        QuietStderr quiet;
        // The subsystem goes with the device (some drivers keep a thread of
        // their own while it is up), and comes back with it.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failed_ = true;
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = AUDIO_RATE;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &Audio::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!dev_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            failed_ = true;
            return false;
        }
        SDL_PauseAudioDevice(dev_, 0);
        wait_for_first_fill();
        return true;
    }

    // The tone that brought the device up is placed from where the device
    // stands after its first fill, which would otherwise overtake it.
    void wait_for_first_fill() {
        using std::chrono::steady_clock;
        const auto begin = steady_clock::now();
        std::int64_t seen = 0;
        auto changed = begin;
        for (;;) {
            const auto now = steady_clock::now();
            const std::int64_t played = stream_.played();
            if (played != seen) {
                seen = played;
                changed = now;
            } else if (seen > 0 && now - changed >= START_QUIET) {
                return;
            }
            if (now - begin >= START_MOST) return;
            SDL_Delay(1);
        }
    }

    static void callback(void* self, Uint8* stream, int len) {
        static_cast<Audio*>(self)->stream_.render(reinterpret_cast<float*>(stream),
                                                  static_cast<std::size_t>(len) / sizeof(float));
    }

    bool failed_ = false;
    SDL_AudioDeviceID dev_ = 0;
    ToneStream stream_;
};

unsigned mods_of(Uint16 m) {
    unsigned r = 0;
    if (m & KMOD_SHIFT) r |= MOD_SHIFT;
    if (m & KMOD_CTRL) r |= MOD_CTRL;
    if (m & KMOD_LALT) r |= MOD_LALT;
    if (m & KMOD_RALT) r |= MOD_RALT;
    if (m & KMOD_NUM) r |= MOD_NUM;
    return r;
}

int button_bit(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return 1;
    if (button == SDL_BUTTON_RIGHT) return 2;
    return 0;
}

class Events final : public Input {
public:
    SteadyClock* clock = nullptr;
    Window* window = nullptr;
    Audio* audio = nullptr;

    bool live = false;  // between start() and stop()

    void wait(std::int64_t deadline, bool until_input) override {
        if (!live) return;
        window->finish_setup();
        if (window->handle() != x11_window_) {
            x11_window_ = window->handle();
            x11_.attach(x11_window_);
            woke_ = true;
        }
        run_wait(*this, keys_, deadline, until_input, handover::FEED_PAUSE_MS);
    }

    void reset() {
        keys_.reset();
        handover::reset();
    }

    // The event source of run_wait (wait_loop.h).
    std::int64_t now_ms() { return clock->now_ms(); }

    bool next_event() {
        SDL_Event ev;
        if (pending_) {
            ev = *pending_;
            pending_.reset();
        } else if (!take_event(ev)) {
            return false;
        }
        handle(ev);
        return true;
    }

    void between_events(std::int64_t now, std::int64_t* wake) {
        window->sync_cursor();
        window->flush();
        // The audio device closes once the speaker has rested long enough.
        if (const std::optional<std::int64_t> rest = audio->rest()) *wake = std::min(*wake, now + *rest);
    }

    // The event that ends the sleep is taken by the next call for one.
    void sleep(const SleepAsk& ask) {
        if (x11_.attached()) {
            woke_ = x11_.sleep(ask.ms());
            quiet_ = !woke_;
            return;
        }
        SDL_Event ev;
        if (SDL_WaitEventTimeout(&ev, ask.ms())) pending_ = ev;
    }

    void pause(int ms) { SDL_Delay(static_cast<Uint32>(ms)); }

    void after_wait() {
        window->sync_cursor();
        window->flush();
    }

private:
    // The next event of SDL's queue. On X, SDL reads the display only when
    // something may have come: bytes on the connection, a sleep cut short,
    // a press that waits for its text (an input method may send it on a
    // channel of its own), or a second gone by, for SDL's own upkeep; a
    // wait that wakes only for its time (a blink) so costs no reading.
    bool take_event(SDL_Event& ev) {
        if (!x11_.attached()) return SDL_PollEvent(&ev) != 0;
        if (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
        const std::int64_t now = clock->now_ms();
        const bool quiet = quiet_;
        quiet_ = false;
        if (!woke_ && !keys_.due() && now - last_pump_ < UPKEEP_MS && !x11_.has_input(quiet)) return false;
        woke_ = false;
        last_pump_ = now;
        SDL_PumpEvents();
        return SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    }

    void handle(const SDL_Event& ev) {
        std::int64_t now = clock->now_ms();
        switch (ev.type) {
            case SDL_QUIT:
                handover::quit();
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: window->refresh(); break;
                    case SDL_WINDOWEVENT_EXPOSED: window->expose(); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: keys_.reset(); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
                if (keys_.key_down(ev.key.keysym.scancode, mods_of(ev.key.keysym.mod), ev.key.repeat != 0, now) ==
                    KeyTranslator::Press::ToggleFullScreen)
                    window->toggle_fullscreen();
                handover::keys(keys_);
                break;
            case SDL_KEYUP:
                keys_.key_up(ev.key.keysym.scancode, now);
                handover::keys(keys_);
                break;
            case SDL_TEXTINPUT:
                keys_.text(ev.text.text, now);
                handover::keys(keys_);
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.windowID == window->id()) {
                    Point p = window->to_screen(ev.motion.x, ev.motion.y);
                    handover::pointer(p.x, p.y);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int bit = button_bit(ev.button.button);
                if (!bit) break;
                std::optional<handover::Spot> at;
                if (ev.button.windowID == window->id()) {
                    Point p = window->to_screen(ev.button.x, ev.button.y);
                    at = handover::Spot{p.x, p.y};
                }
                handover::button(bit, ev.type == SDL_MOUSEBUTTONDOWN, at);
                break;
            }
            default:
                break;
        }
    }

    static constexpr std::int64_t UPKEEP_MS = 1000;

    KeyTranslator keys_;
    std::optional<SDL_Event> pending_;
    X11Wait x11_;
    SDL_Window* x11_window_ = nullptr;
    bool woke_ = true;   // a sleep was cut short: SDL reads the display next
    bool quiet_ = false; // the last sleep ended for its time, nothing read since
    std::int64_t last_pump_ = 0;
};

// SDL's video drivers less those that show nothing, to which it falls back
// when no display can be reached: the game would then play on unseen.
std::string visible_drivers() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    return list;
}

// Why there is no window, in one line: the display asked for and SDL's reason.
std::string no_window(const char* reason) {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string where;
    if ((!x || !*x) && (!wayland || !*wayland))
        where = in_lang<std::string>("DISPLAY и WAYLAND_DISPLAY не заданы", "DISPLAY and WAYLAND_DISPLAY are not set");
    if (x && *x) where = std::string("DISPLAY=") + x;
    if (wayland && *wayland) where += (where.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
    const std::string sdl = reason && *reason ? reason : in_lang<std::string>("причина не названа", "no reason given");
    return lang_format("не удалось открыть окно (%s; SDL: %s); с --headless игра идёт без окна",
                       "no window could be opened (%s; SDL: %s); --headless runs the game without one",
                       where.c_str(), sdl.c_str());
}

SteadyClock* clock_impl = nullptr;
Window* window_impl = nullptr;
Audio* audio_impl = nullptr;
Events* events_impl = nullptr;
bool running = false;

}  // namespace

bool start(const BackendOptions& opt, std::string* error) {
    if (running) stop();
    // The window's own surface, filled by the program: no accelerated
    // renderer and no GPU context to set up.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The game's characters (code page 866) hold no accented Latin letters,
    // so the X compose table has nothing to give it; parsing it is the
    // largest part of opening the display. A compose file the user chose
    // is left alone.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    if (!SDL_GetHint(SDL_HINT_VIDEODRIVER)) SDL_SetHint(SDL_HINT_VIDEODRIVER, visible_drivers().c_str());
    // Before SDL opens the display: SDL puts back the handler it found as it
    // closes the display, which is when the late error arrives.
    pass_over_events_to_vanished_windows();
    int failed;
    {
        // Each display library that finds no display says so on standard
        // error; the reason that counts is SDL's, in the one line below.
        QuietStderr quiet;
        failed = SDL_Init(SDL_INIT_VIDEO);
    }
    if (failed != 0) {
        if (error) *error = no_window(SDL_GetError());
        return false;
    }
    static Window window_store;
    window_store.fullscreen_at_start = opt.fullscreen;
    window_store.place_at_start = opt.place;
    if (!window_store.create()) {
        if (error) *error = no_window(SDL_GetError());
        SDL_Quit();
        return false;
    }
    static SteadyClock clock_store;
    static Audio audio_store;
    static Events events_store;
    clock_store = SteadyClock{};
    clock_impl = &clock_store;
    window_impl = &window_store;
    audio_impl = &audio_store;
    events_impl = &events_store;
    audio_impl->enabled = opt.sound;
    audio_impl->set_volume(opt.volume);
    audio_impl->clock = clock_impl;
    events_impl->clock = clock_impl;
    events_impl->window = window_impl;
    events_impl->audio = audio_impl;
    events_impl->reset();
    events_impl->live = true;

    Backend b;
    b.clock = clock_impl;
    b.input = events_impl;
    b.video = window_impl;
    b.pointer = window_impl;
    b.speaker = audio_impl;
    install(b);
    running = true;
    return true;
}

void stop() {
    if (!running) return;
    running = false;
    // The backend stays installed, but does nothing more.
    events_impl->live = false;
    audio_impl->close();
    audio_impl->enabled = false;
    window_impl->close();
    SDL_Quit();
}

std::optional<WindowPlace> window_place() { return window_impl ? window_impl->place() : std::nullopt; }

}  // namespace plat::sdl
