// The seam between the platform services and the machine underneath: one small
// interface per service, implemented once by each backend (platform/sdl: a
// window with keyboard, mouse and audio; platform/headless: a script, a
// virtual clock and screenshots; platform/web: a page). A backend is chosen
// once at start-up with install(); the services of dos.h, bios.h and graph.h
// then run on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/window_place.h"

namespace plat {

// Milliseconds on the backend's clock (real or virtual).
struct Clock {
    virtual ~Clock() = default;
    virtual std::int64_t now_ms() = 0;
};

// The source of keys and mouse events. wait() takes events and hands them to
// the sinks below until `deadline` (on the backend's clock) has come or, when
// until_input is true, an input has arrived: a key into the buffer or a change
// of the mouse buttons. At most one change of the mouse buttons is handed over
// per call, so that a press and its release are never seen as one reading. A
// request to close the program ends it with dos::exit(0). A backend hands its
// events over through platform/handover.h, which keeps these rules.
struct Input {
    virtual ~Input() = default;
    virtual void wait(std::int64_t deadline, bool until_input) = 0;
};

// The screen the user looks at.
struct Video {
    virtual ~Video() = default;
    virtual void open() = 0;   // graphics mode: the window appears
    virtual void close() = 0;  // text mode again: the window goes
    // Shows what changed inside `dirty` (palette changes come with the full screen).
    virtual void present(const Surface& s, const Rect& dirty) = 0;
    // The name the desktop shows for the window (UTF-8); a backend without
    // one ignores it.
    virtual void title(const std::string& utf8) { (void)utf8; }
};

// The mouse pointer the user sees; the driver's state lives in the core.
struct Pointer {
    virtual ~Pointer() = default;
    // The cursor, drawn over the screen (never into it) at the driver's position.
    virtual void show_cursor(bool shown, int x, int y) = 0;
    // Moves the pointer the user sees, as when the game sets its position.
    virtual void warp(int x, int y) = 0;
};

// The PC speaker: from the moment `at_ms` of the game clock on, a square wave
// of hz (0: silence). Calls come in time order. `late`: the switching comes
// later than the game's own timing asked, because the program was given its
// time too late and the game clock caught up with the backend's; the tone
// before it has lasted that much longer.
struct Speaker {
    virtual ~Speaker() = default;
    virtual void tone(std::int64_t at_ms, unsigned hz, bool late) = 0;
};

// What a backend keeps of the player's settings by itself: the page keeps
// them in the browser's storage. (The window's settings are the program's
// own file, read and written by the program.)
struct Keeper {
    virtual ~Keeper() = default;
    // The sound switch as the player left it; none when never switched.
    virtual std::optional<bool> sound() = 0;
    // Stores the switch at once: a page may be closed at any moment.
    virtual void keep_sound(bool on) = 0;
};

// A backend that can start the game anew by itself (the page does, in
// another language): the game tells it whether a match is under way, so
// that it starts anew only while none is.
struct Session {
    virtual ~Session() = default;
    virtual void match_under_way(bool on) = 0;
};

struct Backend {
    Clock* clock = nullptr;
    Input* input = nullptr;
    Video* video = nullptr;
    Pointer* pointer = nullptr;
    Speaker* speaker = nullptr;  // nullptr: silent
    Keeper* keeper = nullptr;    // nullptr: the program keeps the settings
    Session* session = nullptr;  // nullptr: the game is started only by its user
};

// What the program asks of the backend it starts (platform/start.h): each
// backend's start takes these.
struct BackendOptions {
    bool headless = false;
    std::string script;     // headless: the input script (empty: none)
    bool fullscreen = false;
    bool sound = true;      // false: the speaker stays silent
    int volume = 100;       // the speaker's loudness, 0..100 of its full level
    // The window's size and position to open it with (fullscreen above
    // decides the full screen); none: the default size, centred.
    std::optional<WindowPlace> place;
    // Files no output of the backend (a script's screenshot) may write.
    std::vector<std::string> protected_files;
};

void install(const Backend& b);
const Backend& backend();

// Sinks for input: the backends feed them through handover.h, a feeder directly.
void key_arrived(std::uint16_t code);      // into the keyboard buffer (dropped when full)
void pointer_moved(int x, int y);          // pointer position in screen pixels, unclamped
void buttons_changed(int mask);            // bit 0 left, bit 1 right
// The driver's current view, for drawing the cursor.
struct MouseView {
    int x, y;
    bool shown;
};
MouseView mouse_view();

// A source of input that takes over when nothing else gives any (the
// self-play driver): a backend calls it (through handover::feed) when the
// program waits for input and its own input (the script, or the user in the
// window) has nothing; it hands input to the sinks above and returns false
// when it has none to give.
using Feeder = bool (*)();
void set_feeder(Feeder f);
Feeder feeder();

// Names the window after the game and the player signed in (cp866 bytes,
// trailing spaces left out; empty: nobody signed in yet).
void title_for_player(const char* cp866_name);

// The sound switch as the backend kept it; none when it keeps none.
std::optional<bool> kept_sound();
// The player switched the sound: a backend that keeps it stores it.
void keep_sound(bool on);

// A match begins (a player has signed in) or none is under way any more
// (back at the sign-in): told to a backend that starts the game anew.
void match_under_way(bool on);

// Logs every tone as "start_ms hz length_ms" lines to the file (nullptr: off).
bool open_tone_log(const char* path);
// Stops the tone log; false when a write to it failed, with "cannot write
// PATH: REASON" in *failure.
bool close_tone_log(std::string* failure = nullptr);

}  // namespace plat
