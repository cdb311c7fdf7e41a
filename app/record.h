// Recording a run (--record FILE): the input of the run as an input script
// that plays the same game again (the platform recorder writes the input; the
// seed of the game's generator heads it).
#pragma once

#include <string>

// Starts the recording; the backend must be running.
bool record_open(const char* path, std::string* error);
void record_close();
// The first line: the seed the start-up gave the generator.
void record_seed(unsigned seed);
