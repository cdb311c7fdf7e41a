#include "app/busy_window.h"

#include "platform/bios.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "ui/mouse.h"

namespace {

std::string shown_dir;

// The longest path the box shows whole; a longer one keeps its end, which
// names the game's folder.
constexpr std::size_t PATH_CHARS = 62;

void Draw() {
    static constexpr auto LINE1 = cp866::text("Игра уже запущена в каталоге");
    static constexpr auto LINE3 = cp866::text("Вернитесь к ней или запустите игру в другом каталоге.");
    static constexpr auto LINE4 = cp866::text("Нажмите любую клавишу");
    int driver = EGA, mode = EGAHI;
    initgraph(driver, mode);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    constexpr int l = 90, t = 125, r = 550, b = 225;
    setfillstyle(SOLID_FILL, 14);
    bar(l, t, r, b);
    setcolor(3);
    rectangle(l, t, r, b);
    setcolor(4);
    rectangle(l + 3, t + 2, r - 3, b - 2);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    std::string path = cp866::from_utf8(shown_dir);
    if (path.size() > PATH_CHARS) path = "..." + path.substr(path.size() - (PATH_CHARS - 3));
    outtextxy(320, t + 20, LINE1);
    outtextxy(320, t + 40, path.c_str());
    outtextxy(320, t + 60, LINE3);
    setcolor(1);
    outtextxy(320, t + 82, LINE4);
    mouse_show(1);
    for (;;) {
        if (bioskey(1)) {
            bioskey(0);
            break;
        }
        int left = 0, right = 0, x = 0, y = 0;
        if (mouse_position(left, right, x, y) != 0) break;
        dos::idle();
    }
    mouse_show(0);
    closegraph();
}

}  // namespace

void ShowDirectoryInUse(const std::string& dir) {
    shown_dir = dir;
    mouse_status();
    dos::run_main(Draw);
}
