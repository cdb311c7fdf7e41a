// The keyed sum and the sum file.
#include <random>

#include "tests/records/test_records_support.h"

namespace {

using namespace rec_test;

// The sum as the format defines it, over the values text mode delivers.
long expected_sum(std::string_view delivered) {
    long sum = 0;
    std::size_t i = 0;
    for (; i < delivered.size(); ++i)
        sum += static_cast<std::uint8_t>(delivered[i]) - CODE2[i % 20];
    return sum + (-1 - CODE2[i % 20]);
}

long stream_sum(std::string_view disk) {
    GameDir dir;
    write_bytes("f", disk);
    long sum = 0;
    EXPECT_TRUE(file_sum("f", &sum));
    return sum;
}

struct SumCase {
    const char* what;
    std::string disk;       // the file on disk
    std::string delivered;  // what text mode hands over of it
};

TEST(KeyedSum, CountsEveryDeliveredByteAndTheEnd) {
    const std::string long_text = "twenty-five bytes of text";  // the keys go round once
    const SumCase cases[] = {
        {"an empty file: only the end", "", ""},
        {"one byte", "A", "A"},
        {"more bytes than keys", long_text, long_text},
        {"CR bytes do not count", "A\r\nB\r\r", "A\nB"},
        {"Ctrl-Z ends the data", std::string("AB\x1A" "CD", 5), "AB"},
        {"bytes above 127", "\xFF\x80", "\xFF\x80"},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stream_sum(c.disk), expected_sum(c.delivered));
        EXPECT_EQ(sum_of(c.disk), expected_sum(c.delivered));
    }
    EXPECT_EQ(sum_of(""), -1 - CODE2[0]);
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
