// What runs once before the first deal, and what runs at the end.
#pragma once

// Begin runs once per run, before the main loop (app/main.cpp): the main
// loop goes back only as far as the sign-in.
void Begin();
void End();
// Puts the game's windows and leave_after_scoring into HOOKS (toolkit/hooks.h), for
// the waits below them to call. Begin does it first of all; a test that runs
// waits without Begin does it itself.
void install_hooks();
// Every piece of game state as at program start, in every layer: the globals
// (reset_globals; the pack is released first), the generator and the game
// clock, the toolkit's waits and HOOKS, the deal pending its count. Every
// test fixture starts with it.
void reset_game();
