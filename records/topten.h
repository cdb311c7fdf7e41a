// The top ten (F4), a window as those of ui/windows.h, with the same `again`
// argument.
#pragma once

#include "state/texts.h"

#include "toolkit/popup.h"

// The window; its heading (TOPTEN_TITLE_CLASSIC or _EXPERT) is centred on
// (320, 121) above the rows, in the small font at size 5.
inline constexpr Popup TOPTEN{140, 105, 500, 245, 14, 8, 145, 110, 495, 240};

void TopTen(int again);

// The heading says which table is shown: the matches against the classic
// computer or those against the expert.
inline constexpr auto TOPTEN_TITLE_CLASSIC = words("Лучшие: против обычного", "Top ten: against the classic");
inline constexpr auto TOPTEN_TITLE_EXPERT = words("Лучшие: против эксперта", "Top ten: against the expert");
