/*
 * Computes the keyed sum of a file, from a text stream or from its raw bytes, and reads and writes
 * the sum file. Both ways of summing feed the same Sum, whose key depends on the position, so they
 * agree only if they skip the same bytes and end with the same -1. Reading a sum file goes
 * strictly forward: title first, then the sums in order.
 */
#include "recfiles/sums.h"

#include <cstdio>

#include "state/globals.h"
#include "platform/cp866.h"

namespace {

constexpr auto TITLE = cp866::text("Файл \"qor.sum\".\n");

// The running keyed sum. It wraps around in 32 bits, as the sum of the
// original format did; no real file comes near that.
struct Sum {
    std::uint32_t total = 0;
    unsigned n = 0;

    void add(int value) {
        // With the first key a byte 65 gives 65 - 1907 = -1842; an empty file sums to -1 - 1907 =
        // -1908.
        auto term = static_cast<i16>(value - CODE2[n % 20]);
        total += static_cast<std::uint32_t>(static_cast<std::int32_t>(term));
        ++n;
    }
    long value() const { return static_cast<std::int32_t>(total); }
};

}  // namespace

long keyed_sum(dos::TextFile* f) {
    Sum s;
    for (;;) {
        int v = dos::fgetc(f);
        s.add(v);
        if (v < 0) break;
    }
    return s.value();
}

long keyed_sum_of(std::span<const std::uint8_t> disk) {
    Sum s;
    for (std::uint8_t b : disk) {
        if (b == 26) break;
        // A skipped CR must not advance n either, or every later byte would meet the wrong key.
        if (b != 13) s.add(b);
    }
    s.add(-1);
    return s.value();
}

bool file_sum(const char* name, long* sum) {
    dos::TextFile* f = dos::fopen(name, "r");
    if (!f) return false;
    *sum = keyed_sum(f);
    dos::fclose(f);
    return true;
}

void skip_sum_title(dos::TextFile* f) {
    char line[80];
    dos::fgets(line, sizeof line, f);
}

bool read_sum(dos::TextFile* f, long* sum) { return dos::fscanf(f, "%10ld\n", sum) == 1; }

bool read_sum_file(const char* name, long sums[4]) {
    dos::TextFile* f = dos::fopen(name, "r");
    if (!f) return false;
    skip_sum_title(f);
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) ok = read_sum(f, &sums[i]);
    dos::fclose(f);
    return ok;
}

std::string sum_file_text(const long sums[4]) {
    std::string text = TITLE.s;
    for (int i = 0; i < 4; ++i) {
        char line[32];
        int n = std::snprintf(line, sizeof line, "%10ld\n", sums[i]);
        // Ten characters and the LF make 11; -1234567890 needs eleven characters, giving 12, and
        // is refused.
        if (n != 11) return {};
        text += line;
    }
    return text;
}
