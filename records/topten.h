// The top ten (F4), a window as those of ui/windows.h, with the same `again`
// argument.
#pragma once

#include "toolkit/popup.h"

// The window; its heading (TITLE_TOPTEN, TITLE_TOPTEN_EN) is centred on
// (320, 121) above the rows, in the small font at size 5.
inline constexpr Popup TOPTEN{140, 105, 500, 245, 14, 8, 145, 110, 495, 240};

void TopTen(int again);
