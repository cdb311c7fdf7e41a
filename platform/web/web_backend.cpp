// The browser backend. The program keeps its one thread; a wait gives it back
// to the browser (through the page's sleep, which an event cuts short), so an
// idle page costs nothing and the tab never stops answering.
#include "platform/web/web_backend.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/handover.h"
#include "platform/key_translator.h"
#include "platform/storage.h"
#include "platform/surface.h"
#include "platform/wait_loop.h"
#include "platform/web/page_calls.h"

namespace plat::web {
namespace {

// The longest the program goes without giving the browser its turn.
constexpr double YIELD_EVERY_MS = 15;

// A match is under way: the page's call to start anew waits for its end.
bool match_on = false;

// The page's clock; or, for self-play, a virtual one that jumps over every
// delay so a whole match plays in seconds.
struct PageClock final : Clock {
    bool virtual_time = false;
    std::int64_t virtual_ms = 0;
    std::int64_t now_ms() override {
        return virtual_time ? virtual_ms : static_cast<std::int64_t>(qor_web_now());
    }
};

// The screen as RGBA for the canvas: only the dirty part is converted and put.
class Canvas final : public Video, public Pointer {
public:
    void open() override {
        opened_ = qor_web_open() != 0;
        palette_.fill(0xFFFFFFFFu);
    }

    void close() override {
        if (opened_) qor_web_close();
        opened_ = false;
    }

    void present(const Surface& s, const Rect& dirty) override {
        if (!opened_ || dirty.empty()) return;
        std::array<std::uint32_t, 16> pal{};
        for (std::size_t i = 0; i < 16; ++i) {
            std::uint32_t rgb = hw_rgb(s.palette[i]);
            // Bytes R, G, B, A in memory, as ImageData wants them.
            pal[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
        }
        Rect r = dirty;
        if (pal != palette_) {
            palette_ = pal;
            r = Rect::full();
        }
        r.l = std::max(r.l, 0);
        r.t = std::max(r.t, 0);
        r.r = std::min(r.r, SCREEN_W - 1);
        r.b = std::min(r.b, SCREEN_H - 1);
        if (r.empty()) return;
        for (int y = r.t; y <= r.b; ++y) {
            const std::uint8_t* src = &s.px[static_cast<std::size_t>(y * SCREEN_W)];
            std::uint32_t* dst = &rgba_[static_cast<std::size_t>(y * SCREEN_W)];
            for (int x = r.l; x <= r.r; ++x) dst[x] = palette_[src[x] & 15];
        }
        qor_web_present(reinterpret_cast<const std::uint8_t*>(rgba_.data()), r.l, r.t, r.r - r.l + 1,
                        r.b - r.t + 1);
    }

    // The browser draws its own pointer over the canvas, where the user's
    // hand put it; the driver only says whether it is to be seen.
    void show_cursor(bool shown, int, int) override {
        if (shown == cursor_shown_) return;
        cursor_shown_ = shown;
        qor_web_cursor(shown ? 1 : 0);
    }

    // A page may not move the user's pointer: the driver's position moves alone.
    void warp(int, int) override {}

private:
    bool opened_ = false;
    bool cursor_shown_ = false;
    std::array<std::uint32_t, 16> palette_{};
    std::array<std::uint32_t, SCREEN_W * SCREEN_H> rgba_{};
};

struct Audio final : Speaker {
    bool enabled = true;
    void tone(std::int64_t at_ms, unsigned hz, bool late) override {
        qor_web_tone(static_cast<double>(at_ms), hz, enabled ? 1 : 0, late ? 1 : 0);
    }
};

class Events final : public Input {
public:
    PageClock* clock = nullptr;
    bool live = false;

    void wait(std::int64_t deadline, bool until_input) override {
        if (!live) return;
        run_wait(*this, keys_, deadline, until_input, clock->virtual_time ? 0 : handover::FEED_PAUSE_MS);
    }

    void reset() {
        keys_.reset();
        handover::reset();
    }

    // The event source of run_wait (wait_loop.h).
    std::int64_t now_ms() { return clock->now_ms(); }

    bool next_event() {
        if (next_ >= count_) {
            next_ = 0;
            count_ = qor_web_events(queue_.data(), static_cast<int>(queue_.size() / 5));
            if (count_ == 0) return false;
        }
        const std::int32_t* e = &queue_[static_cast<std::size_t>(next_ * 5)];
        ++next_;
        handle(e);
        return true;
    }

    void sleep(const SleepAsk& ask) {
        if (!clock->virtual_time) {
            sleep_for(ask.ms(), ask.for_input);
            return;
        }
        // On the virtual clock nothing comes from outside in time of its
        // own: a delay is over at once (the browser's turn comes as the wait
        // ends); in a wait for input that the feeder had nothing for, time
        // goes on towards the deadline, slowly enough that the page stays idle.
        if (!ask.for_input) {
            clock->virtual_ms = std::max(clock->virtual_ms, ask.wake);
            return;
        }
        clock->virtual_ms = std::min(ask.deadline, clock->virtual_ms + 100);
        sleep_for(10, true);
    }

    void pause(int ms) { sleep_for(ms); }

    void between_events(std::int64_t, std::int64_t*) {}

    // On the virtual clock the waits follow each other without a sleep (the
    // feeder's input, the delays passed at once): the browser gets its turn
    // at least every YIELD_EVERY_MS. On the real clock a wait that passes
    // time sleeps, and one that ends at once (a poll of the keyboard) must
    // not give the thread away, or polling code would run a quarter slower.
    void after_wait() {
        if (clock->virtual_time) yield_if_due();
    }

private:
    void sleep_for(int ms, bool for_input = false) {
        qor_web_sleep(ms, for_input ? 1 : 0);
        last_yield_ = qor_web_now();
    }

    void yield_if_due() {
        if (qor_web_now() - last_yield_ >= YIELD_EVERY_MS) sleep_for(0);
    }

    void handle(const std::int32_t* e) {
        std::int64_t now = clock->now_ms();
        switch (e[0]) {
            case KEY_DOWN:
                // The page sends the key translator's own modifier bits.
                keys_.key_down(e[1], static_cast<unsigned>(e[2]), e[3] != 0, now);
                if (e[4] > 0) keys_.text(cp866::utf8_of(static_cast<char32_t>(e[4])), now);
                handover::keys(keys_);
                break;
            case KEY_UP:
                keys_.key_up(e[1], now);
                handover::keys(keys_);
                break;
            case MOUSE_MOVE:
                handover::pointer(e[1], e[2]);
                break;
            case MOUSE_BUTTON:
                handover::button(e[3], e[4] != 0, handover::Spot{e[1], e[2]});
                break;
            case BLUR:
                keys_.reset();
                break;
            case TEXT:
                // Each character gets the key that carries it, as typed text does.
                if (e[1] > 0) keys_.text(cp866::utf8_of(static_cast<char32_t>(e[1])), now);
                handover::keys(keys_);
                break;
            case RESTART:
                // Left as the exit leaves, its shutdown and all; the page
                // then starts the program again. A match that began since
                // the page asked goes on (the page learnt of it too).
                if (!match_on) dos::exit(0);
                break;
            default:
                break;
        }
    }

    KeyTranslator keys_;
    std::array<std::int32_t, 5 * 64> queue_{};
    int next_ = 0, count_ = 0;
    double last_yield_ = 0;
};

PageClock clock_store;
Canvas canvas_store;
Audio audio_store;
Events events_store;
bool running = false;

// A write the browser refuses is a failed save, told in the game's window.
bool sync_storage() { return qor_web_sync_storage() != 0; }

// The sound switch, in the page's settings in the browser's storage.
struct PageKeeper final : Keeper {
    std::optional<bool> sound() override {
        const int kept = qor_web_kept_sound();
        if (kept < 0) return std::nullopt;
        return kept != 0;
    }
    void keep_sound(bool on) override { qor_web_keep_sound(on ? 1 : 0); }
} keeper_store;

struct PageSession final : Session {
    void match_under_way(bool on) override {
        if (on == match_on) return;
        match_on = on;
        qor_web_match(on ? 1 : 0);
    }
} session_store;

}  // namespace

bool start(const BackendOptions& opt, std::string*) {
    clock_store = PageClock{};
    // Self-play in the page runs on the game's own clock.
    clock_store.virtual_time = feeder() != nullptr;
    audio_store.enabled = opt.sound && !clock_store.virtual_time;
    events_store.clock = &clock_store;
    events_store.reset();
    events_store.live = true;
    match_on = false;

    Backend b;
    b.clock = &clock_store;
    b.input = &events_store;
    b.video = &canvas_store;
    b.pointer = &canvas_store;
    b.speaker = &audio_store;
    b.keeper = &keeper_store;
    b.session = &session_store;
    install(b);
    set_storage_flusher(&sync_storage);
    running = true;
    return true;
}

void stop() {
    if (!running) return;
    running = false;
    events_store.live = false;
    qor_web_tone(static_cast<double>(clock_store.now_ms()), 0, 0, 0);
    canvas_store.close();
    set_storage_flusher(nullptr);
    qor_web_release_storage();
}

}  // namespace plat::web
