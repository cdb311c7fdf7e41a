// Which wait for the user is running, for the self-play driver and the tests:
// they decide what input to give by the wait that asks for it.
#pragma once

enum class Wait {
    None,    // no wait is running
    Getch,   // the pause for any key or a left click (getch)
    Select,  // the human's choice of cards (YouInput)
    SaveFailed,  // the message that the records could not be saved: any key or click
    Title,   // the title screen (Intro): any key or a left click goes on
    SignInChoose,    // the sign-in screen's choice of a row (INPUT)
    SignInName,      // a new player's name field (InputStr)
    SignInPassword,  // a password field, a new player's or a returning one's (InputStr)
    Continue,        // the end-of-match dialog (Continue)
    Menu,            // the menu (Menu)
    Help,            // the help window (Help)
    SoundMessage,    // the sound switch's message (SoundOnOff): any key or click closes it
    TopTen,          // the top ten (TopTen): any key or click closes it
    ExitQuery,       // the exit query (ExON): Y, N, Esc or a click
    ExitTitle,       // the title-screen form after a no (ExON 2): a left click goes on
    ChangePlayer,    // the change-of-player query (NewPlayer): Y, N, Esc or a click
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
