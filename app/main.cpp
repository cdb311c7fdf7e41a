// The program's entry: the command line, the backend, then the game.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/arena_main.h"
#include "app/bot.h"
#include "app/busy_window.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/level.h"
#include "app/options.h"
#include "app/record.h"
#include "app/startup.h"
#include "state/run_options.h"
#include "state/settings.h"
#include "state/trace.h"
#include "engine/deal.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/dir_lock.h"
#include "platform/dos.h"
#include "platform/paths.h"
#include "platform/start.h"
#include "recfiles/distributed.h"
#include "recfiles/safe_save.h"
#include "records/protect.h"
#include "records/records_file.h"

namespace {

Options options;

void run_selected() {
    if (options.demo) {
        run_demo();
        return;
    }
    // The start-up once; a change of player goes back into the main loop only.
    Begin();
    MainLoop();
}

// Exit status when another program has the game directory in use.
constexpr int STATUS_BUSY = 4;

std::string current_directory() {
    char buf[4096];
    return ::getcwd(buf, sizeof buf) ? buf : ".";
}

// Only the game itself shows a window; a tool's run (--reset-records,
// self-play, headless) is answered on the terminal alone.
bool plays_in_a_window() { return !options.headless && options.bot == 0 && !options.reset_records; }

// The player's message when another game runs in this directory: on the
// terminal, and in a box of its own when the game was to open a window.
int refuse_second_start() {
    const std::string message =
        lang_format("Игра уже запущена в каталоге %s. Вернитесь к ней или запустите игру в другом каталоге (--dir).",
                    "The game is already running in the directory %s. Go back to it or start the game in "
                    "another directory (--dir).",
                    current_directory().c_str());
    std::fprintf(stderr, "qor: %s\n", message.c_str());
    if (plays_in_a_window()) {
        plat::BackendOptions bo;
        bo.fullscreen = options.fullscreen;
        bo.sound = false;
        std::string error;
        if (plat::start_backend(bo, &error)) {
            show_directory_in_use(current_directory());
            plat::stop_backend();
        }
    }
    return STATUS_BUSY;
}

// A trace, a recording or a tone log must never take the place of one of the
// game's files: that would destroy the records or a data file. Nor may two
// files of the run be one file: the one written last would leave nothing of
// the other (a settings file over the trace, a recording over its script).
bool outputs_spare_the_game_files(std::string* error) {
    const std::vector<std::string> own = game_file_names();
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--trace", &options.trace}, {"--record", &options.record}, {"--tones", &options.tones},
        {"--settings", &options.settings}};
    for (const auto& [option, path] : outputs) {
        if (path->empty() || !plat::names_one_of(*path, own)) continue;
        *error = lang_format("%s '%s': так был бы перезаписан один из файлов самой игры; выберите другой путь",
                             "%s '%s' would overwrite one of the game's own files; choose another path", option,
                             path->c_str());
        return false;
    }
    const std::pair<const char*, const std::string*> files[] = {
        {"--script", &options.script}, {"--trace", &options.trace},       {"--record", &options.record},
        {"--tones", &options.tones},   {"--settings", &options.settings}};
    for (std::size_t i = 0; i < std::size(files); ++i)
        for (std::size_t j = i + 1; j < std::size(files); ++j) {
            if (!plat::same_file(*files[i].second, *files[j].second)) continue;
            *error = lang_format("%s и %s называют один и тот же файл ('%s'); выберите разные пути",
                                 "%s and %s name the same file ('%s'); choose different paths", files[i].first,
                                 files[j].first, files[j].second->c_str());
            return false;
        }
    return true;
}

// Closes the run's output files; false (each failure told) when one of them
// could not be written whole.
bool close_outputs() {
    bool ok = true;
    std::string failure;
    auto check = [&](bool closed) {
        if (closed) return;
        std::fprintf(stderr, "qor: %s\n", failure.c_str());
        ok = false;
    };
    check(record_close(&failure));
    plat::stop_backend();
    check(plat::close_tone_log(&failure));
    check(trace_close(&failure));
    return ok;
}

// The settings this run keeps: the file --settings names, else the player's
// own for a game a person plays in a window. Headless runs and self-play
// keep none, so that each of them goes the same way every time.
struct KeptSettings {
    std::string file;           // empty: none kept; else a full path
    Settings read;              // as the file gave them
    SettingsFound found = SettingsFound::Missing;
    bool started_fullscreen = false;
} kept;

// `path` as the run will take it once it is in --dir: relative paths are
// taken from DIR. Whole, so that it holds before and after the change of
// directory.
std::string in_game_dir(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::string dir = options.dir.empty() ? current_directory()
                      : options.dir[0] == '/' ? options.dir
                                              : current_directory() + "/" + options.dir;
    return dir + "/" + path;
}

// Reads the settings this run keeps, before anything is said, since they
// hold the language of every message; a damaged file's warning is told by
// tell_settings_warning once the run is sure to go on.
void read_settings() {
    kept.file = in_game_dir(options.settings);
    // (The page keeps the player's settings in the browser's storage.)
    if (kept.file.empty() && !options.headless && options.bot == 0 && options.arena == 0 &&
        !plat::backends_keep_settings())
        kept.file = settings_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (kept.file.empty()) return;
    kept.read = load_settings(kept.file, nullptr, &kept.found);
    // The sound switch and the opponent start as they were left.
    SND = kept.read.sound ? 1 : 0;
    if (kept.read.expert) choose_level(LEVEL_EXPERT);
}

// The settings file's warning (one line), in the language now chosen.
void tell_settings_warning() {
    if (kept.file.empty()) return;
    std::string warning;
    load_settings(kept.file, &warning);
    if (!warning.empty()) std::fprintf(stderr, "qor: %s\n", warning.c_str());
}

// The language of the run, settled before its first message: --lang, also
// on a command line that is wrong otherwise; else the language kept in the
// settings this run keeps (judged from the options read, on a wrong command
// line those before the wrong one); else Russian.
void choose_language(const std::vector<std::string>& args) {
    if (std::optional<Lang> asked = lang_asked(args)) {
        LANG = *asked;
        return;
    }
    if (kept.read.lang) LANG = *kept.read.lang;
}

// The settings as the run leaves them. What the command line asked for one
// run (--volume, --fullscreen, --no-sound) is not kept: only what the player
// changed in the game, the sound switch (F3), the opponent (the menu) and the
// window, counts, and the language and opponent he chose (--lang, --opponent).
// A file that could not be read at all (not a regular file, too large) may
// be something else than settings: it is left as it is.
void write_settings() {
    if (kept.file.empty() || kept.found == SettingsFound::Unreadable) return;
    Settings now = kept.read;
    now.sound = SND == 1;
    // The level chosen last, by --opponent or in the menu.
    now.expert = LEVEL_NEXT == LEVEL_EXPERT;
    // A language asked for on the command line is the player's choice from now on.
    if (std::optional<Lang> lang = lang_from_name(options.lang)) now.lang = *lang;
    // So is the computer asked for.
    if (std::optional<plat::WindowPlace> place = plat::window_place()) {
        now.window = *place;
        // Full screen is the player's when he switched it in the window.
        if (place->fullscreen == kept.started_fullscreen) now.window.fullscreen = kept.read.window.fullscreen;
    }
    if (now == kept.read && kept.found == SettingsFound::Whole) return;
    std::string error;
    if (!update_settings(kept.file, kept.read, now, &error))
        std::fprintf(stderr, "qor: %s\n",
                     lang_format("настройки не сохранены: %s", "settings not kept: %s", error.c_str()).c_str());
}

// The status of a run whose whole answer is on the standard output (--help,
// --version): 1, with the reason, when it could not all be written.
int standard_output_written() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    const int e = errno ? errno : EIO;
    std::fprintf(stderr, "qor: %s\n",
                 lang_format("не удалось записать в стандартный вывод: %s", "cannot write to the standard output: %s",
                             std::strerror(e))
                     .c_str());
    return 1;
}

int run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Whatever asked for it, the program cannot go on; it says so and
        // ends instead of aborting.
        std::fputs(in_lang<const char*>("qor: не хватает памяти\n", "qor: out of memory\n"), stderr);
        return 1;
    }
}

namespace {

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const bool parsed = parse_options(args, &options, &error);
    // The language first, so that every message is told in it.
    read_settings();
    choose_language(args);
    if (!parsed) {
        // Read again for the message, now in the language chosen.
        Options again;
        parse_options(args, &again, &error);
        std::fprintf(stderr, "qor: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usage_text(), stdout);
        return standard_output_written();
    }
    if (options.version) {
        std::printf("qor %s\n", QOR_VERSION);
        return standard_output_written();
    }
    if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) {
        std::fprintf(stderr, "qor: %s\n",
                     lang_format("не удалось войти в каталог '%s': %s", "cannot enter directory '%s': %s",
                                 options.dir.c_str(), std::strerror(errno))
                         .c_str());
        return 2;
    }
    if (!outputs_spare_the_game_files(&error)) {
        std::fprintf(stderr, "qor: %s\n", error.c_str());
        return 2;
    }
    // The arena touches neither the records nor the settings: it needs no lock.
    if (options.arena > 0) return arena_main(options);
    tell_settings_warning();
    // One program at a time touches the records of a directory: from here,
    // before anything is read or settled, to the end of the process.
    switch (plat::lock_directory(QOR_LOCK, &error)) {
        case plat::LockResult::Held: break;
        case plat::LockResult::Busy: return refuse_second_start();
        case plat::LockResult::Failed:
            std::fprintf(stderr, "qor: %s\n", error.c_str());
            return 1;
    }
    if (options.reset_records) {
        std::string message;
        bool reset = reset_to_distributed(&message);
        std::fprintf(reset ? stdout : stderr, "qor: %s\n", message.c_str());
        return reset ? 0 : 1;
    }
    if (!options.tones.empty() && !plat::open_tone_log(options.tones.c_str())) {
        std::fprintf(stderr, "qor: %s\n",
                     lang_format("не удалось записать журнал звуков '%s': %s", "cannot write tone log '%s': %s",
                                 options.tones.c_str(), std::strerror(errno))
                         .c_str());
        return 2;
    }
    if (!options.trace.empty() && !trace_open(options.trace.c_str())) {
        std::fprintf(stderr, "qor: %s\n",
                     lang_format("не удалось записать ход игры в '%s': %s", "cannot write trace '%s': %s",
                                 options.trace.c_str(), std::strerror(errno))
                         .c_str());
        return 2;
    }
    if (std::optional<i16> level = level_from_name(options.opponent)) choose_level(*level);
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
    bo.fullscreen = options.fullscreen || kept.read.window.fullscreen;
    bo.sound = !options.no_sound;
    bo.volume = options.volume_given ? options.volume : kept.read.volume;
    if (!kept.file.empty()) bo.place = kept.read.window;
    kept.started_fullscreen = bo.fullscreen;
    bo.protected_files = game_file_names();
    if (!plat::start_backend(bo, &error)) {
        std::fprintf(stderr, "qor: %s\n", error.c_str());
        return 2;
    }
    // The page keeps the sound switch itself.
    if (std::optional<bool> sound = plat::kept_sound()) SND = *sound ? 1 : 0;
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
    // A data file refused at a windowed start: the text screen's message
    // has no terminal to be read on, so the window says it too.
    if (const RefusedFile* refused = refused_file(); refused && plays_in_a_window())
        show_file_refused(refused->name, refused->reason);
    // The game may have played on; a file it could not write still makes
    // the run a failed one.
    if (!close_outputs() && status == 0) status = 1;
    // Self-play has no player to see the save-failure window: the end of
    // the run says it instead.
    if (RUN.bot_matches > 0 && saves_failed() > 0) {
        std::fprintf(stderr, "qor: %s\n",
                     lang_format("рекорды не удалось сохранить (неудачных сохранений: %d)",
                                 "the records could not be saved (failed saves: %d)", saves_failed())
                         .c_str());
        if (status == 0) status = 1;
    }
    write_settings();
    return status;
}

}  // namespace
