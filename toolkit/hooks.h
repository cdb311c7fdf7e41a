// What the window toolkit calls in the layers above it. Its waits open the
// game's windows (the hot keys, the right button), and the windows that
// leave the game (the exit, the change of player) let the main loop count a
// scored deal first. Those live above the toolkit (ui's windows, the records'
// screens, the engine), so the toolkit and the windows call them through
// this table, which the start-up fills before the first wait
// (install_hooks, app/startup.h). The toolkit itself knows no window.
#pragma once

struct Hooks {
    // The windows, with their `again` or `mode` argument (ui/windows.h).
    void (*menu)(int again);        // Menu: Esc, the right button
    void (*help)(int again);        // Help: F1
    void (*new_player)(int again);  // NewPlayer: F2
    void (*sound)(int again);       // SoundOnOff: F3
    void (*top_ten)(int again);     // TopTen: F4
    void (*exit)(int mode);         // ExON: F10
    // leave_after_scoring (engine/deal.h).
    int (*leave_after_scoring)();
    // hint_cells (engine/hint.h): the cells of the human's hand the expert
    // would play now, as bits (bit i: cell i); 0 when there is no hint.
    unsigned (*hint)();
};

extern Hooks HOOKS;
