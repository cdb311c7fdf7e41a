// The end-of-match dialog: 1 plays another match, 0 goes back to sign-in.
#pragma once

#include "state/texts.h"
#include "toolkit/popup.h"

// The box, with the outer frame alone, and its two items, in the small font
// at size 5, each within the highlight bar BAR1 that marks it.
inline constexpr Popup CONTINUE_BOX{200, 145, 438, 205, 11, NO_FRAME, 0, 0, 0, 0};
inline constexpr auto CONTINUE_PLAY_ON = words("ПРОДОЛЖИТЬ ИГРУ", "PLAY ANOTHER MATCH");
inline constexpr auto CONTINUE_END_GAME = words("ЗАВЕРШИТЬ ИГРУ", "END: BACK TO SIGN-IN");

int Continue();
