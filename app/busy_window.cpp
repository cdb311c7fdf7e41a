#include "app/busy_window.h"

#include "platform/bios.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "toolkit/mouse.h"
#include "toolkit/popup.h"

namespace {

// The lines the box shows: a stored text, a value (UTF-8), another line.
const char* first_line = nullptr;
std::string value;
std::string third_line;  // code page 866

// The longest value the box shows whole; a longer one keeps its end, which
// names the game's folder.
constexpr std::size_t VALUE_CHARS = 62;

std::string fitted(const std::string& utf8) {
    std::string text = cp866::from_utf8(utf8);
    if (text.size() > VALUE_CHARS) text = "..." + text.substr(text.size() - (VALUE_CHARS - 3));
    return text;
}

void draw_message() {
    int driver = EGA, mode = EGAHI;
    initgraph(driver, mode);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    // Drawn on a screen of its own: nothing lies under it to be put back.
    constexpr int t = BUSY_TOP;
    draw_box(BUSY_BOX);
    outtextxy(320, t + 20, first_line);
    outtextxy(320, t + 40, value.c_str());
    outtextxy(320, t + 60, third_line.c_str());
    setcolor(1);
    outtextxy(320, t + 82, BUSY_ANY_KEY);
    mouse_show(1);
    int x = 0, y = 0;
    if (wait_input(x, y) == 0) bioskey(0);
    mouse_show(0);
    closegraph();
}

void show(const char* first, const std::string& shown, const std::string& third) {
    first_line = first;
    value = fitted(shown);
    third_line = third;
    mouse_status();
    dos::run_main(draw_message);
}

}  // namespace

void show_directory_in_use(const std::string& dir) { show(BUSY_RUNNING, dir, static_cast<const char*>(BUSY_ADVICE)); }

void show_file_refused(const std::string& name, const std::string& reason) {
    show(REFUSED_FILE, "'" + name + "'", fitted(reason));
}
