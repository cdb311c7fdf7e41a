// The records file: read once at start-up into REC; at the end of every
// match the signed-in player is filed into REC and the table is saved with
// its sum, both files replaced together (records/safe_save.h).
#include "records/records_file.h"

#include "app/globals.h"
#include "app/trace.h"
#include "platform/bios.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/textfile.h"
#include "records/protect.h"
#include "records/safe_save.h"
#include "records/sav_format.h"
#include "records/sums.h"
#include "ui/mouse.h"
#include "ui/waits.h"

namespace {

// Files PLAYER into REC by rating (higher first), then games (fewer first),
// then wins (more first); after any record equal in all three. Below all
// ten it takes place 9, and what stood there is lost.
void file_record() {
    int p = 9;
    while (p >= 0 && REC[p].rating < PLAYER.rating) --p;
    while (p >= 0 && REC[p].rating == PLAYER.rating && REC[p].games > PLAYER.games) --p;
    while (p >= 0 && REC[p].rating == PLAYER.rating && REC[p].games == PLAYER.games &&
           REC[p].wins < PLAYER.wins)
        --p;
    int q = p == 9 ? 9 : p + 1;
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
void SaveFailed() {
    static constexpr auto TEXT = cp866::text("Не удалось сохранить рекорды");
    constexpr int l = 196, t = 163, r = 444, b = 187;
    Image under(imagesize(l, t, r, b));
    mouse_show(0);
    getimage(l, t, r, b, under);
    setfillstyle(1, 14);
    bar(l, t, r, b);
    setcolor(3);
    rectangle(l, t, r, b);
    setcolor(4);
    rectangle(199, 165, 441, 185);
    settextstyle(2, 0, 5);
    outtextxy(320, 175, TEXT);
    dos::delay(100);
    {
        WaitScope scope(Wait::SaveFailed);
        flush_keys();
        mouse_show(1);
        for (;;) {
            if (bioskey(1)) {
                bioskey(0);
                break;
            }
            int left = 0, right = 0, x = 0, y = 0;
            if (mouse_position(left, right, x, y) != 0) break;
            dos::idle();
        }
    }
    mouse_show(0);
    putimage(l, t, under, COPY_PUT);
    mouse_show(1);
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
    if (!saved) SaveFailed();
    trace_records(saved);
    return saved ? 1 : 0;
}
