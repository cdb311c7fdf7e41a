// The dealing at the start of every trick, drawn.
#pragma once

// Tops both hands up (give_cards), then draws both hands and the pack and
// sounds one beep per card in hand.
void Give();
