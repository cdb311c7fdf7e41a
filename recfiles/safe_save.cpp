// The records file and the sum file must change together: a qor.sav that
// does not match line 5 of qor.sum is refused at the next start, and with
// it every record. Rewriting the two in place leaves such a mix whenever the
// program stops between or during the writes. So they are replaced in
// steps, each of which leaves a state the next start can settle:
//
//   1. qor.sav.new and qor.sum.new are written beside the old pair, each
//      synced to the disk and closed; then the directory is synced, so both
//      names are durable too.
//   2. The commit: the marker file qor.commit is written, naming the size
//      and a hash of each new file, synced, and the directory synced. From
//      the moment it exists, the new pair is whole and durable, and it is
//      the pair to keep.
//   3. qor.sav.new is renamed to qor.sav and qor.sum.new to qor.sum (each
//      rename replaces the old file at once), the directory is synced, the
//      marker removed and the directory synced again.
//
// recover_records settles whatever an interruption left. It installs the
// pair the marker names only when the files it finds (each X.new, or X
// itself once renamed) are exactly those the marker names and pass the
// start-up checks of the game; then it does the renames still due and
// removes the marker. Otherwise (no marker, a marker of another pair or of
// an older program, files that differ from it) the pair in place was never
// touched, and the leftovers are removed. Either way it can itself be
// interrupted and run again.
//
// The table of matches against the expert (qorx.sav, qorx.sum) is saved the
// same way under its own new files and its own marker (qorx.commit), so the
// two pairs' replacements never mix.
//
// Every step is checked. A failure before the commit removes what was
// written and keeps the old pair. A failed first rename (a directory where
// files may be made but not replaced) takes the commit back the same way.
// A failure after that leaves the committed pair whole on the disk for the
// next recover_records, which every save and every start runs first. Each of
// these is a failed save.
//
// Both begin by checking that this program still holds the directory's lock
// (platform/dir_lock.h). A lock file removed or replaced under the game is
// locked again; but if qor.sav changed while the lock was lost, another game
// has saved its matches there, and this one's table, written from memory,
// would wipe them out: from then on every save fails, and the records on the
// disk stay as the other game left them.
#include "recfiles/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <sodium.h>

#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/bounded_read.h"
#include "platform/dir_lock.h"
#include "platform/storage.h"
#include "platform/write_all.h"
#include "platform/textfile.h"
#include "recfiles/sav_format.h"
#include "recfiles/sums.h"

namespace {

// What the seam makes of a step.
SaveFault fault(SaveStep step, const char* name, const char* to = nullptr,
                std::span<const std::uint8_t> bytes = {}) {
    return save_fault(step, name, to, bytes);
}

// The program stops here: as the test program's stop does, else by the
// exception the in-process tests catch.
[[noreturn]] void crash() {
    save_crash_point();
    throw SaveCrash{};
}

// True when the step is to fail; does not return when it is to stop the program.
bool fails(SaveStep step, const char* name, const char* to = nullptr) {
    SaveFault f = fault(step, name, to);
    if (f == SaveFault::Crash) crash();
    return f == SaveFault::Fail;
}

bool exists(const char* name) {
    struct stat st {};
    return ::lstat(name, &st) == 0;
}

// A file descriptor that is closed however its holder ends, as the system
// closes the files of a program that stops.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool write_file(const char* name, std::string_view text) {
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                        text.size());
    if (fails(SaveStep::Create, name)) return false;
    Fd f;
    f.fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (f.fd < 0) return false;
    if (SaveFault w = fault(SaveStep::Write, name, nullptr, bytes); w != SaveFault::None) {
        // Half the bytes reach the disk, as when it fills up or the program
        // is stopped in the middle of the write.
        plat::write_all(f.fd, bytes.data(), bytes.size() / 2);
        if (w == SaveFault::Crash) crash();
        return false;
    }
    if (!plat::write_all(f.fd, bytes.data(), bytes.size())) return false;
    if (fails(SaveStep::Sync, name) || ::fsync(f.fd) != 0) return false;
    if (fails(SaveStep::Close, name)) return false;
    int fd = f.fd;
    f.fd = -1;
    return ::close(fd) == 0;
}

bool rename_file(const char* from, const char* to) {
    if (fails(SaveStep::Rename, from, to)) return false;
    return ::rename(from, to) == 0;
}

bool remove_file(const char* name) {
    if (fails(SaveStep::Remove, name)) return false;
    return ::unlink(name) == 0 || errno == ENOENT;
}

// Makes the names in the directory durable. A file system that cannot sync
// a directory (EINVAL) keeps its names in order by itself.
bool sync_dir() {
    if (fails(SaveStep::SyncDir, ".")) return false;
    Fd d;
    d.fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d.fd < 0) return false;
    if (::fsync(d.fd) != 0 && errno != EINVAL) return false;
    // The browser build keeps its files in a database: each sync writes it.
    return plat::flush_storage();
}

// The line of the marker that names one file of the pair: its name, its
// size and a hash of its bytes.
std::string identity(const char* name, std::string_view bytes) {
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), nullptr, 0);
    std::string line = std::string(name) + " " + std::to_string(bytes.size()) + " ";
    static constexpr char HEX[] = "0123456789abcdef";
    for (unsigned char b : hash) {
        line += HEX[b >> 4];
        line += HEX[b & 15];
    }
    return line + "\n";
}

std::string marker_text(const RecordsPair& p, std::string_view sav, std::string_view sum) {
    return identity(p.sav, sav) + identity(p.sum, sum);
}

bool commit(const RecordsPair& p, std::string_view sav, std::string_view sum) {
    return write_file(p.commit, marker_text(p, sav, sum)) && sync_dir();
}

// The whole of a file of the pair or of the marker, none of which is ever
// more than a few hundred bytes.
bool read_small(const char* name, std::string* bytes) {
    std::vector<unsigned char> raw;
    if (!plat::read_file_bounded(name, 4096, plat::FileKinds::RegularOnly, &raw)) return false;
    bytes->assign(raw.begin(), raw.end());
    return true;
}

// The file that is to become `name`: its .new file until that is renamed.
bool candidate(const char* name, const char* new_name, std::string* bytes) {
    return read_small(exists(new_name) ? new_name : name, bytes);
}

// Takes back an uncommitted replacement: the marker first (a marker without
// its new files would later commit nothing whole), then the new files.
bool discard(const RecordsPair& p) {
    if (exists(p.commit) && !(remove_file(p.commit) && sync_dir())) return false;
    bool removed = false;
    for (const char* name : {p.sav_new, p.sum_new}) {
        if (!exists(name)) continue;
        if (!remove_file(name)) return false;
        removed = true;
    }
    return !removed || sync_dir();
}

// Step 3, from wherever an interruption left it. *renamed tells whether a
// file of the old pair has been replaced (from then on the commit cannot be
// taken back).
bool install(const RecordsPair& p, bool* renamed) {
    *renamed = !exists(p.sav_new);
    if (!*renamed) {
        if (!rename_file(p.sav_new, p.sav)) return false;
        *renamed = true;
    }
    if (exists(p.sum_new) && !rename_file(p.sum_new, p.sum)) return false;
    if (!sync_dir()) return false;
    if (!remove_file(p.commit)) return false;
    return sync_dir();
}

// True when the marker names the files found and they form a pair the
// start-up accepts.
bool committed_pair_is_whole(const RecordsPair& p, std::string* sav) {
    std::string marker, sum;
    if (!read_small(p.commit, &marker)) return false;
    if (!candidate(p.sav, p.sav_new, sav) || !candidate(p.sum, p.sum_new, &sum))
        return false;
    return marker == marker_text(p, *sav, sum) && pair_passes(*sav, sum);
}

// The bytes of each pair's records file as this program last left or found
// it (none: there was no file it could read). Bytes, not the file's identity: inodes are
// reused and times are coarse, and another game's table that is byte for
// byte this one's loses nothing when it is written again.
struct Known {
    bool taken = false;
    std::optional<std::string> sav;
};
Known known[std::size(RECORDS_PAIRS)];
bool taken_over = false;  // another program saved while the lock was lost

std::optional<std::string> sav_on_disk(const RecordsPair& p) {
    std::string bytes;
    if (!read_small(p.sav, &bytes)) return std::nullopt;
    return bytes;
}

// True when this program may change the records now. Once the lock was lost
// and another program changed either table, this one changes neither.
bool records_still_ours(const RecordsPair& p) {
    if (taken_over) return false;
    bool relocked = false;
    if (!plat::directory_still_locked(&relocked)) return false;
    Known& k = known[p.slot];
    if (!k.taken) {
        k.sav = sav_on_disk(p);
        k.taken = true;
    } else if (relocked && sav_on_disk(p) != k.sav) {
        taken_over = true;
        return false;
    }
    return true;
}

void remember_records(const RecordsPair& p, std::string_view sav) {
    known[p.slot].sav = std::string(sav);
    known[p.slot].taken = true;
}

}  // namespace

std::vector<std::string> game_file_names() {
    std::vector<std::string> names{"cards.pic", "qortext.hlp", QOR_LOCK};
    for (const RecordsPair* p : RECORDS_PAIRS)
        for (const char* name : {p->sav, p->sum, p->sav_new, p->sum_new, p->commit})
            names.emplace_back(name);
    return names;
}

std::string disk_bytes(std::string_view text) {
    std::string disk;
    disk.reserve(text.size());
    for (char c : text) {
        if (c == '\n') disk += '\r';
        disk += c;
    }
    return disk;
}

bool pair_passes(std::string_view sav, std::string_view sum) {
    auto bytes = [](std::string_view b) {
        return std::span(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
    };
    if (static_cast<long>(sum.size()) != SUM_FILE_LENGTH) return false;
    long sums[4];
    dos::TextFile* f = dos::fopen_memory(bytes(sum));
    skip_sum_title(f);
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) ok = read_sum(f, &sums[i]);
    dos::fclose(f);
    if (!ok || keyed_sum_of(bytes(sav)) != sums[SUM_SAV]) return false;
    PlayerRecord table[10];
    f = dos::fopen_memory(bytes(sav));
    ok = read_sav(f, table);
    dos::fclose(f);
    if (!ok) return false;
    long cards = 0, help = 0;
    return file_sum("cards.pic", &cards) && cards == sums[SUM_CARDS] &&
           file_sum("qortext.hlp", &help) && help == sums[SUM_HELP];
}

// Puts a committed pair in place. When nothing of the old pair could be
// replaced, the commit is taken back and the old pair stays, so that no
// leftover outlives the failure; once a file has been replaced, the committed
// pair is whole on the disk and the next recovery puts the rest in place.
static bool install_committed(const RecordsPair& pair, std::string_view sav) {
    bool renamed = false;
    const bool installed = install(pair, &renamed);
    if (renamed) remember_records(pair, sav);
    if (!installed && !renamed) discard(pair);
    return installed;
}

bool replace_records(std::string_view sav, std::string_view sum, const RecordsPair& pair) {
    if (!records_still_ours(pair)) return false;
    if (!write_file(pair.sav_new, sav) || !write_file(pair.sum_new, sum) || !sync_dir() ||
        !commit(pair, sav, sum)) {
        discard(pair);
        return false;
    }
    return install_committed(pair, sav);
}

bool recover_records(const RecordsPair& pair) {
    if (!records_still_ours(pair)) return false;
    std::string sav;
    if (!exists(pair.commit) || !committed_pair_is_whole(pair, &sav)) return discard(pair);
    return install_committed(pair, sav);
}

bool write_whole_file(const char* name, std::string_view bytes) {
    return write_file(name, bytes) && sync_dir();
}

bool replace_whole_file(const char* name, std::string_view bytes) {
    std::string temp = std::string(name) + ".tmp";
    if (write_file(temp.c_str(), bytes) && rename_file(temp.c_str(), name) && sync_dir())
        return true;
    remove_file(temp.c_str());
    return false;
}

// The program's own seam: every step runs. Weak, so that a test program's
// definition takes its place.
__attribute__((weak)) SaveFault save_fault(SaveStep, const char*, const char*, std::span<const std::uint8_t>) {
    return SaveFault::None;
}

__attribute__((weak)) void save_crash_point() {}
