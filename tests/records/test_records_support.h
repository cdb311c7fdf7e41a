// What the tests of the records files share: a fresh game directory made
// current for the test, data files of the lengths the checks expect, and a
// way to run what may end the program and see how it ended.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>

#include "state/globals.h"
#include "cards_pic.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/textfile.h"
#include "qortext_hlp.h"
#include "recfiles/safe_save.h"
#include "recfiles/sav_format.h"
#include "recfiles/sums.h"

namespace rec_test {

namespace fs = std::filesystem;

inline std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline long sum_of(std::string_view disk) {
    return keyed_sum_of(
        std::span(reinterpret_cast<const std::uint8_t*>(disk.data()), disk.size()));
}

// A data file of the given length on disk: bytes of every kind but 13 and
// 26, so that its keyed sum covers all of it.
inline std::string data_file(long length, int seed) {
    std::string s(static_cast<std::size_t>(length), '\0');
    for (long i = 0; i < length; ++i) {
        int b = (static_cast<int>(i) * 37 + seed * 101) % 256;
        if (b == 13 || b == 26) b = 'x';
        s[static_cast<std::size_t>(i)] = static_cast<char>(b);
    }
    return s;
}

// The sum file's bytes on disk for these sums.
inline std::string sum_file(long cards, long help, long exe, long sav) {
    long sums[4] = {cards, help, exe, sav};
    return disk_bytes(sum_file_text(sums));
}

// A record with a name (padded with spaces to 20), a password of ten bytes
// and its numbers.
inline PlayerRecord record(const char* name, i16 rating, i16 games, i16 wins,
                           const char* password = "pass word!") {
    PlayerRecord r{};
    std::memset(r.name, ' ', 20);
    std::memcpy(r.name, name, std::min<std::size_t>(20, std::strlen(name)));
    std::memcpy(r.password, password, std::min<std::size_t>(10, std::strlen(password)));
    r.rating = rating;
    r.games = games;
    r.wins = wins;
    return r;
}

inline bool same(const PlayerRecord& a, const PlayerRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool same_table(const PlayerRecord* a, const PlayerRecord* b) {
    for (int i = 0; i < 10; ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

// A directory of its own, current while the test runs, with the data files
// a start-up needs: cards.pic and qortext.hlp of the expected lengths, and
// the records of `table` with a sum file that matches all three.
class GameDir {
public:
    GameDir() {
        char buf[4096];
        if (getcwd(buf, sizeof buf)) old = buf;
        std::string tmpl = (fs::temp_directory_path() / "qor-records-XXXXXX").string();
        path = mkdtemp(tmpl.data());
        std::filesystem::current_path(path);
    }
    ~GameDir() {
        std::error_code ec;
        fs::current_path(old, ec);
        fs::remove_all(path, ec);
    }
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;

    void fill(const PlayerRecord table[10]) {
        cards = data_file(CARDS_PIC_LENGTH, 1);
        help = data_file(QORTEXT_HLP_LENGTH, 2);
        write_bytes("cards.pic", cards);
        write_bytes("qortext.hlp", help);
        write_records(disk_bytes(sav_text(table)));
    }
    // qor.sav as given, and a sum file that matches it and the data files.
    void write_records(std::string_view sav) {
        write_bytes("qor.sav", sav);
        write_bytes("qor.sum", sum_file(sum_of(cards), sum_of(help), EXE_SUM, sum_of(sav)));
    }

    fs::path path;
    std::string cards, help;

private:
    fs::path old;
};

// How a run of code that may end the program went.
struct Ending {
    bool ended = false;
    int status = 0;
    std::string out;  // what it printed on the text screen (UTF-8)
};

inline Ending run_to_end(const std::function<void()>& body) {
    Ending e;
    testing::internal::CaptureStdout();
    try {
        body();
    } catch (const dos::ProgramEnd& end) {
        e.ended = true;
        e.status = end.status;
    }
    e.out = testing::internal::GetCapturedStdout();
    return e;
}

// The report of a file error, as the text screen shows it.
inline std::string report(const char* name) {
    return cp866::to_utf8(cp866::text("\nОшибка в структуре файла '").s) + name + "' !\n\a";
}

}  // namespace rec_test
