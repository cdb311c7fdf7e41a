// A table to test game code on: the headless backend, the surface open in the
// colours of play, images ready, and input handed over as the game waits.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/keys.h"

namespace qor_test {

// Starts every piece of game state afresh (reset_game), installs the
// headless backend (virtual clock, no script), opens the surface
// with the palette of play (9 dark green, 7 bright green, 8 black), centred
// text, blank image blocks of the right sizes in CARD, CARD1, SUIT, POINT and
// RCARD, a feeder that hands over the queued input one item per wait and
// presses Enter when the queue is empty, and the game's windows in HOOKS for
// the waits to open (install_hooks). A run that keeps waiting after 2000 such
// Enters ends (the test fails rather than hangs).
void start_table();
// Loads the real cards.pic of the build's game directory into the images.
void load_cards();
// Ends what start_table began: feeder, backend, keyboard buffer and mouse.
void stop();

// Queues keys (full key codes, scan * 256 + character).
void press(std::uint16_t code);
void press(std::initializer_list<std::uint16_t> codes);
// Queues a left (or right) click at (x, y): press on one wait, release on the next.
void click(int x, int y, bool right = false);
// How many queued inputs are still waiting to be handed over.
int pending();

// For its lifetime the current directory is a fresh temporary copy of the
// build's game directory (the data files and the distributed records), so
// that code which reads or writes the game's files runs as in a real game.
class GameDirectory {
public:
    GameDirectory();
    ~GameDirectory();
    GameDirectory(const GameDirectory&) = delete;
    GameDirectory& operator=(const GameDirectory&) = delete;
    const std::string& path() const { return dir_; }

private:
    std::string dir_, old_;
};

// Common key codes, from the game's key table.
using keys::DOWN;
using keys::ENTER;
using keys::ESC;
using keys::LEFT;
using keys::RIGHT;
using keys::SPACE;
using keys::UP;

}  // namespace qor_test
