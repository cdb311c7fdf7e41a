// The end of a decided trick, the same whichever side takes it.
#pragma once

// The take tone of the taker (0 the human, 1 the computer), then its
// collecting: YourWin or MyWin.
void settle_trick(int taker);

// The taker's score takes the trick's points, the taker leads next, and the
// trick is collected onto its pile.
void YourWin();
void MyWin();

// The tone that comes before a trick is taken (600 Hz when the human takes
// it, 100 Hz when the computer does), with its rest; silent with the sound off.
void take_tone(unsigned hz);
