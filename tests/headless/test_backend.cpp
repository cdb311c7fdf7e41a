// The headless backend under the real core: scripts played into bioskey, the
// mouse driver, dos::idle and dos::delay the way the game's waits call them.
#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/bios.h"
#include "tests/support/mouse_driver.h"
#include "platform/core.h"
#include "platform/dos.h"
#include "platform/surface.h"
#include "tests/support/in_language.h"

namespace {

namespace fs = std::filesystem;
namespace hl = plat::headless;

using qor_test::Mouse;
using qor_test::read_mouse;

// The key the one wait handed over, taken from the buffer; -1 when the
// buffer holds none, -2 when it holds more than one.
int one_key() {
    if (bioskey(1) == 0) return -1;
    int k = bioskey(0);
    return bioskey(1) == 0 ? k : -2;
}

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        plat::set_feeder(nullptr);
        plat::reset_input_state();
        // The process id keeps two test runs at once (two build trees) apart.
        dir_ = fs::path(::testing::TempDir()) /
               ("qor_headless_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        hl::stop();
        plat::set_feeder(nullptr);
        plat::reset_input_state();
        fs::remove_all(dir_);
    }

    void play(const std::string& script) {
        std::string error;
        ASSERT_TRUE(hl::start_text(script, "test.qs", &error)) << error;
    }

    // Runs one wait for input and expects the program to end there as a failed run.
    static void expect_end(void (*wait)()) {
        try {
            wait();
            ADD_FAILURE() << "the program did not end";
        } catch (const dos::ProgramEnd& end) {
            EXPECT_NE(end.status, 0);
            EXPECT_FALSE(end.run_handlers);
        }
    }

    std::string file(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(Headless, KeysArriveOnePerWaitForInput) {
    play("key Esc x2\nkey f3\n");
    EXPECT_EQ(one_key(), -1);  // nothing before the program waits
    dos::idle();
    EXPECT_EQ(one_key(), 0x011B);
    dos::idle(100);
    EXPECT_EQ(one_key(), 0x011B);
    EXPECT_EQ(bioskey(0), 0x3D00);  // bioskey(0) waits through idle itself
    EXPECT_EQ(one_key(), -1);
}

TEST_F(Headless, TextTypesCp866CharactersWithTheirKeys) {
    // Д and а on the Russian layout's L and F keys, then 1 and a space.
    play("text Да1 \n");
    const int want[] = {0x2684, 0x21A0, 0x0231, 0x3920};
    for (int w : want) {
        dos::idle();
        EXPECT_EQ(one_key(), w);
    }
}

TEST_F(Headless, AltGivesTheCharacterWithScanCodeZero) {
    play("alt 0\nalt 242\n");  // Alt+0 types nothing: the wait goes on to 242
    dos::idle();
    EXPECT_EQ(one_key(), 0x00F2);
}

TEST_F(Headless, ClickIsAPressThenTheReleaseOnTheNextWait) {
    struct Case {
        const char* line;
        int mask;
    } cases[] = {{"click 100 200", 1}, {"click 5 6 right", 2}, {"click 639 349 both", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        plat::reset_input_state();
        play(std::string(c.line) + "\nkey Enter\n");
        Mouse before = read_mouse();
        EXPECT_EQ(before.buttons, 0);
        dos::idle();
        Mouse down = read_mouse();
        EXPECT_EQ(down.buttons, c.mask);
        dos::idle();  // the release uses no line: Enter is still to come
        Mouse up = read_mouse();
        EXPECT_EQ(up.buttons, 0);
        EXPECT_EQ(up.x, down.x);
        EXPECT_EQ(up.y, down.y);
        EXPECT_EQ(one_key(), -1);
        dos::idle();
        EXPECT_EQ(one_key(), 0x1C0D);
    }
}

TEST_F(Headless, ClickAndMovePutThePointerThere) {
    play("move 30 40\nkey Esc\nclick 100 200\n");
    dos::idle();  // the move is no input: the same wait hands Esc over
    Mouse m = read_mouse();
    EXPECT_EQ(m.x, 30);
    EXPECT_EQ(m.y, 40);
    EXPECT_EQ(m.buttons, 0);
    EXPECT_EQ(one_key(), 0x011B);
    dos::idle();
    m = read_mouse();
    EXPECT_EQ(m.x, 100);
    EXPECT_EQ(m.y, 200);
}

TEST_F(Headless, ScriptedWaitPassesInStepsOfTheProgramsDeadlines) {
    play("wait 250\nkey Esc\n");
    std::int64_t t0 = dos::clock_ms();
    const std::int64_t after[] = {100, 200};
    for (std::int64_t a : after) {
        dos::idle(100);  // a prompt blinking every 100 ms
        EXPECT_EQ(dos::clock_ms() - t0, a);
        EXPECT_EQ(one_key(), -1);
    }
    dos::idle(100);  // the last 50 ms pass, then the key comes in the same wait
    EXPECT_EQ(dos::clock_ms() - t0, 250);
    EXPECT_EQ(one_key(), 0x011B);
}

TEST_F(Headless, WaitWithoutDeadlinePassesAtOnce) {
    play("wait 100000\nwait 0\nkey Esc\n");
    std::int64_t t0 = dos::clock_ms();
    EXPECT_EQ(bioskey(0), 0x011B);
    EXPECT_EQ(dos::clock_ms() - t0, 100000);
}

TEST_F(Headless, DelayAdvancesTheClockExactlyAndPlaysNoLine) {
    play("wait 100\nkey Esc\n");
    std::int64_t t0 = dos::clock_ms();
    dos::delay(37);
    EXPECT_EQ(dos::clock_ms() - t0, 37);
    EXPECT_EQ(hl::now_ms() - t0, 37);
    dos::delay(1000);
    EXPECT_EQ(dos::clock_ms() - t0, 1037);
    EXPECT_EQ(one_key(), -1);
    // The scripted wait was not used up by the delays.
    dos::idle(60);
    EXPECT_EQ(one_key(), -1);
    dos::idle(60);
    EXPECT_EQ(one_key(), 0x011B);
    EXPECT_EQ(dos::clock_ms() - t0, 1137);
}

TEST_F(Headless, UsedUpScriptEndsTheProgramWithoutShutdown) {
    play("key Esc\n");
    dos::idle();
    EXPECT_EQ(one_key(), 0x011B);
    dos::delay(10);  // a delay is no wait for input: the program goes on

    ::testing::internal::CaptureStderr();
    expect_end([] { dos::idle(); });
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "qor: сценарий ввода кончился, пока игра ждёт ввода\n");

    // A finite deadline ends it as well, and so does bioskey(0).
    ::testing::internal::CaptureStderr();
    expect_end([] { dos::idle(100); });
    expect_end([] { bioskey(0); });
    ::testing::internal::GetCapturedStderr();
}

bool handler_ran = false;

TEST_F(Headless, UsedUpScriptGivesItsStatusThroughRunMain) {
    play("");
    handler_ran = false;
    ::testing::internal::CaptureStderr();
    int status = dos::run_main([] {
        dos::atexit([] { handler_ran = true; });
        bioskey(0);
    });
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
    EXPECT_FALSE(handler_ran);
}

int fed = 0;

TEST_F(Headless, FeederTakesOverWhenTheScriptIsUsedUp) {
    fed = 0;
    plat::set_feeder([] {
        if (fed == 2) return false;
        ++fed;
        plat::key_arrived(0x1C0D);
        return true;
    });
    play("key Esc\n");
    EXPECT_EQ(bioskey(0), 0x011B);  // the script first
    EXPECT_EQ(fed, 0);
    EXPECT_EQ(bioskey(0), 0x1C0D);
    EXPECT_EQ(bioskey(0), 0x1C0D);
    EXPECT_EQ(fed, 2);
    ::testing::internal::CaptureStderr();
    expect_end([] { dos::idle(); });  // the feeder has nothing more
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("сценарий ввода кончился"), std::string::npos);
}

// The screen as RGB triples, read back by libpng.
std::vector<png_byte> read_rgb(const std::string& path, png_uint_32* w, png_uint_32* h) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
    img.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return {};
    *w = img.width;
    *h = img.height;
    return buf;
}

void paint_test_screen() {
    plat::Surface& s = plat::screen();
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            s.px[y * SCREEN_W + x] = static_cast<std::uint8_t>((x / 8 + y * 3) % 16);
    s.palette = plat::DEFAULT_PALETTE;
    s.palette[9] = 2;   // the table's dark green
    s.palette[0] = 63;  // and a background that differs from the default
}

void expect_png_shows_screen(const std::string& path) {
    png_uint_32 w = 0, h = 0;
    std::vector<png_byte> rgb = read_rgb(path, &w, &h);
    ASSERT_FALSE(rgb.empty()) << path;
    ASSERT_EQ(w, static_cast<png_uint_32>(SCREEN_W));
    ASSERT_EQ(h, static_cast<png_uint_32>(SCREEN_H));
    const plat::Surface& s = plat::screen();
    int wrong = 0;
    for (int i = 0; i < SCREEN_W * SCREEN_H; ++i) {
        std::uint32_t want = plat::hw_rgb(s.palette[s.px[i]]);
        std::uint32_t got = (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) |
                            rgb[i * 3 + 2];
        if (got != want && wrong++ < 5)
            ADD_FAILURE() << "pixel " << i % SCREEN_W << "," << i / SCREEN_W << ": " << std::hex
                          << got << " instead of " << want;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Headless, ShotIsTakenWhenTheProgramNextWaits) {
    paint_test_screen();
    std::string first = file("first.png"), second = file("second.png");
    play("shot " + first + "\nkey Esc\nshot " + second + "\nkey Enter\n");
    EXPECT_FALSE(fs::exists(first));  // not at start
    dos::idle();
    EXPECT_EQ(one_key(), 0x011B);
    expect_png_shows_screen(first);
    EXPECT_FALSE(fs::exists(second));  // its turn comes after Esc has been handled

    plat::screen().px[0] = 5;  // what the program drew after the key
    plat::screen().palette[5] = 36;
    dos::idle();
    EXPECT_EQ(one_key(), 0x1C0D);
    expect_png_shows_screen(second);
}

TEST_F(Headless, ShotThatCannotBeWrittenEndsTheProgram) {
    play("shot " + file("missing/dir/x.png") + "\nkey Esc\n");
    ::testing::internal::CaptureStderr();
    expect_end([] { dos::idle(); });
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("missing/dir/x.png"), std::string::npos) << err;
    EXPECT_NE(err.find("строка 1"), std::string::npos) << err;
}

TEST_F(Headless, StartReadsTheScriptFileAndItsSeed) {
    std::string path = file("game.qs");
    std::ofstream(path) << "# recorded\nseed 1234\nkey Esc\n";
    plat::BackendOptions opt;
    opt.headless = true;
    opt.script = path;
    std::string error;
    ASSERT_TRUE(hl::start(opt, &error)) << error;
    EXPECT_EQ(hl::script_seed(), 1234u);
    EXPECT_EQ(bioskey(0), 0x011B);

    opt.script.clear();  // no script at all: an empty one, no seed
    ASSERT_TRUE(hl::start(opt, &error)) << error;
    EXPECT_FALSE(hl::script_seed().has_value());
    ::testing::internal::CaptureStderr();
    expect_end([] { dos::idle(); });
    ::testing::internal::GetCapturedStderr();
}

TEST_F(Headless, StartRefusesABadScript) {
    std::string path = file("bad.qs");
    std::ofstream(path) << "key Esc\n\nkey Nope\n";
    plat::BackendOptions opt;
    opt.headless = true;
    opt.script = path;
    std::string error;
    EXPECT_FALSE(hl::start(opt, &error));
    EXPECT_EQ(error, "сценарий " + path + ", строка 3: неизвестная клавиша 'Nope'");
    {
        qor_test::InLanguage english(Lang::En);
        EXPECT_FALSE(hl::start(opt, &error));
        EXPECT_EQ(error, "script " + path + " line 3: unknown key 'Nope'");
    }

    opt.script = file("absent.qs");
    error.clear();
    EXPECT_FALSE(hl::start(opt, &error));
    EXPECT_NE(error.find("absent.qs"), std::string::npos) << error;
}

}  // namespace
