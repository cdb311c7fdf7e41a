// Input given as steps, one for each time the game waits and finds nothing,
// with looks at the game in between: what the tests of the waits, the
// windows, the sign-in and the start-up drive the game with.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace qor_steps {

// A step returns true when it has handed over input; one that only looks
// returns false, and the next step follows in the same wait.
using Step = std::function<bool()>;
using Steps = std::vector<Step>;

// Replaces the feeder with these steps. When they run out while the game
// still waits, the run ends (ProgramEnd, as a used-up script does), so a
// test that waits longer than it should fails instead of hanging.
void steps(Steps list);
// Steps not yet taken.
int steps_left();
// Forgets the steps not taken (between tests).
void clear_steps();

Step key(std::uint16_t code);
Step keys(std::initializer_list<std::uint16_t> codes);  // several in one wait
Step buttons(int mask);                                  // bit 0 left, bit 1 right
Step buttons_at(int mask, int x, int y);                 // moved there, then pressed
Step look(std::function<void()> check);
// A click is two steps: the press at the point, the release on the next wait.
Steps click(int x, int y, bool right = false);
// Joins lists of steps.
Steps seq(std::initializer_list<Steps> parts);

}  // namespace qor_steps
