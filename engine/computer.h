// The computer's lead and answer: its policy chooses from the computer's
// view of the table (opponent/seat.h); these lay the choice and draw it.
#pragma once

class Policy;

void MyMove1();
void MyMove2();

// The policy that plays the computer's seat: the one set, else the one of
// the level the match is played at (LEVEL). The engine does not own a set one.
void set_computer_policy(Policy* policy);
Policy& computer_policy();
