// The records file and the sum file must change together: a qor.sav that
// does not match line 5 of qor.sum is refused at the next start, and with
// it every record. Rewriting the two in place leaves such a mix whenever the
// program stops between or during the writes. So they are replaced in
// steps, each of which leaves a state the next start can settle:
//
//   1. qor.sav.new and qor.sum.new are written beside the old pair, each
//      synced to the disk and closed; then the directory is synced, so both
//      names are durable too.
//   2. The commit: the empty marker file qor.commit is created and the
//      directory synced. From the moment it exists, the new pair is whole
//      and durable, and it is the pair to keep.
//   3. qor.sav.new is renamed to qor.sav and qor.sum.new to qor.sum (each
//      rename replaces the old file at once), the directory is synced, the
//      marker removed and the directory synced again.
//
// RecoverRecords settles whatever an interruption left: with the marker
// there, it does the renames of step 3 that are still due (a rename already
// done has no .new file left) and removes the marker; without it, the old
// pair was never touched, and it removes the .new files. Either way it can
// itself be interrupted and run again. A failure before the commit removes
// what was written and keeps the old pair; a failure after it leaves the
// rest of step 3 to the next RecoverRecords, which every save runs first.
#include "records/safe_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/storage.h"
#include "platform/write_all.h"

namespace {

SaveHook hook = nullptr;

// Tests that run the program itself reach the seam through the environment:
// QOR_TEST_SAVE_KILL=N kills the program (SIGKILL, nothing unwinds) at the
// N-th step of the run's saves and recoveries, counted from 1, a write
// after half its bytes; QOR_TEST_SAVE_FAIL=N makes that step fail as the
// system would. Unset, every step runs.
long step_from_environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::strtol(v, nullptr, 10) : 0;
}
const long KILL_AT = step_from_environment("QOR_TEST_SAVE_KILL");
const long FAIL_AT = step_from_environment("QOR_TEST_SAVE_FAIL");
long steps_run = 0;

SaveFault environment_fault() {
    if (KILL_AT <= 0 && FAIL_AT <= 0) return SaveFault::None;
    ++steps_run;
    if (steps_run == KILL_AT) return SaveFault::Crash;
    return steps_run == FAIL_AT ? SaveFault::Fail : SaveFault::None;
}

// What the test's hook makes of a step.
SaveFault fault(SaveStep step, const char* name, const char* to = nullptr,
                std::span<const std::uint8_t> bytes = {}) {
    return hook ? hook(step, name, to, bytes) : environment_fault();
}

// The program stops here: killed for real when the environment asked,
// else by the exception the in-process tests catch.
[[noreturn]] void crash() {
    if (KILL_AT > 0 && !hook) std::raise(SIGKILL);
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

// The commit marker: its name in the directory is all it says.
bool commit() {
    if (fails(SaveStep::Create, QOR_COMMIT)) return false;
    Fd f;
    f.fd = ::open(QOR_COMMIT, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (f.fd < 0) return false;
    if (fails(SaveStep::Close, QOR_COMMIT)) return false;
    int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0) return false;
    return sync_dir();
}

// Takes back an uncommitted replacement: the marker first (a marker without
// its new files would later commit nothing whole), then the new files.
bool discard() {
    if (exists(QOR_COMMIT) && !(remove_file(QOR_COMMIT) && sync_dir())) return false;
    bool removed = false;
    for (const char* name : {QOR_SAV_NEW, QOR_SUM_NEW}) {
        if (!exists(name)) continue;
        if (!remove_file(name)) return false;
        removed = true;
    }
    return !removed || sync_dir();
}

// Step 3, from wherever an interruption left it.
bool install() {
    if (exists(QOR_SAV_NEW) && !rename_file(QOR_SAV_NEW, QOR_SAV)) return false;
    if (exists(QOR_SUM_NEW) && !rename_file(QOR_SUM_NEW, QOR_SUM)) return false;
    if (!sync_dir()) return false;
    if (!remove_file(QOR_COMMIT)) return false;
    return sync_dir();
}

}  // namespace

std::string DiskBytes(std::string_view text) {
    std::string disk;
    disk.reserve(text.size());
    for (char c : text) {
        if (c == '\n') disk += '\r';
        disk += c;
    }
    return disk;
}

bool ReplaceRecords(std::string_view sav, std::string_view sum) {
    if (!write_file(QOR_SAV_NEW, sav) || !write_file(QOR_SUM_NEW, sum) || !sync_dir() ||
        !commit()) {
        discard();
        return false;
    }
    install();
    return true;
}

bool RecoverRecords() { return exists(QOR_COMMIT) ? install() : discard(); }

bool WriteWholeFile(const char* name, std::string_view bytes) {
    return write_file(name, bytes) && sync_dir();
}

void SetSaveHook(SaveHook h) { hook = h; }
