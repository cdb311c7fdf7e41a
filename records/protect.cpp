#include "records/protect.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "state/globals.h"
#include "cards_pic.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/language.h"
#include "platform/textfile.h"
#include "qortext_hlp.h"
#include "recfiles/safe_save.h"
#include "recfiles/sums.h"

namespace {

RefusedFile refused;
bool any_refused = false;
std::string open_failure;  // the system's reason, when the file refused could not be opened

// The system's reason for a file that cannot be opened goes to standard
// error beside the message of the design, which names the file alone.
dos::TextFile* open_checked(const char* name) {
    dos::TextFile* f = dos::fopen(name, "r");
    open_failure = f ? "" : dos::open_error();
    if (!f)
        std::fprintf(stderr, "qor: %s\n",
                     lang_format("не удалось открыть '%s': %s", "cannot open '%s': %s", name, open_failure.c_str()).c_str());
    return f;
}

// A data file of fixed length whose keyed sum is the next line of the sum
// file; reported under its own name when it is missing, of another length
// or of another sum.
void check_file(dos::TextFile* sums, const char* name, long length) {
    dos::TextFile* f = open_checked(name);
    if (!f || dos::filelength(f) != length) Error(name);
    long sum = keyed_sum(f);
    long expected = 0;
    if (!read_sum(sums, &expected) || sum != expected) Error(name);
    dos::fclose(f);
}

bool present(const char* name) {
    struct stat st {};
    return ::lstat(name, &st) == 0 || errno != ENOENT;
}

// The table of matches against the expert, checked as qor.sav is, against a
// sum file of the same form. A directory of an earlier version has neither
// file: the table then starts empty and both are written at its first
// save. One of the two alone is a damaged pair.
void check_expert_pair() {
    const RecordsPair& p = EXPERT_RECORDS;
    if (!present(p.sav) && !present(p.sum)) return;
    long data[2] = {0, 0};
    dos::TextFile* qor_sum = dos::fopen(QOR_SUM, "r");
    if (qor_sum) {
        skip_sum_title(qor_sum);
        read_sum(qor_sum, &data[0]);
        read_sum(qor_sum, &data[1]);
        dos::fclose(qor_sum);
    }
    dos::TextFile* sums = open_checked(p.sum);
    if (!sums || dos::filelength(sums) != SUM_FILE_LENGTH) Error(p.sum);
    skip_sum_title(sums);
    // Its lines 2 and 3 are the sums of the same data files, already checked.
    for (long want : data) {
        long line = 0;
        if (!read_sum(sums, &line) || line != want) Error(p.sum);
    }
    long exe = 0;
    read_sum(sums, &exe);
    dos::TextFile* sav = open_checked(p.sav);
    if (!sav) Error(p.sav);
    long sum = keyed_sum(sav);
    long expected = 0;
    if (!read_sum(sums, &expected) || sum != expected) Error(p.sav);
    dos::fclose(sav);
    dos::fclose(sums);
}

}  // namespace

void Protect() {
    dos::TextFile* sums = open_checked("qor.sum");
    if (!sums || dos::filelength(sums) != SUM_FILE_LENGTH) Error("qor.sum");
    skip_sum_title(sums);
    check_file(sums, "cards.pic", CARDS_PIC_LENGTH);
    check_file(sums, "qortext.hlp", QORTEXT_HLP_LENGTH);
    // Line 4 guarded an executable this program is not; it is read past and
    // carried over unchecked by every rewrite of the sum file.
    long exe = 0;
    read_sum(sums, &exe);
    dos::TextFile* sav = open_checked("qor.sav");
    if (!sav) Error("qor.sav");
    long sum = keyed_sum(sav);
    long expected = 0;
    if (!read_sum(sums, &expected) || sum != expected) Error("qor.sav");
    dos::fclose(sav);
    dos::fclose(sums);
    check_expert_pair();
}

const RefusedFile* refused_file() { return any_refused ? &refused : nullptr; }

void Error(const char* name) {
    refused.name = name;
    refused.reason = !open_failure.empty() ? open_failure
                                           : in_lang<std::string>("файл повреждён или изменён", "the file is damaged or altered");
    any_refused = true;
    static constexpr auto MESSAGE = cp866::text("\nОшибка в структуре файла '%s' !\n\a");
    dos::printf(in_lang<const char*>(MESSAGE, "\nThe file '%s' is damaged!\n\a"), name);
    ERROR = 1;
    // The files the checks had open are closed as the program ends.
    dos::fcloseall();
    dos::exit(1);
}
