// Writing the records file and the sum file so that an interruption at any
// moment (the program killed, the power gone) leaves either the old pair or
// the new pair in place, never a mix that the start-up refuses.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The names the pair is written under. Beside the pair in place, the new
// one is written under QOR_SAV_NEW and QOR_SUM_NEW; the marker file
// QOR_COMMIT says that both are whole and durable and are to replace the
// old ones.
inline constexpr const char* QOR_SAV = "qor.sav";
inline constexpr const char* QOR_SUM = "qor.sum";
inline constexpr const char* QOR_SAV_NEW = "qor.sav.new";
inline constexpr const char* QOR_SUM_NEW = "qor.sum.new";
inline constexpr const char* QOR_COMMIT = "qor.commit";
// The lock file that keeps a second program out of a game directory in use.
inline constexpr const char* QOR_LOCK = "qor.lock";

// One table of ten with its sum file, and the names its replacement is
// written under. Each pair has its own new files and its own marker, so a
// save of one never touches, commits or discards anything of the other.
struct RecordsPair {
    const char* sav;
    const char* sum;
    const char* sav_new;
    const char* sum_new;
    const char* commit;
    int slot;  // which pair, for what this program remembers of each
};
// The matches against the classic computer.
inline constexpr RecordsPair CLASSIC_RECORDS{QOR_SAV, QOR_SUM, QOR_SAV_NEW, QOR_SUM_NEW,
                                             QOR_COMMIT, 0};
// The matches against the expert: a table of the same form, guarded the same way.
inline constexpr RecordsPair EXPERT_RECORDS{"qorx.sav", "qorx.sum", "qorx.sav.new",
                                            "qorx.sum.new", "qorx.commit", 1};
inline constexpr const RecordsPair* RECORDS_PAIRS[] = {&CLASSIC_RECORDS, &EXPERT_RECORDS};

// Every file of the game in its directory: the data files, both record
// pairs, their replacements under way, their commit markers and the lock file. No output
// the user names may be one of them.
std::vector<std::string> game_file_names();

// The bytes a text-mode stream stores for this text: every LF as CR LF.
std::string disk_bytes(std::string_view text);

// Puts the new pair (the bytes on disk of each) in place of the old one of
// `pair` in the current directory. True when every step worked: the new pair is in
// place and nothing is left beside it. False when a step failed (the disk
// full, no permission, a directory where files cannot be replaced): the old
// pair is then kept whole and what was written of the new one removed, or,
// when the failure came after the first file was replaced, the new pair is
// left whole and committed for the next recover_records to finish.
// Expects no replacement to be unfinished (recover_records first).
bool replace_records(std::string_view sav, std::string_view sum,
                     const RecordsPair& pair = CLASSIC_RECORDS);

// True when these bytes on disk of a records file and its sum file form a pair that the
// start-up checks accept beside the cards.pic and qortext.hlp of the
// current directory: a sum file of the right length and form whose line 5
// is the sum of the records, whose lines 2 and 3 are the sums of the data
// files, and records that can be read.
bool pair_passes(std::string_view sav, std::string_view sum);

// Completes a committed replacement that was interrupted (the marker is
// there and names the new files found, which pass the start-up checks: they
// take the old ones' names) or discards anything else left of one (no
// marker, or one that names no whole pair: marker and new files removed). Runs at start-up before the
// file checks and before every save. True when no replacement is left
// unfinished.
bool recover_records(const RecordsPair& pair = CLASSIC_RECORDS);

// Writes a whole file at once, synced to the disk (for a copy of old
// records set aside); false on any failure.
bool write_whole_file(const char* name, std::string_view bytes);
// Puts a file with these bytes in place of `name` in one step (written
// whole and synced beside it first); false on any failure, `name` unchanged.
bool replace_whole_file(const char* name, std::string_view bytes);

// The seam through which every change to the disk goes, so that a test can
// make any step fail or interrupt the program there.
enum class SaveStep { Create, Write, Sync, Close, Rename, Remove, SyncDir };
enum class SaveFault {
    None,   // the step runs
    Fail,   // the step fails as the system would (a write stores half its bytes first)
    Crash,  // the program stops here: SaveCrash is thrown (a write stores half first)
};
struct SaveCrash {};
// Called before every step with the file concerned (`to`: the new name of a
// rename) and, for a write, the bytes it is to store. The program's own
// definition lets every step run; a test program links one of its own in its
// place (tests/support/save_seam.h, tests/program/save_faults.cpp), so the
// shipped program holds no way to make a step fail.
SaveFault save_fault(SaveStep step, const char* name, const char* to, std::span<const std::uint8_t> bytes);
// Called where a Crash stops the program, before SaveCrash is thrown: the
// program's own does nothing; a test program that is to die there as when it
// is killed ends it.
void save_crash_point();
