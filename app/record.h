// Recording a run (--record FILE): the input of the run as an input script
// that plays the same game again (the platform recorder writes the input; the
// seed of the game's generator heads it).
#pragma once

#include <string>

// Starts the recording; the backend must be running.
bool record_open(const char* path, std::string* error);
// Ends it; false when a write to the file failed, with the reason in *failure.
bool record_close(std::string* failure = nullptr);
// The first line: the seed the start-up gave the generator.
void record_seed(unsigned seed);
