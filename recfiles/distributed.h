// The records as the game is distributed: ten empty places, and the sum file
// that guards them with the data files beside them. The build's datagen
// writes them into the game directory, and `qor --reset-records` writes them
// afresh for a player whose records the start-up refuses.
#pragma once

#include <string>

// The text of the distributed records file (as it goes through a text-mode
// stream: no line ends, so its bytes on disk are the same).
std::string distributed_sav();
// The bytes on disk of the distributed pair for the cards.pic and
// qortext.hlp of the current directory; false when one of them is missing.
bool distributed_pair(std::string* sav, std::string* sum);

// The whole of a file as it stands on disk; false when it cannot be read.
bool read_whole_file(const char* name, std::string* bytes);

// In the current directory: sets qor.sav and qor.sum aside under dated
// names (qor.sav.2026-12-20-061500), keeping them as they are, and puts the
// distributed pair in their place. *message says what was done, or why not.
bool reset_to_distributed(std::string* message);
