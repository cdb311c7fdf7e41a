// The start-up sequence and the shutdown.
#include "app/startup.h"

#include <cstring>

#include "app/globals.h"
#include "app/run_options.h"
#include "app/texts.h"
#include "app/trace.h"
#include "display/cards.h"
#include "display/title.h"
#include "engine/pack.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "records/records_file.h"
#include "ui/mouse.h"

void Begin() {
    int driver = EGA, mode = EGAHI;
    mouse_status();
    if (MOUSE == 1) dos::printf("\nMOUSE OK\n");
    BEGIN = 1;
    InputF();
    LoadGraphics();
    dos::atexit(End);
    unsigned seed = RUN.seed_given ? RUN.seed : static_cast<unsigned>(dos::time() & 0xFFFF);
    dos::srand(seed);
    trace_start(seed);
    Code(T4);
    Code(T5);
    Code(T6);
    Code(T7);
    Code(T8);
    Code(T9);
    Code(T10);
    MakePack();
    initgraph(driver, mode);
    settextjustify(1, 1);
    // The chosen-card overlay goes through the screen into RCARD.
    putimage(0, 3, XCARD, COPY_PUT);
    RCARD.assign(imagesize(0, 3, 60, 67), 0);
    getimage(0, 3, 60, 67, RCARD);
    XCARD.clear();
    XCARD.shrink_to_fit();
    if (MOUSE == 1) InitMouse();
    Intro();
}

namespace {
void release(Image& img) {
    img.clear();
    img.shrink_to_fit();
}
}  // namespace

void End() {
    char line[sizeof CLOSING];
    std::memcpy(line, CLOSING, sizeof line);
    for (Image* img : {&CARD, &CARD1, &RCARD, &SUIT[0], &SUIT[1], &SUIT[2], &SUIT[3], &POINT,
                       &BAR, &BAR1})
        release(*img);
    FreePack();
    flush_keys();
    if (ERROR == 0) {
        restorecrtmode();
        closegraph();
        Code(line);
        dos::printf("\n\n%s\n", line);
        flush_keys();
    }
}
