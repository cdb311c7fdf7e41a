// The play trace (--trace FILE): one JSON object per line for every event that
// decides a game, flushed as it happens. Sides: 0 the human, 1 the computer.
#pragma once

#include <string>

#include "state/globals.h"

bool trace_open(const char* path);
// Closes the trace; false when a write to it failed (the disk full, say),
// with "cannot write KIND 'PATH': REASON" in *failure.
bool trace_close(std::string* failure = nullptr);
bool trace_on();

// `computer` names the policy playing the computer's seat when it is not
// the classic one ("expert"); the classic one is not named.
void trace_start(unsigned seed, const char* computer = nullptr);
// The computer that plays from here on, when it is not the one the trace
// named last (at its start, or by this event): "classic" or "expert".
void trace_computer(const char* computer);
void trace_shuffle();                                   // the pack from PACK0
void trace_signin(bool is_new, int place);              // place -1: none
// The player's record moved to the table of the other computer: taken from
// `place` of it, or fresh (place -1).
void trace_table(const char* computer, int place);
void trace_deal_start();
void trace_give(int redeals);
void trace_lead(int side, const CardCell* cells, int n, int qorv);
void trace_refused(const char* role, const CardCell* cells, int n);
void trace_answer(int side, const CardCell* cells, int n, int taker);
void trace_trick(int taker, int points);
void trace_deal_end();
void trace_match_end(int winner);
void trace_records(bool saved);
void trace_continue(bool play);
void trace_player_change(bool saved);
void trace_exit();

// The lines of those events from values given rather than the globals, for
// matches played off them (the arena); the functions above write the same.
// An arena's trace says so once after start, and each of its matches begins
// with match_start.
namespace trace_line {
std::string start(unsigned seed);
std::string shuffle(const PackNode* pack0);
std::string deal_start(int trump, int lead);
std::string give(const CardCell* your, const CardCell* my, int kolvo, int kmax, int redeals);
std::string lead(int side, const CardCell* cells, int n, int qorv);
std::string answer(int side, const CardCell* cells, int n, int taker);
std::string trick(int taker, int points, int yourscore, int myscore);
std::string deal_end(int yourscore, int myscore, int rating, int koef, int mn, int yn);
std::string match_end(int winner, int mbs, int ybs, int rating, int games, int wins);
std::string arena(const char* player, const char* opponent);
std::string match_start(long match);
}  // namespace trace_line
