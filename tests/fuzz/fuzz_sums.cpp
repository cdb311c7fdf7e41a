// The keyed sum over arbitrary bytes, and the sum file reader.
#include <span>
#include <string>

#include "platform/textfile.h"
#include "recfiles/sums.h"
#include "tests/fuzz/fuzz_entries.h"

namespace qor_fuzz {
namespace {

bool read_sums(std::span<const std::uint8_t> disk, long out[4]) {
    dos::TextFile* f = dos::fopen_memory(disk);
    skip_sum_title(f);
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) ok = read_sum(f, &out[i]);
    dos::fclose(f);
    return ok;
}

}  // namespace

int sums(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> disk(data, size);

    // The sum of the stream and the sum of the disk bytes must agree: the
    // start-up compares one with sums the build made with the other.
    dos::TextFile* f = dos::fopen_memory(disk);
    const long streamed = keyed_sum(f);
    dos::fclose(f);
    check(streamed == keyed_sum_of(disk), "keyed sum of the stream and of the disk bytes differ");

    long s[4];
    if (read_sums(disk, s)) {
        // Sums read write back to a file of the allowed length that reads the same.
        const std::string text = sum_file_text(s);
        if (!text.empty()) {
            std::string on_disk;
            for (char c : text) {
                if (c == '\n') on_disk += '\r';
                on_disk += c;
            }
            check(static_cast<long>(on_disk.size()) == SUM_FILE_LENGTH, "a sum file of the wrong length");
            long again[4];
            check(read_sums({reinterpret_cast<const std::uint8_t*>(on_disk.data()), on_disk.size()}, again),
                  "a sum file written is refused");
            for (int i = 0; i < 4; ++i) check(again[i] == s[i], "a sum changed on the way through the file");
        }
    }
    check(dos::fcloseall() == 0, "a stream was left open");
    return 0;
}

}  // namespace qor_fuzz
