#include "platform/backend.h"

#include <cstdio>

#include "platform/core.h"

namespace plat {
namespace {

Backend current;

// The tone log: one line per tone once it has ended.
std::FILE* tone_log = nullptr;
std::int64_t tone_start = 0;
unsigned tone_hz = 0;

Feeder current_feeder = nullptr;

}  // namespace

void set_feeder(Feeder f) { current_feeder = f; }

Feeder feeder() { return current_feeder; }

void install(const Backend& b) { current = b; }

const Backend& backend() { return current; }

void present_screen() {
    Surface& s = screen();
    if (!s.graphics || s.dirty.empty() || !current.video) return;
    Rect r = s.dirty;
    s.dirty = Rect{};
    current.video->present(s, r);
}

bool open_tone_log(const char* path) {
    if (tone_log) std::fclose(tone_log);
    tone_log = path ? std::fopen(path, "w") : nullptr;
    return tone_log != nullptr || path == nullptr;
}

void speaker_set(std::int64_t at_ms, unsigned hz) {
    if (hz == tone_hz) return;
    if (tone_hz != 0 && tone_log) {
        std::fprintf(tone_log, "%lld %u %lld\n", static_cast<long long>(tone_start), tone_hz,
                     static_cast<long long>(at_ms - tone_start));
        std::fflush(tone_log);
    }
    tone_hz = hz;
    tone_start = at_ms;
    if (current.speaker) current.speaker->tone(at_ms, hz);
}

}  // namespace plat
