// Which wait for the user is running, for the self-play driver and the tests:
// they decide what input to give by the wait that asks for it.
#pragma once

// Every wait, in order, with the name the self-play driver reports it by.
#define QOR_WAITS(X) \
    X(None)            /* no wait is running */ \
    X(Getch)           /* the pause for any key or a left click (getch) */ \
    X(Select)          /* the human's choice of cards (YouInput) */ \
    X(SaveFailed)      /* the message that the records could not be saved: any key or click */ \
    X(Title)           /* the title screen (Intro): any key or a left click goes on */ \
    X(SignInChoose)    /* the sign-in screen's choice of a row (INPUT) */ \
    X(SignInName)      /* a new player's name field (InputStr) */ \
    X(SignInPassword)  /* a password field, a new player's or a returning one's (InputStr) */ \
    X(Continue)        /* the end-of-match dialog (Continue) */ \
    X(Menu)            /* the menu (Menu) */ \
    X(Help)            /* the help window (Help) */ \
    X(SoundMessage)    /* the sound switch's message (SoundOnOff): any key or click closes it */ \
    X(TopTen)          /* the top ten (TopTen): any key or click closes it */ \
    X(ExitQuery)       /* the exit query (ExON): Y, N, Esc or a click */ \
    X(ExitTitle)       /* the title-screen form after a no (ExON 2): a left click goes on */ \
    X(ChangePlayer)    /* the change-of-player query (NewPlayer): Y, N, Esc or a click */

enum class Wait {
#define QOR_WAIT_ENUMERATOR(name) name,
    QOR_WAITS(QOR_WAIT_ENUMERATOR)
#undef QOR_WAIT_ENUMERATOR
};

// The waits' names, indexed by the enum's value.
inline constexpr const char* WAIT_NAMES[] = {
#define QOR_WAIT_NAME(name) #name,
    QOR_WAITS(QOR_WAIT_NAME)
#undef QOR_WAIT_NAME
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
