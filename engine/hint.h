// The player's hint: the cards the expert would play from the human's seat,
// chosen from what the human may know (his seat's view of the table).
#pragma once

class Policy;

// The cells of YOURCARDS the hint's policy lays for the trick on the table
// (a lead when the human leads it, else an answer to the computer's lead),
// as bits, bit i for cell i.
unsigned hint_cells();

// The policy that gives the hints: the one set, else the expert in the
// human's seat (engine/levels.h). The engine does not own a set one.
void set_hint_policy(Policy* policy);
