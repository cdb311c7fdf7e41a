// The computer's lead and answer: its policy chooses from the computer's
// view of the table (opponent/seat.h); these lay the choice and draw it.
#pragma once

class Policy;

void MyMove1();
void MyMove2();

// The policy that plays the computer's seat: the classic rules unless one is
// set. The engine does not own it.
void set_computer_policy(Policy* policy);
Policy& computer_policy();
