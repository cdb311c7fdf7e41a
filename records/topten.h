// The top ten (F4), a window as those of ui/windows.h, with the same `again`
// argument.
#pragma once

void TopTen(int again);
