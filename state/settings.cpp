/*
 * Reads, merges and writes the key = value file of the player's settings. load_settings reads it
 * within a size limit and parse_settings takes it line by line, passing over what it cannot use.
 * update_settings locks the directory, loads the file afresh, lays over it only what differs
 * between `before` and `now`, and has save_settings replace the file through a temporary one. A
 * setting saved meanwhile by another process therefore survives unless this run changed it too.
 */
#include "state/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "state/level.h"
#include "platform/bounded_read.h"
#include "platform/put_file.h"
#include "platform/write_all.h"

namespace {

// A settings file is a dozen short lines; anything much larger is not one.
constexpr std::size_t SETTINGS_LIMIT = 64 * 1024;

// Returns a view into the same text, so that text must outlive it. Dropping a final carriage
// return lets files with CRLF line ends parse.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The words must match exactly, in lower case. An empty result means the text is neither, which is
// not the same as off.
std::optional<bool> switch_value(std::string_view v) {
    for (const char* on : {"on", "yes", "true", "1"})
        if (v == on) return true;
    for (const char* off : {"off", "no", "false", "0"})
        if (v == off) return false;
    return std::nullopt;
}

// A decimal integer from lo to hi, all of the text.
std::optional<int> number_value(std::string_view v, int lo, int hi) {
    bool negative = !v.empty() && v.front() == '-';
    if (negative) v.remove_prefix(1);
    // Six digits at most keep n within 999999, so the sum below cannot overflow. A lone minus sign
    // is empty by now and is refused.
    if (v.empty() || v.size() > 6) return std::nullopt;
    long n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (negative) n = -n;
    if (n < lo || n > hi) return std::nullopt;
    return static_cast<int>(n);
}

// The window's kept numbers, each taken alone; a size or a place counts only
// when both of its halves are there.
struct Kept {
    // Optional because a place may be 0 or negative, so no number could stand for a missing one.
    std::optional<int> w, h, x, y;
};

constexpr int MOST_PIXELS = 32767;

// Takes one `key = value`; the reason when it cannot.
const char* take(std::string_view key, std::string_view value, Settings* s, Kept* k) {
    struct Number {
        const char* key;
        int lo, hi;
        // A pointer to a member of Kept, so that one loop can check and store the four window
        // numbers.
        std::optional<int> Kept::*field;
    };
    static const Number WINDOW[] = {
        {"window_width", plat::LEAST_WINDOW_W, MOST_PIXELS, &Kept::w},
        {"window_height", plat::LEAST_WINDOW_H, MOST_PIXELS, &Kept::h},
        {"window_x", -MOST_PIXELS, MOST_PIXELS, &Kept::x},
        {"window_y", -MOST_PIXELS, MOST_PIXELS, &Kept::y},
    };
    if (key == "sound" || key == "fullscreen") {
        std::optional<bool> on = switch_value(value);
        // A refused value returns before anything is stored, so the default or an earlier good
        // line for the key stands. Of several good lines the last wins.
        if (!on) return in_lang<const char*>("не on и не off", "not on or off");
        (key == "sound" ? s->sound : s->window.fullscreen) = *on;
        return nullptr;
    }
    if (key == "lang") {
        std::optional<Lang> lang = lang_from_name(value);
        if (!lang) return in_lang<const char*>("не ru и не en", "not ru or en");
        s->lang = lang;
        return nullptr;
    }
    if (key == "opponent") {
        if (value != "classic" && value != "expert")
            return in_lang<const char*>("не classic и не expert", "not classic or expert");
        s->expert = value == "expert";
        return nullptr;
    }
    if (key == "volume") {
        std::optional<int> v = number_value(value, 0, 100);
        if (!v) return in_lang<const char*>("не число от 0 до 100", "not a number from 0 to 100");
        s->volume = *v;
        return nullptr;
    }
    for (const Number& n : WINDOW) {
        if (key != n.key) continue;
        std::optional<int> v = number_value(value, n.lo, n.hi);
        if (!v) return in_lang<const char*>("число вне своих пределов", "a number out of range");
        // Goes to Kept, not to the settings, since the other half of the pair may be missing or
        // refused.
        k->*n.field = v;
        return nullptr;
    }
    return in_lang<const char*>("неизвестный ключ", "unknown key");
}

// `what` (the message naming one path) and the system's reason; the
// message is made with errno kept.
bool fail(std::string* error, const std::string& what) {
    const char* reason = std::strerror(errno);
    if (error) *error = what + ": " + reason;
    return false;
}

// Makes the directories of `dir` that are missing, for the owner alone.
bool make_directories(const std::string& dir) {
    // Works from the top down: the call for the parent runs before mkdir, and it stops at a
    // directory that exists or at the root.
    if (dir.empty()) return true;
    struct stat st{};
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        // stat succeeded, so errno has to be set by hand for the message that fail builds from it.
        errno = ENOTDIR;
        return false;
    }
    std::size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !make_directories(dir.substr(0, slash))) return false;
    // EEXIST counts as success, as another process may have made the directory since the stat.
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// The directory a file is in.
std::string directory_of(const std::string& path) {
    // "settings" gives ".", "/settings" gives "/" and "/a/b" gives "/a".
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Every setting in which `now` differs from `before`, put over `onto`. The
// window's size and its place each go as a whole.
Settings merged(Settings onto, const Settings& before, const Settings& now) {
    if (now.sound != before.sound) onto.sound = now.sound;
    if (now.volume != before.volume) onto.volume = now.volume;
    if (now.lang != before.lang) onto.lang = now.lang;
    if (now.expert != before.expert) onto.expert = now.expert;
    if (now.window.fullscreen != before.window.fullscreen) onto.window.fullscreen = now.window.fullscreen;
    // A change of width alone carries the height along. Otherwise a new width could be joined to a
    // height that another process saved for a different window.
    if (now.window.w != before.window.w || now.window.h != before.window.h) {
        onto.window.w = now.window.w;
        onto.window.h = now.window.h;
    }
    if (now.window.positioned != before.window.positioned || now.window.x != before.window.x ||
        now.window.y != before.window.y) {
        onto.window.positioned = now.window.positioned;
        onto.window.x = now.window.x;
        onto.window.y = now.window.y;
    }
    return onto;
}

// The settings' own lock: on the directory that holds the file, which stays
// while the file itself is replaced. Waited for a little, as the other game
// holds it only while it writes.
struct SettingsLock {
    // -1 means the lock is not held, whether the open or the locking failed.
    int fd = -1;
    explicit SettingsLock(const std::string& dir) {
        fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        // Up to 200 tries with 10 ms between them, so about two seconds before giving up.
        for (int tries = 0; tries < 200; ++tries) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
            // Only a lock held elsewhere or an interrupted call is worth another try; other errors
            // will not pass by waiting.
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            ::usleep(10000);
        }
        ::close(fd);
        fd = -1;
    }
    ~SettingsLock() {
        // Closing the descriptor also releases the lock.
        if (fd >= 0) ::close(fd);
    }
    bool held() const { return fd >= 0; }
};

}  // namespace

std::string settings_path(const char* xdg_config_home, const char* home) {
    std::string base;
    // A relative path is ignored and the next choice tried; with no absolute path the result is
    // empty. "/cfg/" gives "/cfg/qor/settings".
    if (xdg_config_home && xdg_config_home[0] == '/') base = xdg_config_home;
    else if (home && home[0] == '/') base = std::string(home) + "/.config";
    else return "";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/qor/settings";
}

Settings parse_settings(std::string_view text, std::string* problem) {
    Settings s;
    Kept k;
    int bad = 0;
    std::string first;
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        // The last line may lack a newline: then the rest of the text is the line and this empties
        // it, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Blank lines and remarks are counted too, so the number reported matches the place in the
        // file.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        // This reason stands when the line has no equals sign; otherwise take replaces it, with
        // null for success.
        const char* reason = in_lang<const char*>("не вида ключ = значение", "not key = value");
        std::size_t eq = line.find('=');
        if (eq != std::string_view::npos)
            reason = take(trim(line.substr(0, eq)), trim(line.substr(eq + 1)), &s, &k);
        if (!reason) continue;
        // Just the first reason is kept, the others are only counted: three bad lines give the
        // first one and "(and 2 more)".
        if (bad++ == 0) first = lang_format("строка %d: %s", "line %d: %s", number, reason);
    }
    // A lone half is dropped without counting as a bad line.
    if (k.w && k.h) {
        s.window.w = *k.w;
        s.window.h = *k.h;
    }
    if (k.x && k.y) {
        s.window.positioned = true;
        s.window.x = *k.x;
        s.window.y = *k.y;
    }
    if (problem) {
        problem->clear();
        if (bad > 0) *problem = first + (bad > 1 ? lang_format(" (и ещё %d)", " (and %d more)", bad - 1) : "");
    }
    return s;
}

std::string settings_text(const Settings& s) {
    std::string t = "# qor's settings, written when the game ends; a line it cannot take is passed over.\n";
    t += std::string("sound = ") + (s.sound ? "on" : "off") + "\n";
    t += "volume = " + std::to_string(s.volume) + "\n";
    // The language is written only when one is set, and the opponent only when it is the expert. A
    // key left out is read back as the default of Settings.
    if (s.lang) t += std::string("lang = ") + lang_name(*s.lang) + "\n";
    if (s.expert) t += "opponent = expert\n";
    t += std::string("fullscreen = ") + (s.window.fullscreen ? "on" : "off") + "\n";
    if (s.window.w > 0 && s.window.h > 0) {
        t += "window_width = " + std::to_string(s.window.w) + "\n";
        t += "window_height = " + std::to_string(s.window.h) + "\n";
    }
    // Zero and negative places are valid, so the flag decides here, unlike the size, which must be
    // above 0.
    if (s.window.positioned) {
        t += "window_x = " + std::to_string(s.window.x) + "\n";
        t += "window_y = " + std::to_string(s.window.y) + "\n";
    }
    return t;
}

Settings load_settings(const std::string& path, std::string* warning, SettingsFound* found) {
    SettingsFound ignored;
    // Lets the code below store the outcome without testing for null each time.
    if (!found) found = &ignored;
    if (warning) warning->clear();
    *found = SettingsFound::Missing;
    struct stat st{};
    // lstat does not follow links, so a link to nothing is not taken for a missing file. Errors
    // other than ENOENT go on to the read, which supplies the reason for the warning.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return Settings{};
    std::vector<unsigned char> bytes;
    std::string reason;
    if (!plat::read_file_bounded(path.c_str(), SETTINGS_LIMIT, plat::FileKinds::RegularOnly, &bytes, &reason)) {
        *found = SettingsFound::Unreadable;
        if (warning)
            *warning = lang_format("настройки %s: %s; взяты настройки по умолчанию, файл оставлен как есть",
                                   "settings %s: %s; the defaults are used, the file is left alone", path.c_str(),
                                   reason.c_str());
        return Settings{};
    }
    std::string problem;
    Settings s = parse_settings(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                &problem);
    *found = problem.empty() ? SettingsFound::Whole : SettingsFound::Partly;
    if (!problem.empty() && warning)
        *warning = lang_format("настройки %s: %s; пропущено", "settings %s: %s; passed over", path.c_str(),
                               problem.c_str());
    return s;
}

// Takes no lock itself; update_settings holds one around this call.
bool save_settings(const std::string& path, const Settings& s, std::string* error) {
    const std::string dir = directory_of(path);
    if (!make_directories(dir)) return fail(error, lang_format("не удалось создать %s", "cannot make %s", dir.c_str()));
    // The temporary file is in the same directory, so the rename stays on one file system and
    // replaces the old file in a single step. mkstemp writes the final name into this string.
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(error, lang_format("не удалось записать %s", "cannot write %s", path.c_str()));
    const std::string text = settings_text(s);
    // The contents are forced to disk before the rename, so that a crash cannot leave the
    // settings' name on a file not yet written out.
    bool ok = plat::write_all(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size()) &&
              ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is closed even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        // unlink may change errno, and fail still needs the original reason.
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return fail(error, lang_format("не удалось записать %s", "cannot write %s", path.c_str()));
    }
    // The rename itself lasts once the directory is on the disk.
    int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported, since the new file is already in place.
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return true;
}

bool update_settings(const std::string& path, const Settings& before, const Settings& now, std::string* error) {
    // A rename onto a symbolic link would replace the link itself, so the lock, the load and the
    // save all work with this path; only the message about an unreadable file names the original.
    const std::string file = plat::link_target(path.c_str());
    const std::string dir = directory_of(file);
    if (!make_directories(dir)) return fail(error, lang_format("не удалось создать %s", "cannot make %s", dir.c_str()));
    // Held from before the load until the return. Otherwise two processes could read the same old
    // file, and the later save would undo the earlier one.
    SettingsLock lock(dir);
    if (!lock.held()) return fail(error, lang_format("не удалось заблокировать %s", "cannot lock %s", dir.c_str()));
    SettingsFound found = SettingsFound::Missing;
    Settings there = load_settings(file, nullptr, &found);
    // load_settings returned plain defaults in this case, and saving them would wipe out a file
    // that may still hold good settings.
    if (found == SettingsFound::Unreadable) {
        if (error)
            *error = lang_format("%s не удаётся прочитать: файл оставлен как есть", "%s cannot be read: the file is left alone",
                                 path.c_str());
        return false;
    }
    const Settings next = merged(there, before, now);
    // Nothing is written when a whole file already says the same. A missing file is created even
    // for unchanged settings, and a partly understood one is rewritten without its refused lines.
    if (next == there && found == SettingsFound::Whole) return true;
    return save_settings(file, next, error);
}
