// The window as the player left it, in a real window (a virtual X display):
// opened again at the size and place the settings keep, with the game's
// icon, named after the player signed in, and its new size kept at the end.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/x_display.h"

namespace {

using namespace e2e;

class KeptWindow : public XDisplay {
protected:
    // What a command run on the display prints.
    std::string x_output(const std::string& command) {
        std::string full = "export DISPLAY=" + display_ + "; timeout 20 " + command + " 2>/dev/null";
        std::unique_ptr<FILE, int (*)(FILE*)> p(popen(full.c_str(), "r"), pclose);
        std::string out;
        char buf[4096];
        while (p && std::fgets(buf, sizeof buf, p.get())) out += buf;
        return out;
    }

    Child start(const fs::path& dir, const fs::path& config) {
        return spawn({QOR_PROGRAM, "--no-sound"}, dir,
                     {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + config.string(),
                      "LSAN_OPTIONS=suppressions=" QOR_SOURCE_DIR "/tests/e2e/window_leaks.supp"});
    }

    // The game's window, once it is up; empty when it did not come.
    std::string window(const char* name) {
        std::string id = x_output(std::string("xdotool search --sync --name '") + name + "' | head -1");
        while (!id.empty() && id.back() == '\n') id.pop_back();
        return id;
    }

    void key(const std::string& id, const std::string& k) {
        xdotool("key --window " + id + " " + k);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }

    // Leaves through the exit query (F10 at the table, Esc on the title
    // screen), asked again while the window stays: a slow machine may drop
    // keys that come while it still draws.
    Result leave(const Child& game, const std::string& id, const char* ask) {
        for (int i = 0; i < 10 && xdotool("search --name '^Qor'"); ++i) {
            key(id, ask);
            key(id, "y");
        }
        return finish(game, 20);
    }
};

TEST_F(KeptWindow, OpensWhereAndAsLargeAsItWasLeftWithItsIconAndThePlayersName) {
    fs::path dir = game_dir(), config = scratch("_config");
    fs::create_directories(config / "qor");
    const fs::path file = config / "qor" / "settings";
    script(config / "qor", "settings", "window_width = 800\nwindow_height = 600\nwindow_x = 100\nwindow_y = 50\n");

    Child game = start(dir, config);
    std::string id = window("^Qor$");
    ASSERT_FALSE(id.empty()) << finish(game, 5).err;
    std::string geometry = x_output("xdotool getwindowgeometry " + id);
    EXPECT_NE(geometry.find("Position: 100,50"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 800x600"), std::string::npos) << geometry;
    if (have("xprop")) {
        const std::string icon = x_output("xprop -id " + id + " _NET_WM_ICON");
        EXPECT_NE(icon.find("Icon (128 x 128)"), std::string::npos) << icon;
    }
    EXPECT_EQ(x_output("xdotool getwindowname " + id), "Qor\n") << "nobody has signed in yet";

    key(id, "Return");  // the title screen
    key(id, "Return");  // a new player
    xdotool("type --delay 120 --window " + id + " Ivan");
    key(id, "Return");
    xdotool("type --delay 120 --window " + id + " pw");
    key(id, "Return");
    key(id, "Return");
    std::string name;
    for (int i = 0; i < 20 && name != "Qor \u2014 Ivan\n"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        name = x_output("xdotool getwindowname " + id);
    }
    EXPECT_EQ(name, "Qor \u2014 Ivan\n");

    // The player makes the window smaller and moves it, then leaves.
    xdotool("windowsize " + id + " 640 480");
    xdotool("windowmove " + id + " 200 120");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Result first = leave(game, id, "F10");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string kept = read(file);
    EXPECT_NE(kept.find("window_width = 640\nwindow_height = 480\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("window_x = 200\nwindow_y = 120\n"), std::string::npos) << kept;

    Child again = start(dir, config);
    id = window("^Qor$");
    ASSERT_FALSE(id.empty()) << finish(again, 5).err;
    geometry = x_output("xdotool getwindowgeometry " + id);
    EXPECT_NE(geometry.find("Position: 200,120"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 640x480"), std::string::npos) << geometry;
    Result second = leave(again, id, "Escape");
    EXPECT_EQ(second.status, 0) << second.err;
}

// A kept place no display shows any more (a screen unplugged) and a size
// larger than the display give the default window, centred.
TEST_F(KeptWindow, APlaceOffTheDisplaysGivesTheDefaultWindow) {
    fs::path dir = game_dir(), config = scratch("_config");
    fs::create_directories(config / "qor");
    script(config / "qor", "settings",
           "window_width = 3000\nwindow_height = 2000\nwindow_x = 5000\nwindow_y = 50\n");
    Child game = start(dir, config);
    std::string id = window("^Qor$");
    ASSERT_FALSE(id.empty()) << finish(game, 5).err;
    const std::string geometry = x_output("xdotool getwindowgeometry " + id);
    // The display is 1280 x 1024: the default is 1280 x 960, centred.
    EXPECT_NE(geometry.find("Position: 0,32"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 1280x960"), std::string::npos) << geometry;
    Result r = leave(game, id, "Escape");
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
