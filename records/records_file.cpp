// The records file: read once at start-up into REC; at the end of every
// match the signed-in player is filed into REC and the table is saved with
// its sum, both files replaced together (recfiles/safe_save.h).
#include "records/records_file.h"

#include "state/globals.h"
#include "state/trace.h"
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

// Files PLAYER into REC in the order of the table; below all ten it takes
// place 9, and what stood there is lost.
void file_record() {
    const int q = record_place(PLAYER.rating, PLAYER.games, PLAYER.wins);
    for (int k = 9; k > q; --k) REC[k] = REC[k - 1];
    REC[q] = PLAYER;
    NUMBER = static_cast<i16>(q);
}

// Writes REC and the renewed sum file. Lines 2 to 4 of the sum file are
// carried over from the one in place, which the start-up has checked.
bool save_records() {
    if (!recover_records()) return false;
    long sums[4];
    if (!read_sum_file(QOR_SUM, sums)) return false;
    std::string sav = disk_bytes(sav_text(REC));
    sums[SUM_SAV] = keyed_sum_of(std::span(reinterpret_cast<const std::uint8_t*>(sav.data()),
                                         sav.size()));
    std::string sum = sum_file_text(sums);
    if (sum.empty()) return false;
    return replace_records(sav, disk_bytes(sum));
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
void InputF() {
    dos::TextFile* f = dos::fopen(QOR_SAV, "r");
    PlayerRecord table[10];
    if (!f || !read_sav(f, table)) Error(QOR_SAV);
    dos::fclose(f);
    for (int p = 0; p < 10; ++p) REC[p] = table[p];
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
