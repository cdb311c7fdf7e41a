// The records file: read once at start-up, written at the end of every match.
#pragma once

void InputF();
int OutputF();
