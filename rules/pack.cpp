// The pack: its 36 nodes, the shuffle that relinks them and the dealing of
// pairs into the two hands; card points and the beating rule.
#include "rules/pack.h"

#include "state/trace.h"
#include "display/table.h"
#include "rules/qorv_hand.h"
#include "platform/dos.h"
#include "platform/tone.h"

void make_pack() {
    // Each node goes to the head, so the ace of suit 3, made last, heads the list.
    for (int rank = 0; rank < 9; ++rank) {
        for (int suit = 0; suit < 4; ++suit) {
            PACK0 = new PackNode{static_cast<std::int8_t>(rank), static_cast<std::int8_t>(suit),
                                 PACK0};
        }
    }
}

void free_pack() {
    while (PACK0 != nullptr) {
        PackNode* next = PACK0->next;
        delete PACK0;
        PACK0 = next;
    }
    PACK = nullptr;
}

void tasov_with(int (*draw)(int n)) {
    // Selection shuffle: pick one of the n nodes left, unlink it and push it on
    // the new list, so the first pick ends at the tail and the last heads it.
    PACK = nullptr;
    for (int n = 36; n >= 1; --n) {
        int r = draw(n);
        PackNode** link = &PACK0;
        for (int i = 0; i < r; ++i) link = &(*link)->next;
        PackNode* node = *link;
        *link = node->next;
        node->next = PACK;
        PACK = node;
    }
    PACK0 = PACK;
}

namespace {
int game_draw(int n) { return dos::rand() % n; }
}  // namespace

void Tasov() {
    tasov_with(game_draw);
    trace_shuffle();
}

namespace {

CardCell take_card() {
    CardCell c{PACK->rank, PACK->suit};
    PACK = PACK->next;
    return c;
}

void beep_hand() {
    for (int i = 0; i < KMAX; ++i) {
        play_tone(700, 7, 20);
    }
}

}  // namespace

void Give() {
    int redeals = 0;
    for (;;) {
        // Pairs, the human's card first, until both hold four or the pack is out.
        while (OURK < 4 && KOLVO > 0) {
            YOURCARDS[OURK] = take_card();
            MYCARDS[OURK] = take_card();
            ++OURK;
            KOLVO = static_cast<i16>(KOLVO - 2);
        }
        KMAX = OURK;
        // No deal may open with a special hand: shuffle and deal again, same trump.
        if (KOLVO == 28 && (IfYourQorv() != 0 || IfMyQorv() != 0)) {
            Tasov();
            KOLVO = 36;
            OURK = 0;
            ++redeals;
            continue;
        }
        break;
    }
    trace_give(redeals);
    OutYour();
    OutMy();
    OutPack();
    if (SND == 1) beep_hand();
}

i16 CardScore(i16 rank) {
    if (rank < 4) return 0;
    if (rank <= 6) return static_cast<i16>(rank - 2);
    return static_cast<i16>(rank + 3);
}

i16 OneScore() {
    int sum = 0;
    for (int i = 0; i < KMAX - OURK; ++i)
        sum += CardScore(YOURMOVE[i].rank) + CardScore(MYMOVE[i].rank);
    return static_cast<i16>(sum);
}

bool card_beats(const CardCell& led, const CardCell& laid) {
    if (laid.suit == led.suit) return laid.rank > led.rank;
    return laid.suit == TRUMP && led.suit != TRUMP;
}
