// The program's entry: the command line, the backend, then the game.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/demo.h"
#include "app/bot.h"
#include "app/options.h"
#include "app/record.h"
#include "app/run_options.h"
#include "app/trace.h"
#include "engine/deal.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/start.h"
#include "records/distributed.h"

namespace {

Options options;

void run_selected() {
    if (options.demo) run_demo();
    else MainLoop();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    if (!parse_options(args, &options, &error)) {
        std::fprintf(stderr, "qor: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("qor %s\n", QOR_VERSION);
        return 0;
    }
    if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) {
        std::fprintf(stderr, "qor: cannot enter directory '%s'\n", options.dir.c_str());
        return 2;
    }
    if (options.reset_records) {
        std::string message;
        bool reset = ResetRecords(&message);
        std::fprintf(reset ? stdout : stderr, "qor: %s\n", message.c_str());
        return reset ? 0 : 1;
    }
    if (!options.tones.empty() && !plat::open_tone_log(options.tones.c_str())) {
        std::fprintf(stderr, "qor: cannot write tone log '%s'\n", options.tones.c_str());
        return 2;
    }
    if (!options.trace.empty() && !trace_open(options.trace.c_str())) {
        std::fprintf(stderr, "qor: cannot write trace '%s'\n", options.trace.c_str());
        return 2;
    }
    plat::set_mouse_absent(options.no_mouse);
    RUN.seed_given = options.seed_given;
    RUN.seed = options.seed;
    RUN.bot_matches = options.bot;
    RUN.bot_seed = options.bot_seed;
    RUN.bot_chaos = options.bot_chaos;
    if (RUN.bot_matches > 0) start_bot();

    plat::BackendOptions bo;
    bo.headless = options.headless;
    bo.script = options.script;
    bo.fullscreen = options.fullscreen;
    bo.sound = !options.no_sound;
    if (!plat::start_backend(bo, &error)) {
        std::fprintf(stderr, "qor: %s\n", error.c_str());
        return 2;
    }
    if (!options.record.empty() && !record_open(options.record.c_str(), &error)) {
        std::fprintf(stderr, "qor: %s\n", error.c_str());
        plat::stop_backend();
        return 2;
    }
    // A script may carry the seed of the run it was recorded from.
    if (!RUN.seed_given) {
        if (auto seed = plat::script_seed()) {
            RUN.seed_given = true;
            RUN.seed = *seed;
        }
    }
    int status = dos::run_main(run_selected);
    record_close();
    plat::stop_backend();
    plat::open_tone_log(nullptr);
    trace_close();
    return status;
}
