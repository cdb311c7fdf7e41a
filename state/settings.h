// The player's settings, kept from one run to the next in a small text file
// of `key = value` lines: the sound switch (F3), the volume, the language,
// the opponent's level and the window's size, place and full screen. The game itself keeps nothing of the kind;
// the file only saves the player setting them again at every start.
#pragma once

#include <string>
#include <string_view>

#include <optional>

#include "state/globals.h"
#include "state/language.h"
#include "platform/window_place.h"

struct Settings {
    bool sound = true;       // the sound switch: on as the game starts by design
    int volume = 100;        // 0..100
    plat::WindowPlace window;  // w, h 0: no size kept
    std::optional<Lang> lang;  // the language chosen; none: never chosen (Russian)
    bool expert = false;       // the computer plays as the expert (--opponent expert)
    bool operator==(const Settings&) const = default;
};

// The player's settings file: $XDG_CONFIG_HOME/qor/settings, or
// $HOME/.config/qor/settings where XDG_CONFIG_HOME is unset, empty or not an
// absolute path (as the XDG rules say); empty when neither gives one.
std::string settings_path(const char* xdg_config_home, const char* home);

// The settings a file's text gives. A line that is not `key = value`, an
// unknown key or a value out of its range is passed over (the setting keeps
// its default) and told in *problem, in one line: the first such line and
// how many more there are. *problem stays empty when everything was taken.
Settings parse_settings(std::string_view text, std::string* problem);

// The text of a settings file that parse_settings reads back to `s`.
std::string settings_text(const Settings& s);

// What reading a settings file found.
enum class SettingsFound {
    Missing,     // no file: the defaults
    Whole,       // every line taken
    Partly,      // some lines passed over (told in the warning)
    Unreadable,  // not a regular file, too large or unreadable: the defaults
};

// Reads the settings file at `path`. A missing file gives the defaults and
// no warning; one that cannot be read, is too large or holds lines that
// cannot be taken gives what could be taken and a one-line *warning naming
// the file. *found (when given) says which.
Settings load_settings(const std::string& path, std::string* warning, SettingsFound* found = nullptr);

// Replaces the file at `path` with `s` in one step: a new file beside it,
// synced, renamed over the old one and the directory synced, so that a
// crash leaves the old settings or the new, never half of either. The
// directory is made (for the owner alone) when missing. False with the
// reason in *error when it could not be written.
bool save_settings(const std::string& path, const Settings& s, std::string* error);

// Writes back what this run changed, and only that, over what the file at
// `path` holds at this moment: games in two directories share the file, and
// each must keep the other's changes (the sound switched off in one, the
// language chosen in the other). `before` is what the run read at its
// start, `now` what it leaves. Held under a lock of the settings' own, so
// that two games ending together take turns. A symbolic link stays one: the
// file it points at is replaced. A file that cannot be read now is left
// alone. False with the reason in *error when nothing could be written.
bool update_settings(const std::string& path, const Settings& before, const Settings& now, std::string* error);
