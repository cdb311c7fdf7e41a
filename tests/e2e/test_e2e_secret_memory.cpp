// A typed password leaves no copy in the program's memory once it is hashed:
// the game runs in a real window, the password is typed into it as a person
// types, and while the game then waits, every writable page of the process
// is read through /proc and searched for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/x_display.h"

namespace {

using namespace e2e;

// Ten characters: the field takes it whole, nothing pads it.
const std::string PASSWORD = "Zq7mWv3Kpt";

// How many times `needle` stands in the process's writable memory (heap,
// stacks, data); -1 when the memory cannot be read at all.
int copies_in_memory(int pid, const std::string& needle) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::FILE* mem = std::fopen(("/proc/" + std::to_string(pid) + "/mem").c_str(), "rb");
    if (!maps || !mem) return -1;
    int found = 0;
    bool read_any = false;
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream in(line);
        std::string range, perms;
        in >> range >> perms;
        if (perms.size() < 2 || perms[0] != 'r' || perms[1] != 'w') continue;
        const std::size_t dash = range.find('-');
        const unsigned long from = std::stoul(range.substr(0, dash), nullptr, 16);
        const unsigned long to = std::stoul(range.substr(dash + 1), nullptr, 16);
        // In chunks that overlap by the needle's length, so that no copy
        // across a chunk's end is missed.
        constexpr unsigned long CHUNK = 1ul << 20;
        std::vector<char> bytes(CHUNK + needle.size());
        for (unsigned long at = from; at < to; at += CHUNK) {
            const unsigned long want = std::min<unsigned long>(to - at, CHUNK + needle.size());
            if (fseeko(mem, static_cast<off_t>(at), SEEK_SET) != 0) break;
            const std::size_t n = std::fread(bytes.data(), 1, want, mem);
            std::clearerr(mem);
            if (n == 0) break;
            read_any = true;
            std::string_view view(bytes.data(), n);
            for (std::size_t k = view.find(needle); k != std::string_view::npos; k = view.find(needle, k + 1))
                if (k < CHUNK) ++found;
        }
    }
    std::fclose(mem);
    return read_any ? found : -1;
}

class SecretMemory : public XDisplay {
protected:
    void SetUp() override {
        if (SANITIZED) GTEST_SKIP() << "the sanitizers' quarantine keeps freed memory";
        XDisplay::SetUp();
    }
    Child start(const fs::path& dir) {
        Child game = spawn({QOR_PROGRAM, "--seed", "4", "--no-sound"}, dir,
                           {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy",
                            "LSAN_OPTIONS=suppressions=" QOR_SOURCE_DIR "/tests/e2e/window_leaks.supp"});
        EXPECT_TRUE(xdotool("search --sync --name qor")) << "no window";
        return game;
    }
    void key(const std::string& k) {
        xdotool("key --window " + window() + " " + k);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    void type(const std::string& s) {
        EXPECT_TRUE(xdotool("type --delay 80 --window " + window() + " " + s));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    void leave(const Child& game) {
        for (int i = 0; i < 10 && xdotool("search --name qor"); ++i) {
            key("F10");
            key("y");
        }
        Result r = finish(game, 20);
        EXPECT_EQ(r.status, 0) << r.err;
    }
    static std::string window() { return "$(xdotool search --name qor | head -1)"; }
};

// The search itself finds a password that is still held: typed into the
// name field, which keeps what it shows, it is found.
TEST_F(SecretMemory, TheSearchFindsWhatTheGameStillHolds) {
    fs::path dir = game_dir();
    Child game = start(dir);
    key("Return");  // the title screen
    key("Return");  // a new player
    type(PASSWORD);
    // On a busy machine the last keys may come a little later.
    int copies = 0;
    for (int i = 0; i < 50 && (copies = copies_in_memory(game.pid, PASSWORD)) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GT(copies, 0);
    key("Escape");
    key("Escape");
    leave(game);
}

TEST_F(SecretMemory, ANewPlayersPasswordIsGoneDuringTheRememberItWait) {
    fs::path dir = game_dir();
    Child game = start(dir);
    key("Return");  // the title screen
    key("Return");  // a new player
    type("Ivan");
    key("Return");
    type(PASSWORD);
    key("Return");  // hashed; "remember it" waits for a key
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(copies_in_memory(game.pid, PASSWORD), 0);
    key("Return");
    leave(game);
}

TEST_F(SecretMemory, AReturningPlayersPasswordIsGoneOnceSignedIn) {
    fs::path dir = game_dir();
    put_returning_player(dir, "Mila", PASSWORD);
    Child game = start(dir);
    key("Return");  // the title screen
    key("Down");    // Mila's row
    key("Return");
    type(PASSWORD);
    key("Return");  // signed in: the first deal's pause
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(copies_in_memory(game.pid, PASSWORD), 0);
    leave(game);
}

}  // namespace
