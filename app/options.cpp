#include "app/options.h"

namespace {

struct Flag {
    const char* name;
    bool Options::*field;
};
struct Valued {
    const char* name;
    std::string Options::*field;
};

constexpr Flag FLAGS[] = {
    {"--help", &Options::help},         {"--version", &Options::version},
    {"--demo", &Options::demo},         {"--headless", &Options::headless},
    {"--fullscreen", &Options::fullscreen}, {"--no-mouse", &Options::no_mouse},
    {"--no-sound", &Options::no_sound},
    {"--reset-records", &Options::reset_records},
    {"--bot-chaos", &Options::bot_chaos},
};
const Valued VALUED[] = {
    {"--script", &Options::script},
    {"--tones", &Options::tones},
    {"--dir", &Options::dir},
    {"--trace", &Options::trace},
    {"--record", &Options::record},
};

// A decimal number from lo to hi, all of the text.
bool parse_number(const std::string& text, unsigned long lo, unsigned long hi, unsigned long* out) {
    if (text.empty() || text.size() > 10) return false;
    unsigned long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned long>(c - '0');
    }
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

struct Numeric {
    const char* name;
    unsigned long lo, hi;
};
constexpr Numeric NUMERIC[] = {
    {"--seed", 0, 4294967295ul},
    {"--bot", 1, 100000000ul},
    {"--bot-seed", 0, 4294967295ul},
};

}  // namespace

bool parse_options(const std::vector<std::string>& args, Options* out, std::string* error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool known = false;
        for (const Flag& f : FLAGS) {
            if (a == f.name) {
                out->*f.field = true;
                known = true;
            }
        }
        for (const Valued& v : VALUED) {
            if (a == v.name) {
                if (i + 1 >= args.size() || args[i + 1].empty()) {
                    *error = std::string("option ") + v.name + " needs a value";
                    return false;
                }
                out->*v.field = args[++i];
                known = true;
            }
        }
        for (const Numeric& n : NUMERIC) {
            if (a != n.name) continue;
            unsigned long v = 0;
            if (i + 1 >= args.size() || !parse_number(args[i + 1], n.lo, n.hi, &v)) {
                *error = std::string("option ") + n.name + " needs a number from " +
                         std::to_string(n.lo) + " to " + std::to_string(n.hi);
                return false;
            }
            ++i;
            known = true;
            if (a == "--seed") {
                out->seed_given = true;
                out->seed = static_cast<unsigned>(v);
            } else if (a == "--bot") {
                out->bot = static_cast<int>(v);
            } else {
                out->bot_seed = static_cast<unsigned>(v);
            }
        }
        if (!known) {
            *error = "unknown option '" + a + "' (see qor --help)";
            return false;
        }
    }
    if (out->bot_chaos && out->bot == 0) {
        *error = "option --bot-chaos needs --bot";
        return false;
    }
    if (!out->script.empty() && !out->headless) {
        *error = "option --script needs --headless";
        return false;
    }
    return true;
}

const char* usage_text() {
    return "Usage: qor [options]\n"
           "A card game for one player against the computer.\n"
           "\n"
           "  --help            show this text and leave\n"
           "  --version         show the version and leave\n"
           "  --dir DIR         play in DIR (its data files and records)\n"
           "  --fullscreen      start in full screen (Alt+Enter or F11 toggles)\n"
           "  --no-mouse        play as if no mouse were present\n"
           "  --no-sound        keep the speaker silent\n"
           "  --headless        no window and no audio, a virtual clock\n"
           "  --script FILE     headless: play FILE as the keyboard and mouse\n"
           "  --tones FILE      write every tone (start ms, Hz, length ms) to FILE\n"
           "  --seed N          seed the game's generator with N (a reproducible game)\n"
           "  --trace FILE      write the play trace (JSON Lines) to FILE\n"
           "  --record FILE     write the run's seed and input to FILE as an input script;\n"
           "                    qor --headless --script FILE plays the same game again\n"
           "  --bot N           let the self-play driver play N matches, then leave\n"
           "  --bot-seed N      seed of the self-play driver's own choices\n"
           "  --bot-chaos       the driver also opens every window from every wait,\n"
           "                    answers queries both ways and changes the player\n"
           "  --demo            draw the graphics test screen and wait for a key\n"
           "  --reset-records   set qor.sav and qor.sum aside under dated names, put\n"
           "                    ten empty places in their stead, and leave (for records\n"
           "                    the start-up refuses); play by starting qor again\n"
           "\n"
           "Relative paths of the files named are taken from DIR. Exit status: 0 the\n"
           "player left; 1 a data file was refused or a named file could not be written;\n"
           "2 a wrong option, an unreadable script, or an output that would overwrite\n"
           "one of the game's files; 3 a script ended while the game waited; 4 another\n"
           "game runs in the directory.\n";
}
