/*
 * Turns the command line into an Options value in two passes. The first walks the arguments,
 * matching each against three tables: plain flags, options with a text value, and options with a
 * number in a range. The second checks the values and their combinations, which has to wait until
 * the whole line is read because options may come in any order. The first problem found ends the
 * parse with one message in the language of the moment. lang_asked searches the same arguments
 * separately, so the language can be known even when the parse fails.
 */
#include "app/options.h"

#include <utility>

#include "app/arena.h"
#include "state/language.h"
#include "state/level.h"
#include "usage_text.h"

namespace {

// The pointer to member says where the answer goes, so a new flag needs just a field in Options
// and a row in FLAGS.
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
    {"--settings", &Options::settings},
    {"--lang", &Options::lang},
    {"--player", &Options::player},
    {"--opponent", &Options::opponent},
    {"--expert-model", &Options::expert_model},
};

// A decimal number from lo to hi, all of the text.
bool parse_number(const std::string& text, unsigned long lo, unsigned long hi, unsigned long* out) {
    // Ten characters are enough for 4294967295, the largest bound in NUMERIC. The limit counts
    // leading zeros too, so eleven zeros are refused, and an empty text is no number.
    if (text.empty() || text.size() > 10) return false;
    unsigned long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned long>(c - '0');
    }
    // Checked before *out is written, so a refused number leaves the caller's value alone: "101"
    // for --volume fails against 0..100.
    if (v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Both bounds are inclusive. A lower bound of 1, as for --bot, --arena and --jobs, keeps 0 free to
// mean "not given" in the checks after the loop.
struct Numeric {
    const char* name;
    unsigned long lo, hi;
};
constexpr Numeric NUMERIC[] = {
    {"--seed", 0, 4294967295ul},
    {"--bot", 1, 100000000ul},
    {"--bot-seed", 0, 4294967295ul},
    {"--volume", 0, 100},
    {"--arena", 1, 100000000ul},
    {"--jobs", 1, 1024},
};

}  // namespace

// On failure *out keeps what was read before the wrong argument; main relies on this to find the
// settings file, and then parses again into a fresh Options to get the message in the chosen
// language.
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
                // Refusing an empty value lets the later checks read an empty string as "option
                // not given".
                if (i + 1 >= args.size() || args[i + 1].empty()) {
                    *error = lang_format("параметру %s нужно значение", "option %s needs a value", v.name);
                    return false;
                }
                // Steps over the value, so the next round starts at the following option. The
                // value is taken as it stands, even with leading dashes: "--dir --demo" sets dir
                // to "--demo" and leaves demo off.
                out->*v.field = args[++i];
                known = true;
            }
        }
        for (const Numeric& n : NUMERIC) {
            if (a != n.name) continue;
            unsigned long v = 0;
            if (i + 1 >= args.size() || !parse_number(args[i + 1], n.lo, n.hi, &v)) {
                *error = lang_format("параметру %s нужно число от %lu до %lu",
                                     "option %s needs a number from %lu to %lu", n.name, n.lo, n.hi);
                return false;
            }
            ++i;
            known = true;
            if (a == "--seed") {
                out->seed_given = true;
                out->seed = static_cast<unsigned>(v);
            } else if (a == "--bot") {
                out->bot = static_cast<int>(v);
            } else if (a == "--arena") {
                out->arena = static_cast<long>(v);
            } else if (a == "--jobs") {
                out->jobs = static_cast<int>(v);
            } else if (a == "--volume") {
                out->volume_given = true;
                out->volume = static_cast<int>(v);
            } else {
                // Takes whatever name the branches above leave, which today is --bot-seed alone. A
                // new row in NUMERIC needs its own branch, or its number would land here.
                out->bot_seed = static_cast<unsigned>(v);
            }
        }
        if (!known) {
            *error = lang_format("неизвестный параметр '%s' (см. qor --help)",
                                 "unknown option '%s' (see qor --help)", a.c_str());
            return false;
        }
    }
    if (!out->lang.empty() && !lang_from_name(out->lang)) {
        *error = lang_format("параметр --lang принимает ru или en, а не '%s'",
                             "option --lang takes ru or en, not '%s'", out->lang.c_str());
        return false;
    }
    // Outside the arena --opponent is the game's level: no random computer.
    if (out->arena == 0 && !out->opponent.empty() && !level_from_name(out->opponent)) {
        *error = lang_format("параметр --opponent принимает classic или expert, а не '%s'",
                             "option --opponent takes classic or expert, not '%s'", out->opponent.c_str());
        return false;
    }
    if (out->bot_chaos && out->bot == 0) {
        *error = in_lang<std::string>("параметру --bot-chaos нужен --bot", "option --bot-chaos needs --bot");
        return false;
    }
    // With no arena, --opponent has already passed the narrower level check above; here the wider
    // set of policies matters for the arena's two seats.
    for (const auto& [option, policy] : {std::pair{"--player", &out->player}, std::pair{"--opponent", &out->opponent}}) {
        if (!policy->empty() && !known_policy(*policy)) {
            *error = lang_format("параметр %s принимает classic, expert или random, а не '%s'",
                                 "option %s takes classic, expert or random, not '%s'", option, policy->c_str());
            return false;
        }
    }
    if (!out->expert_model.empty() && !known_expert_model(out->expert_model)) {
        *error = lang_format("параметр --expert-model принимает told, person или rules, а не '%s'",
                             "option --expert-model takes told, person or rules, not '%s'",
                             out->expert_model.c_str());
        return false;
    }
    // jobs can stand for "given" here because its range starts at 1.
    if (out->arena == 0 && (!out->player.empty() || out->jobs != 0 || !out->expert_model.empty())) {
        *error = in_lang<std::string>("параметрам --player, --jobs и --expert-model нужен --arena",
                                      "options --player, --jobs and --expert-model need --arena");
        return false;
    }
    // Comes before the --script check below, so --arena with --script gets this message whether or
    // not --headless is there.
    if (out->arena != 0 && (out->bot != 0 || !out->script.empty() || !out->record.empty() ||
                            !out->settings.empty() || out->demo)) {
        *error = in_lang<std::string>(
            "--arena играет сам, без окна и файлов игры: без --bot, --script, --record, --settings и --demo",
            "--arena plays on its own, with no window or game files: not with --bot, --script, --record, "
            "--settings or --demo");
        return false;
    }
    if (!out->script.empty() && !out->headless) {
        *error = in_lang<std::string>("параметру --script нужен --headless", "option --script needs --headless");
        return false;
    }
    return true;
}

// Made at build time from data/manual/qor.txt and qor.ru.txt, the sources of
// the manual pages too.
const char* usage_text() { return in_lang<const char*>(USAGE_TEXT_RU, USAGE_TEXT_EN); }

std::optional<Lang> lang_asked(const std::vector<std::string>& args) {
    // Stops one short of the end, so a closing --lang with no value after it counts as not asked.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--lang") return lang_from_name(args[i + 1]);
    return std::nullopt;
}
