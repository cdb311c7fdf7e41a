/*
 * Tests fill one file-wide queue through press and click, and the platform layer drains it by
 * calling feed, which start_table registers. start_table empties the queue and blanks the card
 * images, so input is queued and load_cards called after it, not before. stop takes the feeder
 * away before it shuts the backend down. GameDirectory stands apart from all this and only moves
 * the process to another directory.
 */
#include "tests/support/game_fixture.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "state/globals.h"
#include "app/startup.h"
#include "display/cards.h"
#include "platform/backend.h"
#include "platform/core.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/headless/headless_backend.h"

namespace qor_test {
namespace {

struct Input {
    enum Kind { Key, Press, Release } kind;
    std::uint16_t code;
    int x, y, mask;
};

std::deque<Input> queue;
int idle_enters = 0;
constexpr int MAX_IDLE_ENTERS = 2000;

// Only start_table sets idle_enters back to 0, so the limit counts the Enters of the whole run,
// even with queued input in between: idle calls 1 to 2000 press Enter, call 2001 returns false.
bool feed() {
    if (queue.empty()) {
        if (++idle_enters > MAX_IDLE_ENTERS) return false;
        plat::key_arrived(ENTER);
        return true;
    }
    Input in = queue.front();
    queue.pop_front();
    switch (in.kind) {
        case Input::Key: plat::key_arrived(in.code); break;
        case Input::Press:
            // The pointer moves before the button goes down, so that the press is reported at the
            // click's own point.
            plat::pointer_moved(in.x, in.y);
            plat::buttons_changed(in.mask);
            break;
        case Input::Release: plat::buttons_changed(0); break;
    }
    return true;
}

void blank(Image& img, int w, int h) {
    // Corners are inclusive, so 61 x 65 is read from (0, 0) to (60, 64). The pixels come from the
    // screen's top left corner, which is why the surface must be open and still empty there.
    img.assign(imagesize(0, 0, w - 1, h - 1), 0);
    getimage(0, 0, w - 1, h - 1, img);
}

}  // namespace

void start_table() {
    reset_game();
    std::string error;
    plat::BackendOptions opt;
    opt.headless = true;
    if (!plat::headless::start(opt, &error)) throw std::runtime_error(error);
    plat::reset_input_state();
    queue.clear();
    idle_enters = 0;
    plat::set_feeder(feed);
    // The windows the waits open, as the start-up installs them.
    install_hooks();
    initgraph(EGA, EGAHI);
    setpalette(8, 0);
    setpalette(9, 16);
    setpalette(7, 18);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    blank(CARD, 61, 65);
    blank(CARD1, 61, 65);
    blank(RCARD, 61, 65);
    for (Image& s : SUIT) blank(s, 37, 37);
    blank(POINT, 31, 11);
}

void load_cards() {
    char old[4096];
    if (!getcwd(old, sizeof old)) throw std::runtime_error("no working directory");
    if (chdir(QOR_DIST_DIR) != 0) throw std::runtime_error("no game directory " QOR_DIST_DIR);
    LoadGraphics();
    if (chdir(old) != 0) throw std::runtime_error("cannot return to the working directory");
    // The chosen-card overlay arrives in XCARD; the game keeps it in RCARD.
    RCARD = XCARD;
    XCARD.clear();
}

void stop() {
    plat::set_feeder(nullptr);
    queue.clear();
    closegraph();
    plat::headless::stop();
    plat::reset_input_state();
}

void press(std::uint16_t code) { queue.push_back({Input::Key, code, 0, 0, 0}); }

void press(std::initializer_list<std::uint16_t> codes) {
    for (auto c : codes) press(c);
}

void click(int x, int y, bool right) {
    // A right click gives mask 2, a left one 1. Either adds two items, so pending() rises by 2.
    queue.push_back({Input::Press, 0, x, y, right ? 2 : 1});
    queue.push_back({Input::Release, 0, x, y, 0});
}

int pending() { return static_cast<int>(queue.size()); }

GameDirectory::GameDirectory() {
    namespace fs = std::filesystem;
    old_ = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "qor-game-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in place, so the pattern has to be a writable
    // string and is kept as dir_ only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    dir_ = pattern;
    for (const char* f : {"cards.pic", "qortext.hlp", "qor.sav", "qor.sum"}) {
        fs::path from = fs::path(QOR_DIST_DIR) / f;
        // A file the build's directory lacks is skipped without an error.
        if (fs::exists(from)) fs::copy_file(from, fs::path(dir_) / f);
    }
    fs::current_path(dir_);
}

GameDirectory::~GameDirectory() {
    // The error_code overloads report failures without throwing, as a destructor needs. The old
    // directory is restored first, so the process is not left inside a removed one.
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(dir_, ec);
}

}  // namespace qor_test
