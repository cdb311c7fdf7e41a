// Collecting a decided trick.
#pragma once

void YourWin();
void MyWin();

// The tone that comes before a trick is taken (600 Hz when the human takes
// it, 100 Hz when the computer does), with its rest; silent with the sound off.
void take_tone(unsigned hz);
