// datagen [--fresh] [--from DIR] [--lang ru|en] [--] GAME_DIR
//
// Puts the records as the game is distributed into a game directory: ten
// empty places in qor.sav, and qor.sum with the sums of the cards.pic and
// qortext.hlp found there; the same for the table of matches against the
// expert, qorx.sav and qorx.sum. Each pair is dealt with on its own. A directory that has been played in keeps its
// records: when its qor.sav passes its sum, only lines 2 and 3 of qor.sum are
// renewed (for data files that have changed); when it does not, both are
// left alone with a warning, since overwriting them would lose the records.
//
// --from DIR first brings the data files of an installation (cards.pic and
// qortext.hlp of DIR) into the game directory where they differ, and the
// records of DIR where the game directory has none: the launcher's set-up of
// a player's directory.
// --fresh writes the distributed records whatever is there: for the build's
// folder of distributed files, which no game is played in.
//
// Like the game, it holds the directory's lock while it works, so it never
// touches the records of a game that is running there (exit status 3).
//
// Its messages are in the language --lang names (the launcher passes on the
// player's), else in the one kept in the player's settings, else in Russian,
// as the game's own are.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "state/language.h"
#include "state/settings.h"
#include "platform/bounded_read.h"
#include "platform/dir_lock.h"
#include "platform/textfile.h"
#include "recfiles/distributed.h"
#include "recfiles/safe_save.h"
#include "recfiles/sums.h"

namespace {

// Its messages reach the player through the launcher, before the game's
// own: they speak as the game does.
void tell(const std::string& what) { std::fprintf(stderr, "qor: %s\n", what.c_str()); }

int fail(const std::string& why) {
    tell(why);
    return 1;
}

std::string cannot_write_records(const RecordsPair& p) {
    return lang_format("не удалось записать %s и %s", "cannot write %s and %s", p.sav, p.sum);
}

int usage() {
    return fail(in_lang<std::string>("использование: datagen [--fresh] [--from DIR] [--lang ru|en] [--] GAME_DIR",
                                     "usage: datagen [--fresh] [--from DIR] [--lang ru|en] [--] GAME_DIR"));
}

// The language of the messages when --lang names none: the player's, as his
// settings keep it.
void language_of_the_player() {
    const std::string file = settings_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (file.empty()) return;
    if (std::optional<Lang> lang = load_settings(file, nullptr).lang) LANG = *lang;
}

// Makes `name` here a copy of `from`, whole or not at all.
bool copy_in(const std::string& from, const char* name) {
    std::string bytes, here;
    if (!read_whole_file(from.c_str(), &bytes)) return false;
    if (read_whole_file(name, &here) && here == bytes) return true;
    return replace_whole_file(name, bytes);
}

// The data files of an installation.
int take_data_from(const std::string& share) {
    for (const char* name : {"cards.pic", "qortext.hlp"})
        if (!copy_in(share + "/" + name, name))
            return fail(lang_format("не удалось скопировать %s из %s", "cannot copy %s from %s", name, share.c_str()));
    return 0;
}

// The records of an installation where the directory has none of the pair.
int take_records_from(const std::string& share, const RecordsPair& p) {
    // Records of any kind, even ones that cannot be read, are the player's.
    struct stat st {};
    if (::lstat(p.sav, &st) == 0 || errno != ENOENT) return 0;
    std::string sav, sum;
    if (!read_whole_file((share + "/" + p.sav).c_str(), &sav) ||
        !read_whole_file((share + "/" + p.sum).c_str(), &sum))
        return 0;  // the distributed pair is made below instead
    if (!replace_records(sav, sum, p)) return fail(cannot_write_records(p));
    return 0;
}

// The sums of a played-in directory renewed for its data files.
int renew(const char* dir, const std::string& sav, const std::string& sum, const RecordsPair& p) {
    std::string old_sav;
    if (!read_whole_file(p.sav, &old_sav)) {
        // Only records that are not there at all are made afresh. Records
        // that cannot be read (no permission, too large, not a file, a
        // failing disk) may well be whole: they are left to the player, and
        // the game's start says what is wrong with them.
        std::string reason;
        struct stat st {};
        if (::lstat(p.sav, &st) != 0 && errno == ENOENT) {
            if (!replace_records(sav, sum, p)) return fail(cannot_write_records(p));
            return 0;
        }
        std::vector<unsigned char> unused;
        plat::read_file_bounded(p.sav, dos::TEXT_FILE_LIMIT, plat::FileKinds::RegularOnly, &unused, &reason);
        tell(lang_format("не удалось прочитать %s/%s (%s): рекорды оставлены как есть",
                         "cannot read %s/%s (%s): the records are left as they are", dir, p.sav, reason.c_str()));
        return 0;
    }
    long sums[4], sav_sum = 0;
    if (!read_sum_file(p.sum, sums) || !file_sum(p.sav, &sav_sum) || sav_sum != sums[SUM_SAV]) {
        tell(lang_format("предупреждение: %s/%s не сходится со своей суммой в %s; оба "
                                 "оставлены как есть (qor --reset-records начинает рекорды заново)",
                                 "warning: %s/%s does not match its sum in %s; both are "
                                 "left as they are (qor --reset-records starts the records afresh)",
                                 dir, p.sav, p.sum));
        return 0;
    }
    long cards = 0, help = 0;
    file_sum("cards.pic", &cards);
    file_sum("qortext.hlp", &help);
    sums[SUM_CARDS] = cards;
    sums[SUM_HELP] = help;
    std::string renewed = disk_bytes(sum_file_text(sums));
    std::string old_sum;
    if (read_whole_file(p.sum, &old_sum) && old_sum == renewed) return 0;
    if (renewed.empty() || !replace_records(old_sav, renewed, p))
        return fail(lang_format("не удалось обновить %s", "cannot renew %s", p.sum));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool fresh = false;
    std::string from;
    const char* dir = nullptr;
    bool options = true;
    bool wrong = false;
    std::optional<Lang> lang;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (options && a == "--") options = false;
        else if (options && a == "--fresh") fresh = true;
        else if (options && a == "--from" && i + 1 < argc) from = argv[++i];
        else if (options && a == "--lang" && i + 1 < argc && lang_from_name(argv[i + 1])) lang = lang_from_name(argv[++i]);
        else if ((options && a.starts_with("-")) || dir) wrong = true;
        else dir = argv[i];
    }
    if (lang) LANG = *lang;
    else language_of_the_player();
    if (wrong || !dir) return usage();
    // Relative to where datagen was started, before it enters the directory.
    if (!from.empty() && from[0] != '/') {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return fail(in_lang<std::string>("не удалось узнать текущий каталог", "cannot tell the current directory"));
        from = std::string(cwd) + "/" + from;
    }
    if (::chdir(dir) != 0)
        return fail(lang_format("не удалось войти в %s: %s", "cannot enter %s: %s", dir, std::strerror(errno)));
    std::string reason;
    switch (plat::lock_directory(QOR_LOCK, &reason)) {
        case plat::LockResult::Held: break;
        case plat::LockResult::Busy:
            tell(lang_format("в %s идёт игра: её файлы оставлены как есть",
                             "the game is running in %s: its files are left as they are", dir));
            return 3;
        case plat::LockResult::Failed: return fail(reason);
    }
    // A save that a game interrupted is finished (or taken back) first.
    for (const RecordsPair* p : RECORDS_PAIRS)
        if (!recover_records(*p))
            return fail(in_lang<std::string>("не удалось довести до конца незаконченное сохранение рекордов",
                                             "cannot settle an unfinished save of the records"));
    if (!from.empty()) {
        if (int status = take_data_from(from)) return status;
        for (const RecordsPair* p : RECORDS_PAIRS)
            if (int status = take_records_from(from, *p)) return status;
    }
    std::string sav, sum;
    if (!distributed_pair(&sav, &sum))
        return fail(in_lang<std::string>("нет cards.pic или qortext.hlp", "cards.pic or qortext.hlp is missing"));
    // Both tables start as the same ten empty places under the same sums.
    int status = 0;
    for (const RecordsPair* p : RECORDS_PAIRS) {
        if (fresh) {
            std::string old_sav, old_sum;
            if (read_whole_file(p->sav, &old_sav) && read_whole_file(p->sum, &old_sum) &&
                old_sav == sav && old_sum == sum)
                continue;
            if (!replace_records(sav, sum, *p)) return fail(cannot_write_records(*p));
        } else if (int s = renew(dir, sav, sum, *p)) {
            status = s;
        }
    }
    return status;
}
