// The command line. With no arguments the program is the plain game; the
// options serve people (a directory, full screen, no sound) and tools
// (headless runs, scripts, traces, self-play).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/language.h"

struct Options {
    bool help = false;
    bool version = false;
    bool demo = false;
    bool headless = false;
    bool fullscreen = false;
    bool no_mouse = false;
    bool no_sound = false;
    bool reset_records = false;  // start the records afresh, keeping the old files, and leave
    std::string script;
    std::string tones;
    std::string dir;
    std::string trace;
    std::string record;       // --record FILE: the run's input as a script
    std::string settings;     // --settings FILE: the settings kept in FILE
    std::string lang;         // --lang ru|en: the language, kept for later starts; empty: not given
    bool volume_given = false;
    int volume = 100;         // --volume N: 0..100, for this run
    bool seed_given = false;
    unsigned seed = 0;
    int bot = 0;              // matches the self-play driver plays; 0: none
    unsigned bot_seed = 1;
    bool bot_chaos = false;   // --bot-chaos: the driver also opens every window now and then
    long arena = 0;           // --arena N: matches between two policies, headless; 0: none
    std::string player;       // --player POLICY: the arena's human seat
    // --opponent: in a game the level (classic|expert), kept for later
    // starts; in the arena the computer's seat's policy. Empty: not given.
    std::string opponent;
    int jobs = 0;             // --jobs J: the arena's threads; 0: one per core
    // --expert-model told|person|rules: how the arena's expert thinks the
    // other seat plays. Empty: not given (told).
    std::string expert_model;
};

// Parses argv; on a wrong option or value returns false with a one-line
// message naming it in *error.
bool parse_options(const std::vector<std::string>& args, Options* out, std::string* error);

// The text of --help, in the language the game speaks.
const char* usage_text();

// The language the command line asks for (--lang ru|en), read before the
// rest of it, so that even a wrong command line is answered in it; nothing
// when --lang is not given a language.
std::optional<Lang> lang_asked(const std::vector<std::string>& args);
