// The main loop of the game, the start of a deal, the scoring of a deal and
// the booking of a match.
#include "engine/deal.h"

#include <algorithm>

#include "state/texts.h"
#include "state/trace.h"
#include "state/unwind.h"
#include "display/scoreboard.h"
#include "display/table.h"
#include "engine/continue.h"
#include "engine/human.h"
#include "rules/pack.h"
#include "engine/qorv.h"
#include "opponent/opponent.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/tone.h"
#include "records/records_file.h"
#include "records/signin.h"
#include "toolkit/wait.h"

namespace {

// The rating, the counts of matches and the stake multiplier are 16-bit; they
// stop at the limits instead of wrapping round to the other sign.
i16 saturate(long v) { return static_cast<i16>(std::clamp(v, -32768L, 32767L)); }

i16 add(i16 a, long b) { return saturate(a + b); }

// From a deal's scoring until the main loop has passed the lead on: while it
// is set, leaving the pause after the scoring must count the deal first.
bool scored = false;

// One trick led in the ordinary way by the side due to lead.
void play_trick() {
    const int side = MOVE;
    turn_label(side, 10);
    if (side == 0) YourMove1();
    else MyMove1();
    if (SND == 1) play_tone(300, 100, 20);
    if (side == 0) MyMove2();
    else YourMove2();
    turn_label(side, 9);
}

void play_deal() {
    Beginning();
    do {
        Give();
        if (KMAX >= 3 && IfQorv() == 1) continue;  // the special hand was this trick
        play_trick();
    } while (KOLVO > 0 || OURK > 0);
    score_deal();
    OutNN();
    OutRating();
    scored = true;
    getch();
}

// A scored deal is played: the next deal is led by the other side.
void deal_played() {
    scored = false;
    FIRSTMOVE = static_cast<i16>((FIRSTMOVE + 1) % 2);
}

// What the end of a match books: the record's games, wins and rating, the
// matches won, and the records filed and written. The tones of the winner
// sound only when the match ends in play, not when the player leaves.
void book_match(bool tones) {
    PLAYER.games = add(PLAYER.games, 1);
    PLAYER.rating = RATING;
    const int winner = YN >= 12 ? 1 : 0;
    if (winner == 1) {
        MBS = add(MBS, 1);
        OutBaseScore();
        if (tones && SND == 1) {
            for (unsigned i = 10; i >= 1; --i) play_tone(i * 80, 100 / i, 5);  // falling
        }
    } else {
        YBS = add(YBS, 1);
        PLAYER.wins = add(PLAYER.wins, 1);
        OutBaseScore();
        if (tones && SND == 1) {
            for (unsigned i = 1; i <= 10; ++i) play_tone(i * 80, i * 10, 5);  // rising
        }
    }
    YN = 0;
    MN = 0;
    OutNN();
    trace_match_end(winner);
    OutputF();
}

}  // namespace

void Beginning() {
    KOLVO = 36;
    MOVE = FIRSTMOVE;
    OURK = 0;
    YOURSCORE = -1;
    MYSCORE = -1;
    for (int i = 0; i < 4; ++i) {
        MYMOVE[i].rank = -1;
        MYCARDS[i].rank = -1;
        YOURCARDS[i].rank = -1;
    }
    Tasov();
    TRUMP = static_cast<i16>(dos::rand() % 4);
    trace_deal_start();

    // Both piles, with the badges of the last deal.
    setfillstyle(SOLID_FILL, TABLE_COLOUR);
    bar(10, 6, 190, 134);
    bar(10, 210, 190, 344);
    // The trump sign.
    setfillstyle(SOLID_FILL, 15);
    setcolor(1);
    fillellipse(570, 205, 40, 28);
    putimage(552, 187, SUIT[TRUMP], COPY_PUT);
    OutPack();
    getch();
}

i16 N_(i16 score) {
    if (score < 0) return 6;  // no trick taken
    if (score <= 30) return 4;
    return 2;
}

void score_deal() {
    RATING = add(RATING, YOURSCORE - MYSCORE);
    // A rating of exactly 121 or -121 after the addition is taken as 120 / -120.
    if (RATING == 121) RATING = 120;
    else if (RATING == -121) RATING = -120;

    if (MYSCORE == 60) {
        KOEF = saturate(2L * KOEF);  // a drawn deal raises the stake of the next
    } else {
        if (MYSCORE > 60) YN = add(YN, static_cast<long>(N_(YOURSCORE)) * KOEF);
        else MN = add(MN, static_cast<long>(N_(MYSCORE)) * KOEF);
        if (KOEF > 1) KOEF = 1;
    }
    trace_deal_end();
}

void EndOfParty() { book_match(true); }

int leave_after_scoring() {
    if (!scored) return 0;
    deal_played();
    if (MN < 12 && YN < 12) return 0;  // a match not yet decided is not booked
    book_match(false);
    return 1;
}

// The start-up (Begin, app/startup.h) has run before: the program's entry
// calls it, from the layer above the engine, once per run.
void MainLoop() {
    for (;;) {
        scored = false;  // whatever left the last pass, no deal is pending now
        try {
            // At the sign-in nothing is at stake: the page may start the
            // game anew there (in another language); from its end on, the
            // player's match is.
            plat::match_under_way(false);
            Begin1();
            plat::match_under_way(true);
            OutBaseScore();
            OutNN();
            do {
                do {
                    play_deal();
                    deal_played();
                } while (MN < 12 && YN < 12);
                EndOfParty();
            } while (Continue() != 0);
        } catch (const BackToSignIn&) {
            // The change of player: the deal in progress is dropped.
        }
    }
}
