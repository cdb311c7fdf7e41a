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

void trace_start(unsigned seed);
void trace_shuffle();                                   // the pack from PACK0
void trace_signin(bool is_new, int place);              // place -1: none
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
