// The records files: read once at start-up; at the end of every match the
// signed-in player is filed into REC and the table is saved with its sum,
// both files replaced together (recfiles/safe_save.h). There are two tables,
// one for the matches against each computer; REC holds the one of the
// level the player's record belongs to, the other waits here.
#include "records/records_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "state/globals.h"
#include "state/level.h"
#include "state/trace.h"
#include "display/scoreboard.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/textfile.h"
#include "records/protect.h"
#include "records/ranking.h"
#include "recfiles/safe_save.h"
#include "recfiles/sav_format.h"
#include "recfiles/sums.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"
#include "toolkit/waits.h"

namespace {

int failed_saves = 0;

// The table not in REC, and the level whose table REC holds.
PlayerRecord other_table[10];
i16 table_level = LEVEL_CLASSIC;
// False while the sign-in is up: nobody's record is out of the table then,
// and PLAYER is the last player's, which must not move.
bool player_signed_in = false;

const RecordsPair& pair_of(i16 level) {
    return level == LEVEL_EXPERT ? EXPERT_RECORDS : CLASSIC_RECORDS;
}

void swap_tables() {
    PlayerRecord held[10];
    std::memcpy(held, REC, sizeof held);
    std::memcpy(REC, other_table, sizeof held);
    std::memcpy(other_table, held, sizeof held);
    table_level = table_level == LEVEL_EXPERT ? LEVEL_CLASSIC : LEVEL_EXPERT;
}

int place_of(const char* name) {
    for (int p = 0; p < 10; ++p)
        if (REC[p].games != 0 && std::memcmp(REC[p].name, name, 20) == 0) return p;
    return -1;
}

// Reads one table; false when the file cannot be read or breaks the layout.
bool read_table(const char* name, PlayerRecord table[10]) {
    dos::TextFile* f = dos::fopen(name, "r");
    if (!f) return false;
    const bool ok = read_sav(f, table);
    dos::fclose(f);
    return ok;
}

// Files PLAYER into REC in the order of the table; below all ten it takes
// place 9, and what stood there is lost.
void file_record() {
    const int q = record_place(PLAYER.rating, PLAYER.games, PLAYER.wins);
    for (int k = 9; k > q; --k) REC[k] = REC[k - 1];
    REC[q] = PLAYER;
    NUMBER = static_cast<i16>(q);
}

// Writes REC and the renewed sum file to the pair of its level. Lines 2 to
// 4 of the sum file are carried over from qor.sum, which the start-up has
// checked: they are the same for both pairs, and the expert's sum file of an
// earlier version's directory does not exist yet.
bool save_records() {
    const RecordsPair& pair = pair_of(table_level);
    if (!recover_records(pair)) return false;
    long sums[4];
    if (!read_sum_file(QOR_SUM, sums)) return false;
    std::string sav = disk_bytes(sav_text(REC));
    sums[SUM_SAV] = keyed_sum_of(std::span(reinterpret_cast<const std::uint8_t*>(sav.data()),
                                         sav.size()));
    std::string sum = sum_file_text(sums);
    if (sum.empty()) return false;
    return replace_records(sav, disk_bytes(sum), pair);
}

// Tells the player that the records could not be saved, in a window over
// the table, until a key or a click; the game then goes on.
void tell_save_failed() {
    Image saved;
    open_popup(SAVE_FAILED_WINDOW, saved);
    outtextxy(320, 175, SAVE_FAILED_TEXT);
    dos::delay(100);
    {
        WaitScope scope(Wait::SaveFailed);
        flush_keys();
        mouse_show(1);
        int x = 0, y = 0;
        if (wait_input(x, y) == 0) bioskey(0);  // the key is used up
    }
    close_popup(SAVE_FAILED_WINDOW, saved);
}

}  // namespace

// The file reaches here only when its sum matches; one that still breaks the
// layout (made to match, or by a fault) is refused like a damaged one,
// before anything of it goes into REC.
// The expert's table of a directory that has none yet starts empty.
void InputF() {
    PlayerRecord table[10], expert[10];
    if (!read_table(QOR_SAV, table)) Error(QOR_SAV);
    struct stat st {};
    if (::lstat(EXPERT_RECORDS.sav, &st) != 0 && errno == ENOENT) fill_empty_table(expert);
    else if (!read_table(EXPERT_RECORDS.sav, expert)) Error(EXPERT_RECORDS.sav);
    std::memcpy(REC, table, sizeof table);
    std::memcpy(other_table, expert, sizeof expert);
    table_level = LEVEL_CLASSIC;
    player_signed_in = false;
}

void show_table_of(i16 level) {
    player_signed_in = false;
    if (level != table_level) swap_tables();
}

void player_signed_in_now() { player_signed_in = true; }

i16 table_in_rec() { return table_level; }

bool follow_level() {
    if (!player_signed_in || LEVEL == table_level) return false;
    // The record left behind was filed at the end of his last match and
    // lifted again for this one: it goes back where it stood, as on disk.
    // A record without a finished match was never filed and stays out.
    if (PLAYER.games > 0 && place_of(PLAYER.name) < 0) {
        const int q = record_place(PLAYER.rating, PLAYER.games, PLAYER.wins);
        for (int k = 9; k > q; --k) REC[k] = REC[k - 1];
        REC[q] = PLAYER;
    }
    swap_tables();
    const int r = place_of(PLAYER.name);
    if (r >= 0) {
        PLAYER = REC[r];
        lift_record(r);
    } else {
        PLAYER.rating = PLAYER.games = PLAYER.wins = 0;
    }
    RATING = PLAYER.rating;
    trace_table(level_name(table_level), r);
    OutRating();
    return true;
}

// REC and NUMBER are brought up to date whether or not the save works; the
// game needs only them.
int OutputF() {
    file_record();
    bool saved = save_records();
    if (!saved) {
        ++failed_saves;
        tell_save_failed();
    }
    trace_records(saved);
    return saved ? 1 : 0;
}

int saves_failed() { return failed_saves; }
