/*
 * Keeps the level being played apart from the one chosen for later. begin_match_level copies
 * LEVEL_NEXT to LEVEL; from match_under_way until match_ended, MATCH_ON makes choose_level change
 * LEVEL_NEXT alone. NAMED spares the trace a repeated name.
 */
#include "state/level.h"

#include "state/trace.h"

namespace {

// The computer the trace named last.
i16 NAMED = LEVEL_CLASSIC;

}  // namespace

std::optional<i16> level_from_name(std::string_view name) {
    if (name == "classic") return LEVEL_CLASSIC;
    if (name == "expert") return LEVEL_EXPERT;
    return std::nullopt;
}

const char* level_name(i16 level) { return level == LEVEL_EXPERT ? "expert" : "classic"; }

void choose_level(i16 level) {
    LEVEL_NEXT = level;
    if (MATCH_ON == 0) LEVEL = level;
}

void begin_match_level() {
    LEVEL = LEVEL_NEXT;
    MATCH_ON = 0;
}

void match_under_way() {
    MATCH_ON = 1;
    if (LEVEL == NAMED) return;
    trace_computer(level_name(LEVEL));
    NAMED = LEVEL;
}

void level_named_in_trace(i16 level) { NAMED = level; }

void match_ended() { MATCH_ON = 0; }
