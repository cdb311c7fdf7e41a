// The help file reader against arbitrary bytes: every line it keeps fits its
// 40 characters and ends with a zero.
#include <cstring>
#include <span>

#include "state/globals.h"
#include "platform/textfile.h"
#include "tests/fuzz/fuzz_entries.h"
#include "ui/help.h"

namespace qor_fuzz {

int help(const std::uint8_t* data, std::size_t size) {
    // Lines the file does not reach must come out empty, not left over.
    std::memset(TEXT, 'x', sizeof TEXT);
    dos::TextFile* f = dos::fopen_memory(std::span<const std::uint8_t>(data, size));
    read_text(f);
    dos::fclose(f);
    for (int i = 0; i < 67; ++i) {
        const void* end = std::memchr(TEXT[i], 0, sizeof TEXT[i]);
        check(end != nullptr, "a help line without its zero");
        check(std::memchr(TEXT[i], '\n', std::strlen(TEXT[i])) == nullptr, "a help line keeps its line end");
    }
    check(dos::fcloseall() == 0, "a stream was left open");
    return 0;
}

}  // namespace qor_fuzz
