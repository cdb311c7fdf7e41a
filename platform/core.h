// What the platform services share among themselves (not for game code).
#pragma once

#include <cstdint>

namespace plat {

// Presents the part of the screen changed since the last time.
void present_screen();
// Switches the speaker at a moment of the game clock and logs the tone;
// `late` as for Speaker::tone.
void speaker_set(std::int64_t at_ms, unsigned hz, bool late);
// Empties the keyboard buffer and resets the mouse driver (between tests).
void reset_input_state();

}  // namespace plat
