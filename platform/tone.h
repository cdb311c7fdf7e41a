// The one way the game sounds the speaker: a tone, then a rest in silence.
#pragma once

// Sounds `hz` for `ms` of the game clock, then stays silent for `rest` ms.
void play_tone(unsigned hz, unsigned ms, unsigned rest);
