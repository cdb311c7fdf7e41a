/*
 * Times one speaker note with two delays in sequence.
 */
#include "platform/tone.h"

#include "platform/dos.h"

// Without nosound first, the tone would fill the rest.
void play_tone(unsigned hz, unsigned ms, unsigned rest) {
    dos::sound(hz);
    dos::delay(ms);
    dos::nosound();
    dos::delay(rest);
}
