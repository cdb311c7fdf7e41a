#include "app/busy_window.h"

#include "platform/bios.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"

namespace {

std::string shown_dir;

// The longest path the box shows whole; a longer one keeps its end, which
// names the game's folder.
constexpr std::size_t PATH_CHARS = 62;

void draw_message() {
    int driver = EGA, mode = EGAHI;
    initgraph(driver, mode);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    // Drawn on a screen of its own: nothing lies under it to be put back.
    constexpr int t = BUSY_TOP;
    draw_box(BUSY_BOX);
    std::string path = cp866::from_utf8(shown_dir);
    if (path.size() > PATH_CHARS) path = "..." + path.substr(path.size() - (PATH_CHARS - 3));
    outtextxy(320, t + 20, BUSY_RUNNING);
    outtextxy(320, t + 40, path.c_str());
    outtextxy(320, t + 60, BUSY_ADVICE);
    setcolor(1);
    outtextxy(320, t + 82, BUSY_ANY_KEY);
    mouse_show(1);
    int x = 0, y = 0;
    if (wait_input(x, y) == 0) bioskey(0);
    mouse_show(0);
    closegraph();
}

}  // namespace

void show_directory_in_use(const std::string& dir) {
    shown_dir = dir;
    mouse_status();
    dos::run_main(draw_message);
}
