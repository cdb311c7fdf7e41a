// The one pause of the game that waits for any key or a left click and serves
// the hot keys.
#pragma once

void getch();
void Scan();
