// The keyed sum and the sum file.
#include <random>

#include "tests/records/test_records_support.h"

namespace {

using namespace rec_test;

long stream_sum(std::string_view disk) {
    GameDir dir;
    write_bytes("f", disk);
    long sum = 0;
    EXPECT_TRUE(file_sum("f", &sum));
    return sum;
}

struct SumCase {
    const char* what;
    std::string disk;  // the file on disk
    long sum;          // worked out by hand from the keys, see each case
};

// Each delivered byte counts its value less the key of its position, the
// keys (1907, -311, 4127, 733, -2291, 59, ...) going round after twenty; the
// end counts -1 less the next key.
TEST(KeyedSum, CountsEveryDeliveredByteAndTheEnd) {
    const SumCase cases[] = {
        // -1 - 1907
        {"an empty file: only the end", "", -1908},
        // (65 - 1907) + (-1 + 311)
        {"one byte", "A", -1532},
        // its 25 bytes add up to 2467; the keys of one round add up to 13438,
        // the first five again to 4165, and the end is -1 - 59:
        // 2467 - 13438 - 4165 - 60
        {"more bytes than keys", "twenty-five bytes of text", -15196},
        // 'A', '\n', 'B' delivered: (65 - 1907) + (10 + 311) + (66 - 4127) + (-1 - 733)
        {"CR bytes do not count", "A\r\nB\r\r", -6316},
        // 'A', 'B' delivered: (65 - 1907) + (66 + 311) + (-1 - 4127)
        {"Ctrl-Z ends the data", std::string("AB\x1A" "CD", 5), -5593},
        // (255 - 1907) + (128 + 311) + (-1 - 4127)
        {"bytes above 127", "\xFF\x80", -5341},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stream_sum(c.disk), c.sum);
        EXPECT_EQ(sum_of(c.disk), c.sum);
    }
}

TEST(KeyedSum, OneByteMoreByOneChangesTheSumByOne) {
    std::string disk = data_file(300, 3);
    long before = sum_of(disk);
    disk[123] = static_cast<char>(disk[123] + 1);
    EXPECT_EQ(sum_of(disk), before + 1);
}

// The stream and the buffer form agree on any bytes, CR and Ctrl-Z included.
TEST(KeyedSum, StreamAndBufferAgree) {
    std::mt19937 gen(7);
    for (int n : {0, 1, 19, 20, 21, 400}) {
        std::string disk(static_cast<std::size_t>(n), '\0');
        for (char& c : disk) {
            int pick = static_cast<int>(gen() % 16);
            c = static_cast<char>(pick == 0 ? 13 : pick == 1 && n > 100 ? 26 : gen() % 256);
        }
        SCOPED_TRACE(n);
        EXPECT_EQ(stream_sum(disk), sum_of(disk));
    }
}

TEST(SumFile, IsSixtyFiveBytesAndReadsBack) {
    GameDir dir;
    const long sums[4] = {-999999999, 0, 2147483647, -4711};
    std::string disk = disk_bytes(sum_file_text(sums));
    EXPECT_EQ(disk, cp866::text("Файл \"qor.sum\".\r\n").s + std::string("-999999999\r\n") +
                        "         0\r\n" + "2147483647\r\n" + "     -4711\r\n");
    EXPECT_EQ(disk.size(), 65u);
    write_bytes("qor.sum", disk);
    long back[4] = {};
    ASSERT_TRUE(read_sum_file("qor.sum", back));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back[i], sums[i]);
}

TEST(SumFile, RefusesASumWiderThanTenCharacters) {
    const long sums[4] = {1, 2, -2147483648L, 4};
    EXPECT_TRUE(sum_file_text(sums).empty());
}

TEST(SumFile, ALineWithoutANumberDoesNotRead) {
    GameDir dir;
    std::string disk = sum_file(1, 2, 3, 4);
    disk.replace(17 + 12 + 5, 5, "abcde");  // line 3
    write_bytes("qor.sum", disk);
    long back[4] = {};
    EXPECT_FALSE(read_sum_file("qor.sum", back));
}

}  // namespace
