/*
 * Turns the command line's options into the arena's, runs the matches and prints the result. The
 * trace file is opened before the run and closed before the JSON line is printed, so standard
 * output carries no result when closing the trace fails.
 */
#include "app/arena_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/arena.h"
#include "platform/output_file.h"
#include "state/language.h"

int arena_main(const Options& options) {
    ArenaOptions a;
    a.matches = options.arena;
    // An empty option leaves the default from ArenaOptions in force, such as expert for the
    // player.
    if (!options.player.empty()) a.player = options.player;
    if (!options.opponent.empty()) a.opponent = options.opponent;
    a.seed = options.seed;
    a.jobs = options.jobs;
    if (!options.expert_model.empty()) a.expert_model = options.expert_model;
    a.trace = options.trace;

    // The trace is opened first, so a path that cannot be written is told
    // before the matches are played.
    plat::OutputFile trace;
    if (!a.trace.empty() && !trace.open(a.trace.c_str(), in_lang<const char*>("ход игры", "trace"))) {
        std::fprintf(stderr, "qor: %s\n",
                     lang_format("не удалось записать ход игры в '%s': %s", "cannot write trace '%s': %s",
                                 a.trace.c_str(), std::strerror(trace.error))
                         .c_str());
        // Status 2 tells that no match was played, unlike 1, which comes after the run.
        return 2;
    }
    const ArenaResult r = run_arena(a);
    if (trace.is_open()) {
        trace.put(r.trace);
        if (!trace.close()) {
            std::fprintf(stderr, "qor: %s\n", trace.failure().c_str());
            return 1;
        }
    }
    std::printf("%s\n", arena_json(a, r).c_str());
    return 0;
}
