// The start-up sequence, run once before the first sign-in, and the shutdown
// that it registers.
#include "app/startup.h"

#include "state/globals.h"
#include "state/level.h"
#include "app/record.h"
#include "state/run_options.h"
#include "state/texts.h"
#include "state/trace.h"
#include "display/cards.h"
#include "title/title.h"
#include "engine/deal.h"
#include "engine/hint.h"
#include "rules/pack.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "records/newplayer.h"
#include "records/protect.h"
#include "records/records_file.h"
#include "recfiles/safe_save.h"
#include "records/topten.h"
#include "ui/help.h"
#include "toolkit/hooks.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"
#include "toolkit/wait.h"
#include "ui/windows.h"

namespace {

// The generator's seed: the low 16 bits of the clock's seconds, or the seed a
// reproducible run was given (--seed, or the seed line of its script).
unsigned start_seed() {
    if (RUN.seed_given) return RUN.seed;
    return static_cast<unsigned>(dos::time() & 0xFFFF);
}

}  // namespace

void install_hooks() {
    HOOKS.menu = Menu;
    HOOKS.help = Help;
    HOOKS.new_player = NewPlayer;
    HOOKS.sound = SoundOnOff;
    HOOKS.top_ten = TopTen;
    HOOKS.exit = ExON;
    HOOKS.leave_after_scoring = leave_after_scoring;
    HOOKS.hint = hint_cells;
}

void reset_game() {
    free_pack();
    reset_globals();
    dos::reset();
    reset_waits();
    reset_deal();
}

void Begin() {
    // Before anything can wait: the title screen's right click asks to leave.
    install_hooks();
    int driver = EGA, mode = EGAHI;
    mouse_status();
    if (MOUSE == 1) dos::printf("\nMOUSE OK\n");
    // Set before the checks, so that Begin runs once whatever happens.
    BEGIN = 1;
    // A save of the records that was cut short is finished or taken back
    // first; what cannot be settled is left for the checks to refuse.
    for (const RecordsPair* pair : RECORDS_PAIRS) recover_records(*pair);
    // A missing or damaged file ends the program here, in text mode, before
    // the surface opens and before the shutdown is registered.
    Protect();
    InputF();
    LoadGraphics();
    LoadText();
    dos::atexit(End);

    unsigned seed = start_seed();
    dos::srand(seed);
    RUN.game_seed = seed;
    // The trace names the computer when the expert plays the first match.
    trace_start(seed, LEVEL == LEVEL_EXPERT ? "expert" : nullptr);
    level_named_in_trace(LEVEL);
    record_seed(seed);

    for (char* label : stored_labels(LANG)) Code(label);
    make_pack();
    initgraph(driver, mode);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    // The chosen-card overlay goes through the screen into RCARD; the title
    // screen's flood then covers it.
    putimage(0, 3, XCARD, COPY_PUT);
    RCARD.assign(imagesize(0, 3, 60, 67), 0);
    getimage(0, 3, 60, 67, RCARD);
    free_buffer(XCARD);
    if (MOUSE == 1) InitMouse();
    Intro();
}

void End() {
    for (Image* img : {&CARD, &CARD1, &RCARD, &SUIT[0], &SUIT[1], &SUIT[2], &SUIT[3], &POINT,
                       &BAR, &BAR1})
        free_buffer(*img);
    free_pack();
    // Keys typed while the program ends must not reach the command line.
    flush_keys();
    if (ERROR == 0) {
        restorecrtmode();
        closegraph();
        dos::printf("\n\n%s\n", readable_text(in_lang(CLOSING, CLOSING_EN)).c_str());
        flush_keys();
    }
}
