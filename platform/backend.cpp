/*
 * Holds the installed backend and routes screen, title, settings and speaker calls to it; a
 * service whose pointer is null is skipped. The speaker path also remembers the current pitch and
 * its start, because a tone's length is known only when the pitch next changes, and the log line
 * is written then.
 */
#include "platform/backend.h"

#include <cstdio>

#include "platform/core.h"
#include "platform/cp866.h"
#include "platform/language.h"
#include "platform/output_file.h"

namespace plat {
namespace {

Backend current;

// The tone log: one line per tone once it has ended.
OutputFile tone_log;
std::int64_t tone_start = 0;
unsigned tone_hz = 0;

Feeder current_feeder = nullptr;

}  // namespace

void set_feeder(Feeder f) { current_feeder = f; }

Feeder feeder() { return current_feeder; }

// Copies the pointers only, so the service objects must outlive their use here.
void install(const Backend& b) { current = b; }

const Backend& backend() { return current; }

void present_screen() {
    Surface& s = screen();
    if (!s.graphics || s.dirty.empty() || !current.video) return;
    Rect r = s.dirty;
    // Cleared before the call, so an area marked while presenting is not wiped afterwards.
    s.dirty = Rect{};
    current.video->present(s, r);
}

void title_for_player(const char* cp866_name) {
    std::string name = cp866_name ? cp866_name : "";
    // Names are kept padded to their field with spaces.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
    std::string title = "Qor";
    if (!name.empty()) title += " \u2014 " + cp866::to_utf8(name);
    if (current.video) current.video->title(title);
}

std::optional<bool> kept_sound() { return current.keeper ? current.keeper->sound() : std::nullopt; }

void match_under_way(bool on) {
    if (current.session) current.session->match_under_way(on);
}

void keep_sound(bool on) {
    if (current.keeper) current.keeper->keep_sound(on);
}

bool open_tone_log(const char* path) {
    if (!path) return close_tone_log();
    return tone_log.open(path, in_lang<const char*>("журнал звуков", "tone log"));
}

bool close_tone_log(std::string* failure) {
    bool ok = tone_log.close();
    if (!ok && failure) *failure = tone_log.failure();
    // Comes after the failure text is read, since this replaces the object that holds it.
    tone_log = OutputFile{};
    return ok;
}

void speaker_set(std::int64_t at_ms, unsigned hz, bool late) {
    // Repeating a pitch leaves the running tone and its start alone. 440 at 1000 ms, then 0 at
    // 1250, logs "1000 440 250"; silence gets no line.
    if (hz == tone_hz) return;
    if (tone_hz != 0 && tone_log.is_open()) {
        char line[64];
        std::snprintf(line, sizeof line, "%lld %u %lld\n", static_cast<long long>(tone_start), tone_hz,
                      static_cast<long long>(at_ms - tone_start));
        tone_log.put(line);
    }
    tone_hz = hz;
    tone_start = at_ms;
    if (current.speaker) current.speaker->tone(at_ms, hz, late);
}

}  // namespace plat
