// The change of player (F2), a window as those of ui/windows.h, with the same
// `again` argument. On yes it throws BackToSignIn (app/unwind.h).
#pragma once

void NewPlayer(int again);
