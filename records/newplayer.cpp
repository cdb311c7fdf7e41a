// The change of player: on yes the match in progress is dropped and the game
// goes back to the sign-in, whatever is running underneath.
#include "state/globals.h"
#include "state/trace.h"
#include "state/unwind.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "records/newplayer.h"
#include "records/records_file.h"
#include "toolkit/hooks.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"
#include "toolkit/wait.h"
#include "toolkit/waits.h"

void NewPlayer(int again) {
    WaitScope scope(Wait::ChangePlayer);
    Image saved;
    open_popup(CHANGE_PLAYER_QUERY, saved);
    outtextxy(320, 174, CHANGE_PLAYER_QUESTION);
    // The window's two rightmost columns and two lowest rows count as outside.
    bool yes = answer_yes_no(196, 442, 163, 185);
    close_popup(CHANGE_PLAYER_QUERY, saved);

    if (yes) {
        // At the pause after a deal's scoring the deal counts as played, and
        // a match it decided is booked, its records written there and then.
        // Otherwise a player without a finished match has nothing worth
        // keeping, and the match in progress is not booked.
        const bool booked = HOOKS.leave_after_scoring() != 0;
        const bool store = PLAYER.games > 0;
        if (store && !booked) OutputF();
        trace_player_change(store);
        // Unwinds everything under this window, however deep, to MainLoop.
        throw BackToSignIn{};
    }
    if (again) continue_wait();
}
