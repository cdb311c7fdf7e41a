// The hot-key windows until they are built: each opens nothing yet, so the
// hot key is simply used up. Opened from a pause, each already lets the pause
// go on, as the real window will after it has closed. The windows stage
// replaces this file.
#include "ui/wait.h"
#include "ui/windows.h"

void Menu(int again) {
    if (again) ContinueWait();
}

void Help(int again) {
    if (again) ContinueWait();
}

void NewPlayer(int again) {
    if (again) ContinueWait();
}

void SoundOnOff(int again) {
    if (again) ContinueWait();
}

void TopTen(int again) {
    if (again) ContinueWait();
}

void ExON(int mode) {
    if (mode == 1) ContinueWait();
}
