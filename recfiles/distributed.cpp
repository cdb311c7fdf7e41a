/*
 * Builds the text of an empty records table and a sum file to match it, and can put that pair in
 * place of the records tables in use. The reset goes in stages, each done for all of RECORDS_PAIRS
 * before the next: compute the new pair, settle interrupted saves, copy the old files aside,
 * replace. File names are relative, so everything happens in the current directory.
 */
#include "recfiles/distributed.h"

#include <sys/stat.h>

#include <ctime>
#include <vector>

#include "platform/bounded_read.h"
#include "platform/language.h"
#include "platform/textfile.h"
#include "recfiles/safe_save.h"
#include "recfiles/sav_format.h"
#include "recfiles/sums.h"

namespace {

bool exists(const std::string& name) {
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link still counts as a taken name.
    return ::lstat(name.c_str(), &st) == 0;
}

// A name beside `name` stamped with the local time, not yet taken.
std::string dated(const char* name, const std::string& stamp) {
    std::string base = std::string(name) + "." + stamp;
    std::string candidate = base;
    // If qor.sav.2026-12-20-061500 is taken, the next tries end in -2, then -3. The name must be
    // free because write_whole_file truncates whatever it opens.
    for (int n = 2; exists(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

std::string distributed_sav() {
    PlayerRecord table[10];
    fill_empty_table(table);
    return sav_text(table);
}

bool distributed_pair(std::string* sav, std::string* sum) {
    long sums[4] = {0, 0, EXE_SUM, 0};
    // Both data files are summed before either output is assigned, so a failure leaves *sav and
    // *sum as they were.
    if (!file_sum("cards.pic", &sums[SUM_CARDS]) || !file_sum("qortext.hlp", &sums[SUM_HELP]))
        return false;
    *sav = disk_bytes(distributed_sav());
    // Summed after disk_bytes, since pair_passes checks the bytes as they lie on disk.
    sums[SUM_SAV] =
        keyed_sum_of(std::span(reinterpret_cast<const std::uint8_t*>(sav->data()), sav->size()));
    *sum = disk_bytes(sum_file_text(sums));
    return true;
}

bool read_whole_file(const char* name, std::string* bytes) {
    std::vector<unsigned char> raw;
    if (!plat::read_file_bounded(name, dos::TEXT_FILE_LIMIT, plat::FileKinds::RegularOnly, &raw))
        return false;
    bytes->assign(raw.begin(), raw.end());
    return true;
}

bool reset_to_distributed(std::string* message) {
    std::string sav, sum;
    if (!distributed_pair(&sav, &sum)) {
        *message = in_lang<std::string>("здесь нет cards.pic или qortext.hlp: рекорды оставлены как есть",
                                        "cards.pic or qortext.hlp is missing here: the records are left as they are");
        return false;
    }
    // Settled first, so that the copies below hold the records an interrupted save had committed,
    // not the ones it was replacing.
    for (const RecordsPair* p : RECORDS_PAIRS)
        if (!recover_records(*p)) {
            *message = in_lang<std::string>("незаконченное сохранение рекордов не удалось довести до конца: ничего не изменено",
                                            "an unfinished save of the records cannot be settled: nothing was changed");
            return false;
        }
    char stamp[32];
    std::time_t now = std::time(nullptr);
    // The stamp takes 17 characters and the terminating null, well within the 32.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", std::localtime(&now));
    // Every file of both tables is set aside before either is replaced, so
    // a failure changes nothing.
    std::string kept;
    for (const RecordsPair* p : RECORDS_PAIRS)
        for (const char* name : {p->sav, p->sum}) {
            std::string old;
            // A missing file is no failure: there is nothing to keep.
            if (!exists(name)) continue;
            std::string aside = dated(name, stamp);
            if (!read_whole_file(name, &old) || !write_whole_file(aside.c_str(), old)) {
                *message = lang_format("не удалось сохранить копию %s: ничего не изменено",
                                       "cannot keep a copy of %s: nothing was changed", name);
                return false;
            }
            kept += (kept.empty() ? "" : in_lang<std::string>(", ", ", ")) + aside;
        }
    // One pair serves every table, because the sums cover contents and not file names.
    for (const RecordsPair* p : RECORDS_PAIRS)
        if (!replace_records(sav, sum, *p)) {
            *message = lang_format("не удалось записать здесь %s и %s: рекорды оставлены как есть",
                                   "cannot write %s and %s here: the records are left as they are", p->sav, p->sum);
            return false;
        }
    *message = in_lang<std::string>("рекорды начаты заново: десять пустых мест",
                                    "the records are reset to ten empty places");
    if (!kept.empty()) *message += lang_format("; старые файлы сохранены как %s", "; the old files are kept as %s", kept.c_str());
    return true;
}
