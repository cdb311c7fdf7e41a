// The main loop of the game, the start of a deal, the scoring of a deal and
// the booking of a match.
#include "engine/deal.h"

#include "state/level.h"
#include "state/texts.h"
#include "state/trace.h"
#include "state/unwind.h"
#include "display/level_label.h"
#include "display/scoreboard.h"
#include "display/table.h"
#include "engine/computer.h"
#include "engine/continue.h"
#include "engine/give.h"
#include "engine/human.h"
#include "engine/qorv.h"
#include "rules/pack.h"
#include "rules/play.h"
#include "rules/scoring.h"
#include "rules/table.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/tone.h"
#include "records/records_file.h"
#include "records/signin.h"
#include "toolkit/wait.h"

namespace {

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
    // A match against the other computer is booked in its own table: the
    // player's record moves there before the deal is shown, and again at
    // once should the level change before the first cards.
    follow_level();
    Beginning();
    // Cards are dealt from here on: a change of level waits for the next match.
    match_under_way();
    follow_level();
    do {
        Give();
        if (KMAX >= 3 && IfQorv() == 1) continue;  // the special hand was this trick
        play_trick();
    } while (!deal_over(game_table()));
    score_deal();
    OutNN();
    OutRating();
    scored = true;
    getch();
}

// A scored deal is played: the next deal is led by the other side.
void deal_played() {
    scored = false;
    TableRef t = game_table();
    pass_first_lead(t);
}

// What the end of a match books: the record's games, wins and rating, the
// matches won, and the records filed and written. The tones of the winner
// sound only when the match ends in play, not when the player leaves.
void book_match(bool tones) {
    TableRef t = game_table();
    PLAYER.games = saturated_add(PLAYER.games, 1);
    PLAYER.rating = RATING;
    const int winner = match_winner(t);
    if (winner == 1) {
        MBS = saturated_add(MBS, 1);
        OutBaseScore();
        if (tones && SND == 1) {
            for (unsigned i = 10; i >= 1; --i) play_tone(i * 80, 100 / i, 5);  // falling
        }
    } else {
        YBS = saturated_add(YBS, 1);
        PLAYER.wins = saturated_add(PLAYER.wins, 1);
        OutBaseScore();
        if (tones && SND == 1) {
            for (unsigned i = 1; i <= 10; ++i) play_tone(i * 80, i * 10, 5);  // rising
        }
    }
    clear_match(t);
    match_ended();
    OutNN();
    trace_match_end(winner);
    OutputF();
}

}  // namespace

void Beginning() {
    TableRef t = game_table();
    start_deal(t);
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

void score_deal() {
    TableRef t = game_table();
    score_deal(t);
    trace_deal_end();
}

void EndOfParty() { book_match(true); }

int leave_after_scoring() {
    if (!scored) return 0;
    deal_played();
    if (!match_over(game_table())) return 0;  // a match not yet decided is not booked
    book_match(false);
    return 1;
}

void reset_deal() { scored = false; }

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
                begin_match_level();
                OutLevel();
                do {
                    play_deal();
                    deal_played();
                } while (!match_over(game_table()));
                EndOfParty();
            } while (Continue() != 0);
        } catch (const BackToSignIn&) {
            // The change of player: the deal in progress is dropped.
            match_ended();
        }
    }
}
