// The records file reader against arbitrary bytes, and the writer against
// arbitrary tables.
#include <cstring>
#include <span>
#include <string>

#include "platform/textfile.h"
#include "recfiles/sav_format.h"
#include "tests/fuzz/fuzz_entries.h"

namespace qor_fuzz {
namespace {

// The bytes text mode puts on the disk for this text.
std::string disk_form(const std::string& text) {
    std::string disk;
    for (char c : text) {
        if (c == '\n') disk += '\r';
        disk += c;
    }
    return disk;
}

bool read_table(std::span<const std::uint8_t> disk, PlayerRecord table[10]) {
    dos::TextFile* f = dos::fopen_memory(disk);
    const bool ok = read_sav(f, table);
    dos::fclose(f);
    return ok;
}

std::span<const std::uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

bool same(const PlayerRecord& a, const PlayerRecord& b) {
    return std::memcmp(a.name, b.name, 20) == 0 && std::memcmp(a.password, b.password, 10) == 0 &&
           a.rating == b.rating && a.games == b.games && a.wins == b.wins;
}

// A file: what is accepted holds only bytes the reader allows, and writes
// back to a file that reads as the same table.
void file(std::span<const std::uint8_t> disk) {
    PlayerRecord table[10];
    if (!read_table(disk, table)) return;
    for (const PlayerRecord& r : table) {
        for (int j = 0; j < 20; ++j) check(static_cast<std::uint8_t>(r.name[j]) >= 32, "name byte below 32 accepted");
        for (int j = 0; j < 10; ++j)
            check(static_cast<std::uint8_t>(r.password[j]) >= 32, "password byte below 32 accepted");
    }
    PlayerRecord again[10];
    check(read_table(bytes(disk_form(sav_text(table))), again), "a table read is written as a file refused");
    for (int p = 0; p < 10; ++p) check(same(table[p], again[p]), "a table read writes back differently");
}

// A table: every record filled from the input, then written and read back.
// Bytes the writer must replace become spaces; the rest, and every number,
// come back as they were.
void table(std::span<const std::uint8_t> in) {
    PlayerRecord t[10];
    std::memset(t, 0, sizeof t);
    std::size_t k = 0;
    auto next = [&]() -> std::uint8_t { return k < in.size() ? in[k++] : 0; };
    for (PlayerRecord& r : t) {
        for (int j = 0; j < 20; ++j) r.name[j] = static_cast<char>(next());
        for (int j = 0; j < 10; ++j) r.password[j] = static_cast<char>(next());
        for (i16* n : {&r.rating, &r.games, &r.wins}) {
            const auto lo = next();
            *n = static_cast<i16>(lo | (next() << 8));
        }
    }
    PlayerRecord back[10];
    check(read_table(bytes(disk_form(sav_text(t))), back), "the file written for a table is refused");
    for (int p = 0; p < 10; ++p) {
        for (int j = 0; j < 20; ++j) {
            const char c = back[p].name[j];
            check(c == t[p].name[j] || c == ' ', "a name byte changed on the way through the file");
            check(static_cast<std::uint8_t>(t[p].name[j]) < 32 || c == t[p].name[j] ||
                      static_cast<std::uint8_t>(t[p].name[j]) >= 240,
                  "a name byte sign-in can make was lost");
        }
        for (int j = 0; j < 10; ++j) {
            const char c = back[p].password[j];
            check(c == t[p].password[j] || (c == ' ' && static_cast<std::uint8_t>(t[p].password[j]) < 32),
                  "a password byte changed on the way through the file");
        }
        check(back[p].rating == t[p].rating && back[p].games == t[p].games && back[p].wins == t[p].wins,
              "a number changed on the way through the file");
    }
}

}  // namespace

int sav(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> in(data, size);
    if (!in.empty() && in[0] == '#') table(in.subspan(1));
    else file(in);
    check(dos::fcloseall() == 0, "a stream was left open");
    return 0;
}

}  // namespace qor_fuzz
