// The run recorder: the command it writes for each key, which inputs it
// keeps, and that a script played through the waits of the game comes back
// from it as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "state/globals.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/core.h"
#include "platform/dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/script.h"
#include "platform/cp866.h"
#include "platform/keys.h"
#include "platform/typed_letters.h"
#include "platform/recorder.h"
#include "toolkit/mouse.h"

namespace {

using plat::headless::Op;

// The code the script command gives, as the headless backend hands it over.
std::uint16_t code_of(const plat::headless::Command& c) {
    switch (c.op) {
        case Op::Key: return c.code;
        case Op::Alt: return c.code;
        case Op::Text: {
            std::size_t i = 0;
            const char32_t ch = cp866::next_utf8(c.text, i);
            const int b = cp866::from_unicode(ch);
            // A character the code page lacks comes as a keyboard's text.
            return b >= 0 ? keys::for_char(static_cast<std::uint8_t>(b)) : plat::typed_code(ch, 0);
        }
        default: return 0;
    }
}

// Every code a person can type: the named keys, each character on its key,
// each character typed as Alt + digits, each letter kept as two letters.
std::set<std::uint16_t> typeable() {
    std::set<std::uint16_t> codes;
    for (const char* n : {"Esc", "F1", "F5", "F10", "F11", "F12", "Up", "Down", "Left", "Right",
                          "PgUp", "PgDn", "Home", "End", "Enter", "Space", "Backspace", "Tab"})
        codes.insert(*keys::named(n));
    for (int c = 1; c < 256; ++c) {
        codes.insert(keys::for_char(static_cast<std::uint8_t>(c)));
        codes.insert(static_cast<std::uint16_t>(c));
    }
    for (int scan = plat::PAIR_SCAN; scan < 256; ++scan) {
        const auto code = static_cast<std::uint16_t>(scan << 8);
        if (plat::pair_letters(code).count == 2) codes.insert(code);
    }
    return codes;
}

TEST(RecordedKey, EveryTypeableCodeComesBackExactly) {
    for (std::uint16_t code : typeable()) {
        const std::string line = plat::recorder::key_command(code);
        ASSERT_EQ(line.find('\n'), std::string::npos) << line;
        plat::headless::Script script;
        plat::headless::ParseError error;
        ASSERT_TRUE(plat::headless::parse_script(line, &script, &error))
            << "'" << line << "': " << error.reason;
        ASSERT_EQ(script.commands.size(), 1u) << line;
        const auto& c = script.commands[0];
        std::size_t one = 0;
        if (c.op == Op::Text) cp866::next_utf8(c.text, one);
        ASSERT_TRUE(c.op != Op::Text || one == c.text.size()) << line;
        EXPECT_EQ(code_of(c), code) << "'" << line << "'";
    }
}

struct KeyCase {
    const char* name;
    std::uint16_t code;
    std::string command;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class RecordedKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(RecordedKeys, AreWrittenAsAPersonWouldTypeThem) {
    EXPECT_EQ(plat::recorder::key_command(GetParam().code), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(
    Record, RecordedKeys,
    ::testing::Values(KeyCase{"Enter", 0x1C0D, "key Enter"}, KeyCase{"Space", 0x3920, "key Space"},
                      KeyCase{"F10", 0x4400, "key F10"}, KeyCase{"Letter", 0x1579, "key y"},
                      KeyCase{"Capital", 0x1E41, "text A"},
                      KeyCase{"Cyrillic", 0x2786, "text Ж"},
                      KeyCase{"AltNumber", 0x00F2, "alt 242"},
                      // No command types these: the named key of the scan code
                      // stands in, after a comment saying so.
                      KeyCase{"CtrlA", 0x1E01,
                              "# key code 0x1E01 given as the nearest command\nkey a"},
                      KeyCase{"ShiftTab", 0x0F00,
                              "# key code 0x0F00 given as the nearest command\nkey Tab"}),
    [](const auto& p) { return std::string(p.param.name); });

// The headless backend playing a script, the recorder writing to a file.
class Recorder : public ::testing::Test {
protected:
    void start(const std::string& script) {
        std::string error;
        ASSERT_TRUE(plat::headless::start_text(script, "test", &error)) << error;
        plat::reset_input_state();
        plat::set_mouse_absent(false);
        MOUSE = 0;
        mouse_status();
        path_ = ::testing::TempDir() + "record_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        ASSERT_TRUE(plat::recorder::start(path_.c_str(), &error)) << error;
    }
    void TearDown() override {
        plat::recorder::stop();
        plat::headless::stop();
        plat::reset_input_state();
        MOUSE = 0;
        std::remove(path_.c_str());
    }
    std::string written() const {
        std::ifstream in(path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path_;
};

// One wait as the game builds them: the buffer emptied, then the keyboard
// and the mouse polled by turns, blinking every 100 ms.
void game_wait() {
    flush_keys();
    for (;;) {
        if (bioskey(1)) {
            bioskey(0);
            return;
        }
        int left, right, x, y;
        if (mouse_position(left, right, x, y)) return;
        dos::idle(100);
    }
}

TEST_F(Recorder, GivesBackTheScriptPlayedThroughTheWaits) {
    const std::string script =
        "seed 31\n"
        "key Enter\n"
        "wait 250\n"
        "text Ж\n"
        "key F3\n"
        "alt 242\n"
        "wait 40\n"
        "click 100 120\n"
        "click 5 6 right\n"
        "click 600 300 both\n"
        "text  \n"
        "key Space\n";
    start(script);
    plat::recorder::write_line("seed 31");
    for (int i = 0; i < 9; ++i) game_wait();
    // "text  " types a space on the space bar, which is the key Space.
    std::string expected = script;
    expected.replace(expected.find("text  \n"), 7, "key Space\n");
    EXPECT_EQ(written(), expected);
}

TEST_F(Recorder, LeavesOutKeysDroppedUnseenAndKeepsKeysThatWereSeen) {
    start("");
    plat::key_arrived(keys::ENTER);  // typed ahead, dropped by the next wait
    flush_keys();
    plat::key_arrived(keys::Y);  // seen, then dropped: it ended a wait
    EXPECT_NE(bioskey(1), 0);
    EXPECT_NE(bioskey(1), 0);
    flush_keys();
    plat::key_arrived(keys::N);  // seen, then taken: written once
    bioskey(1);
    bioskey(0);
    plat::key_arrived(keys::Q);  // taken unseen
    bioskey(0);
    EXPECT_EQ(written(), "key y\nkey n\nkey q\n");
}

TEST_F(Recorder, WritesAClickAsTheGameTakesItAtTheRelease) {
    start("");
    auto read = [] {
        MouseRegs r;
        r.ax = 3;
        mouse_driver(r);
    };
    // Pressed at one place, dragged, the right button added and the left
    // one let go before the release: the game takes a right click where the
    // buttons came up.
    plat::pointer_moved(10, 20);
    plat::buttons_changed(1);
    read();
    plat::pointer_moved(30, 40);
    read();
    plat::buttons_changed(3);
    read();
    plat::buttons_changed(2);
    read();
    plat::pointer_moved(50, 60);
    plat::buttons_changed(0);
    read();
    read();
    // Both let go together count as the left one.
    plat::buttons_changed(3);
    read();
    plat::buttons_changed(0);
    read();
    EXPECT_EQ(written(), "click 50 60 right\nclick 50 60 both\n");
}

}  // namespace
