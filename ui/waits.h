// Which wait for the user is running, for the self-play driver and the tests:
// they decide what input to give by the wait that asks for it.
#pragma once

enum class Wait {
    None,    // no wait is running
    Getch,   // the pause for any key or a left click (getch)
    Select,  // the human's choice of cards (YouInput)
};

extern Wait WAITING;

// Sets WAITING for the life of a wait and puts the previous tag back when the
// wait ends, however it ends: waits nest, as windows open over other waits.
struct WaitScope {
    explicit WaitScope(Wait w) : saved(WAITING) { WAITING = w; }
    ~WaitScope() { WAITING = saved; }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

    Wait saved;
};
