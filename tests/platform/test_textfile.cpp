// DOS text-mode streams: the byte changes on writing and reading, and the
// read functions over one shared position.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/textfile.h"

namespace qor_test {
namespace {

namespace fs = std::filesystem;

// Runs the dos:: stream functions on real files. Each test works in its own temporary directory:
// it puts raw bytes on disk or writes them through a "w" stream, then compares what the read
// functions deliver, or what the disk holds, with exact bytes. The helpers put_disk and disk use
// binary standard streams, so they bypass the line-end translation being tested. Output is
// buffered, so a writer has to be closed or synced before its file is compared. Streams that a
// test leaves open are closed in TearDown.
class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qor_textfile_XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs a writable buffer. dir_
        // is set only after success; if this fails it stays empty and TearDown removes nothing.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // Also closes streams left behind by a test that stopped at a failed ASSERT; otherwise
        // they would be counted by a later test's fcloseall.
        dos::fcloseall();
        std::error_code ignored;
        // The error_code overload reports a failed removal through its argument instead of
        // throwing out of TearDown.
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }

    std::string path(const char* name) const { return (dir_ / name).string(); }

    void put_disk(const char* name, const std::string& bytes) const {
        // The temporary stream dies at the end of this statement, which flushes and closes it, so
        // the bytes are in place before a dos::fopen that follows.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string disk(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Everything fgetc delivers until the end; the end must stay the end.
    static std::string drain(dos::TextFile* f) {
        std::string out;
        // c is an int so that byte 0xFF, delivered as 255, stays distinct from the end value -1;
        // the range checks below catch a sign-extended byte.
        for (int c; (c = dos::fgetc(f)) != -1;) {
            EXPECT_GE(c, 0);
            EXPECT_LE(c, 255);
            out += static_cast<char>(c);
        }
        EXPECT_EQ(dos::fgetc(f), -1);
        return out;
    }

    // Rewrites the same in.txt on every call, so finish with a stream from an earlier call before
    // making another. A failed open is recorded here, but the null still reaches the caller.
    dos::TextFile* open_with(const std::string& bytes) {
        put_disk("in.txt", bytes);
        dos::TextFile* f = dos::fopen(path("in.txt").c_str(), "r");
        EXPECT_NE(f, nullptr);
        return f;
    }

    fs::path dir_;
};

std::string all_bytes() {
    std::string s;
    // Byte i stands at index i; the substr offsets in the round-trip test depend on this.
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
}

// ---------------------------------------------------------------------------
// Writing, and reading back what was written

struct RoundTripCase {
    const char* name;
    std::string written, on_disk, read_back;
};

TEST_F(TextFileTest, WritingStoresLineEndsAsCrLfAndReadingUndoesIt) {
    std::string every = all_bytes();
    // Byte 10 is the only line feed, so a single CR goes in before index 10.
    std::string every_on_disk = every.substr(0, 10) + "\r" + every.substr(10);
    // Bytes 0..12 come back, 13 is dropped as a CR, 14..25 follow, and 26 (Ctrl-Z) ends the data:
    // 25 bytes out of 257 on disk.
    std::string every_read = every.substr(0, 13) + every.substr(14, 26 - 14);
    // In the CR case the written "\r\n" becomes "\r\r\n", since an LF gets its own CR even after
    // an existing one. The literals are split after \x1A because a following b would be read as
    // another hex digit.
    const RoundTripCase cases[] = {
        {"plain", "abc", "abc", "abc"},
        {"line ends", "a\nb\n", "a\r\nb\r\n", "a\nb\n"},
        {"blank lines", "\n\n", "\r\n\r\n", "\n\n"},
        {"CR is kept on disk and dropped on reading", "a\rb\r\n", "a\rb\r\r\n", "ab\n"},
        {"Ctrl-Z is kept on disk and ends the data", "a\n\x1A" "b\n", "a\r\n\x1A" "b\r\n", "a\n"},
        {"every byte", every, every_on_disk, every_read},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        dos::TextFile* w = dos::fopen(path("out.txt").c_str(), "w");
        ASSERT_NE(w, nullptr);
        // fputc returns the byte as 0..255. Without the casts a high byte in a signed char would
        // be negative, and 0xFF would look like the failure value -1.
        for (char ch : c.written)
            EXPECT_EQ(dos::fputc(static_cast<unsigned char>(ch), w), static_cast<unsigned char>(ch));
        EXPECT_EQ(dos::fclose(w), 0);
        EXPECT_EQ(disk("out.txt"), c.on_disk);

        dos::TextFile* r = dos::fopen(path("out.txt").c_str(), "r");
        ASSERT_NE(r, nullptr);
        // The length counts raw bytes on disk, not delivered ones: "a\nb\n" gives 6 here, while
        // drain returns 4 characters.
        EXPECT_EQ(dos::filelength(r), static_cast<long>(c.on_disk.size()));
        EXPECT_EQ(drain(r), c.read_back);
        EXPECT_EQ(dos::fclose(r), 0);
    }
}

TEST_F(TextFileTest, FprintfGoesThroughTextMode) {
    dos::TextFile* w = dos::fopen(path("sum.txt").c_str(), "w");
    ASSERT_NE(w, nullptr);
    EXPECT_GE(dos::fprintf(w, "%s\n", "title"), 0);
    // -42 is padded to ten characters, seven blanks and three of its own, before the line end is
    // translated.
    EXPECT_GE(dos::fprintf(w, "%10ld\n", -42L), 0);
    EXPECT_GE(dos::fprintf(w, " %d", 7), 0);
    EXPECT_EQ(dos::fclose(w), 0);
    EXPECT_EQ(disk("sum.txt"), "title\r\n       -42\r\n 7");
}

// ---------------------------------------------------------------------------
// Reading files written elsewhere

struct ReadCase {
    const char* name;
    std::string on_disk, delivered;
};

TEST_F(TextFileTest, ReadingDropsEveryCrAndStopsAtCtrlZ) {
    // The last case passes an explicit length of 6, because building the string from the literal
    // alone would stop at the zero byte.
    const ReadCase cases[] = {
        {"empty", "", ""},
        {"stray CRs", "a\r\r\nb\rc\r", "a\nbc"},
        {"only CRs", "\r\r\r", ""},
        {"Ctrl-Z in the middle", "ab\x1A" "cd\r\n", "ab"},
        {"Ctrl-Z first", "\x1A" "abc", ""},
        {"CR before Ctrl-Z", "ab\r\x1A", "ab"},
        {"zero bytes and high bytes are data", std::string("a\0b\xFF\x80\xE0", 6),
         std::string("a\0b\xFF\x80\xE0", 6)},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        dos::TextFile* f = open_with(c.on_disk);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(dos::filelength(f), static_cast<long>(c.on_disk.size()));
        EXPECT_EQ(drain(f), c.delivered);
        EXPECT_EQ(dos::fclose(f), 0);
    }
}

struct FgetsCase {
    int n;
    std::vector<std::string> lines;
};

TEST_F(TextFileTest, FgetsStopsAfterALineEndOrAtNMinusOneBytes) {
    // With n = 4 a call takes at most three bytes: "abcdef\n" arrives as "abc", "def" and then a
    // lone "\n", which still ends its own call. A CR uses up none of the room.
    const FgetsCase cases[] = {
        {100, {"abcdef\n", "xy\n", "\n", "z"}},
        {4, {"abc", "def", "\n", "xy\n", "\n", "z"}},
        {2, {"a", "b", "c", "d", "e", "f", "\n", "x", "y", "\n", "\n", "z"}},
    };
    for (const FgetsCase& c : cases) {
        SCOPED_TRACE(c.n);
        dos::TextFile* f = open_with("abcdef\r\nxy\r\n\r\nz");
        ASSERT_NE(f, nullptr);
        // The '#' filling makes a missing terminator visible as extra characters in the first line
        // read.
        std::vector<char> buf(static_cast<std::size_t>(c.n) + 8, '#');
        for (const std::string& want : c.lines) {
            ASSERT_EQ(dos::fgets(buf.data(), c.n, f), buf.data());
            EXPECT_EQ(std::string(buf.data()), want);
        }
        EXPECT_EQ(dos::fgets(buf.data(), c.n, f), nullptr);
        dos::fclose(f);
    }

    dos::TextFile* f = open_with("ab");
    char one[1] = {'#'};
    EXPECT_EQ(dos::fgets(one, 1, f), one) << "room for the terminating zero only";
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(dos::fgetc(f), 'a') << "nothing was taken";
}

TEST_F(TextFileTest, FreadCountsWholeItems) {
    dos::TextFile* f = open_with("ab\r\ncdefg");
    char buf[16] = {};
    EXPECT_EQ(dos::fread(buf, 2, 1, f), 1u);
    EXPECT_EQ(std::string(buf, 2), "ab");
    // A count of zero must consume nothing; the next read proves it by starting at the line feed.
    EXPECT_EQ(dos::fread(buf, 1, 0, f), 0u);
    EXPECT_EQ(dos::fread(buf, 3, 3, f), 2u) << "six bytes left: two whole items";
    EXPECT_EQ(std::string(buf, 6), "\ncdefg");
    EXPECT_EQ(dos::fread(buf, 1, 1, f), 0u);
}

// The card picture file: blocks with bytes 10 in them, written through text
// mode and read back with one fread per block.
TEST_F(TextFileTest, BlocksWithLineFeedsComeBackWhole) {
    // The sizes add up to 9424, the number of bytes generated below, so the last fread ends
    // exactly at the end of the data.
    const std::size_t sizes[] = {2086, 2086, 746, 746, 746, 746, 182, 2086};
    std::string pictures;
    for (std::size_t i = 0; i < 9424; ++i) {
        auto b = static_cast<unsigned char>((i * 37) % 256);
        // Bytes 13 and 26 cannot survive text mode: one is dropped and the other ends the data.
        // Turning them into 10 keeps the round trip exact and adds line feeds.
        if (b == 13 || b == 26) b = 10;
        pictures += static_cast<char>(b);
    }
    const auto lfs = static_cast<long>(std::count(pictures.begin(), pictures.end(), '\n'));
    ASSERT_GT(lfs, 0);

    dos::TextFile* w = dos::fopen(path("cards.pic").c_str(), "w");
    for (char ch : pictures) dos::fputc(static_cast<unsigned char>(ch), w);
    ASSERT_EQ(dos::fclose(w), 0);

    dos::TextFile* r = dos::fopen(path("cards.pic").c_str(), "r");
    // Each line feed takes one extra byte on disk for its CR.
    EXPECT_EQ(dos::filelength(r), 9424 + lfs);
    std::string got;
    for (std::size_t size : sizes) {
        std::vector<char> block(size);
        // With the whole block as one item, the result is 1 only if every byte arrived; the size
        // is counted after the CRs are dropped.
        ASSERT_EQ(dos::fread(block.data(), size, 1, r), 1u);
        got.append(block.begin(), block.end());
    }
    EXPECT_EQ(got, pictures);
    EXPECT_EQ(dos::fgetc(r), -1);
}

// ---------------------------------------------------------------------------
// fscanf

struct ScanCase {
    const char* data;
    const char* fmt;  // %ld directives only
    // -1 when the data ends before the first conversion, 0 when a mismatch comes first, otherwise
    // the number of values stored.
    int ret;
    std::vector<long> values;
    int next;  // what fgetc gives afterwards
};

TEST_F(TextFileTest, FscanfReadsLongs) {
    // In the first case the width takes ten digits, 1234567890, and the format's "\n" matches no
    // white space, so the eleventh digit, '1', is next. In "-x" the sign has been consumed when
    // the mismatch is found, so 'x' is next. 4294967297 is 2^32 + 1 and so wraps to 1.
    const ScanCase cases[] = {
        {"  1234567890123\n", "%10ld\n", 1, {1234567890}, '1'},
        {"       -42\r\n  7", "%10ld\n", 1, {-42}, '7'},
        {"12345", "%3ld%ld", 2, {123, 45}, -1},
        {"   42", "%2ld", 1, {42}, -1},  // leading white space is not counted
        {"-2147483648", "%ld", 1, {-2147483648L}, -1},
        {"4294967297", "%ld", 1, {1}, -1},  // wraps as a 32-bit number
        {"+15 x", "%ld", 1, {15}, ' '},
        {"5", "%ld %ld", 1, {5}, -1},
        {"1,2", "%ld,%ld", 2, {1, 2}, -1},
        {"1;2", "%ld,%ld", 1, {1}, ';'},
        {"x=5", "x=%ld", 1, {5}, -1},
        {"", "%ld", -1, {}, -1},
        {" \r\n  \n", "%ld", -1, {}, -1},
        {"x", "x=%ld", -1, {}, -1},
        {"abc", "%ld", 0, {}, 'a'},
        {"-x", "%ld", 0, {}, 'x'},
        {"-5", "%1ld", 0, {}, '5'},  // the width leaves room for the sign only
        {"y=5", "x=%ld", 0, {}, 'y'},
        {"\x1A" "5", "%ld", -1, {}, -1},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.data + "\" with \"" + c.fmt + "\"");
        dos::TextFile* f = open_with(c.data);
        ASSERT_NE(f, nullptr);
        // -7 occurs in no expected result, so a value still holding it was not stored. Three
        // pointers are always passed; a format with fewer directives ignores the rest.
        long v[3] = {-7, -7, -7};
        EXPECT_EQ(dos::fscanf(f, c.fmt, &v[0], &v[1], &v[2]), c.ret);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(v[i], i < c.values.size() ? c.values[i] : -7) << "value " << i;
        // Shows that the scan stopped at exactly the right byte, with the character that ended a
        // number still unread.
        EXPECT_EQ(dos::fgetc(f), c.next);
        dos::fclose(f);
    }
}

// The records file's numbers: " %d" again and again.
TEST_F(TextFileTest, FscanfReadsIntsOneAfterAnother) {
    dos::TextFile* f = open_with(" 5 -3\r\n+7 32767 -32768 65535\n");
    // 65535 must come back as it is, not as a 16-bit -1.
    const int want[] = {5, -3, 7, 32767, -32768, 65535};
    for (int w : want) {
        int v = 0;
        EXPECT_EQ(dos::fscanf(f, " %d", &v), 1);
        EXPECT_EQ(v, w);
    }
    int v = 99;
    // Only the final line end is left, so the scan meets the end of the data and must leave v
    // alone.
    EXPECT_EQ(dos::fscanf(f, " %d", &v), -1);
    EXPECT_EQ(v, 99);

    dos::TextFile* g = open_with("1\n2\n\n3");
    int a = 0, b = 0, c = 0;
    EXPECT_EQ(dos::fscanf(g, " %d %d %d", &a, &b, &c), 3);
    EXPECT_EQ(a * 100 + b * 10 + c, 123);
}

// The sum file: a title line skipped with fgets, then four numbers in fields
// of ten; the file is 65 bytes on disk.
TEST_F(TextFileTest, ReadFunctionsShareOnePosition) {
    const long sums[] = {123456789, -12345, 0, -999999999};
    dos::TextFile* w = dos::fopen(path("qor.sum").c_str(), "w");
    dos::fprintf(w, "\x94\xA0\xA9\xAB \"qor.sum\".\n");
    for (long s : sums) dos::fprintf(w, "%10ld\n", s);
    ASSERT_EQ(dos::fclose(w), 0);

    dos::TextFile* r = dos::fopen(path("qor.sum").c_str(), "r");
    // The title takes 15 bytes plus CR LF, 17 in all, and each of the four numbers 10 plus 2: 17 +
    // 48 = 65.
    EXPECT_EQ(dos::filelength(r), 65);
    char title[80];
    ASSERT_NE(dos::fgets(title, sizeof title, r), nullptr);
    EXPECT_EQ(std::string(title), "\x94\xA0\xA9\xAB \"qor.sum\".\n");
    for (long s : sums) {
        long v = 0;
        EXPECT_EQ(dos::fscanf(r, "%10ld\n", &v), 1);
        EXPECT_EQ(v, s);
    }
    long v = 0;
    EXPECT_EQ(dos::fscanf(r, "%10ld\n", &v), -1);

    // Each call goes on where the one before stopped. The scan of 12 must leave the blank after it
    // unread, or fgets would return "cd\n" instead of " cd\n".
    dos::TextFile* m = open_with("AB 12 cd\r\nxyz");
    EXPECT_EQ(dos::fgetc(m), 'A');
    char one = 0;
    EXPECT_EQ(dos::fread(&one, 1, 1, m), 1u);
    EXPECT_EQ(one, 'B');
    int n = 0;
    EXPECT_EQ(dos::fscanf(m, " %d", &n), 1);
    EXPECT_EQ(n, 12);
    char line[16];
    ASSERT_NE(dos::fgets(line, sizeof line, m), nullptr);
    EXPECT_EQ(std::string(line), " cd\n");
    char rest[3];
    EXPECT_EQ(dos::fread(rest, 1, 3, m), 3u);
    EXPECT_EQ(std::string(rest, 3), "xyz");
    EXPECT_EQ(dos::fgetc(m), -1);
}

// ---------------------------------------------------------------------------
// Failures, flushing and closing

TEST_F(TextFileTest, AFailedWriteIsReported) {
    // /dev/full can be opened for writing, but writes to it fail as if the disk were full.
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";

    // A few bytes sit in the buffer; the failure shows when they go out.
    dos::TextFile* small = dos::fopen("/dev/full", "w");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(dos::fputc('a', small), 'a');
    EXPECT_EQ(dos::fclose(small), -1);

    dos::TextFile* big = dos::fopen("/dev/full", "w");
    ASSERT_NE(big, nullptr);
    int first_failure = -1;
    // Each line feed stores two bytes, so up to 200000 bytes go out; a buffer smaller than that
    // must spill and show the failure within the loop.
    for (int i = 0; i < 100000 && first_failure < 0; ++i)
        if (dos::fputc('\n', big) == -1) first_failure = i;
    ASSERT_GE(first_failure, 0) << "the disk never filled";
    EXPECT_EQ(dos::fputc('x', big), -1) << "once failed, always failed";
    EXPECT_EQ(dos::fprintf(big, "%d", 1), -1);
    EXPECT_EQ(dos::fsync(big), -1);
    EXPECT_EQ(dos::fclose(big), -1);

    dos::TextFile* synced = dos::fopen("/dev/full", "w");
    dos::fputc('a', synced);
    EXPECT_EQ(dos::fsync(synced), -1);
}

TEST_F(TextFileTest, FsyncPutsTheBufferOnTheDisk) {
    dos::TextFile* w = dos::fopen(path("rec.sav").c_str(), "w");
    ASSERT_NE(w, nullptr);
    dos::fprintf(w, "a\n");
    EXPECT_EQ(dos::fsync(w), 0);
    // The stream is still open here, so the bytes can only have arrived through fsync.
    EXPECT_EQ(disk("rec.sav"), "a\r\n");
    EXPECT_EQ(dos::filelength(w), 3);
    EXPECT_EQ(dos::fclose(w), 0);
}

TEST_F(TextFileTest, FcloseallClosesWhatIsOpenAndFlushesIt) {
    // Starts with no open streams, so that the counts below are exact.
    dos::fcloseall();
    put_disk("a.txt", "a");
    dos::TextFile* a = dos::fopen(path("a.txt").c_str(), "r");
    dos::TextFile* b = dos::fopen(path("a.txt").c_str(), "r");
    dos::TextFile* w = dos::fopen(path("w.txt").c_str(), "w");
    ASSERT_TRUE(a && b && w);
    dos::fputc('\n', w);
    EXPECT_EQ(dos::fclose(b), 0);
    // b is already closed, leaving a and w. The line feed buffered in w must reach the disk
    // although w never had its own fclose.
    EXPECT_EQ(dos::fcloseall(), 2);
    EXPECT_EQ(disk("w.txt"), "\r\n");
    EXPECT_EQ(dos::fcloseall(), 0);
}

TEST_F(TextFileTest, BadOpensAndTheWrongDirection) {
    EXPECT_EQ(dos::fopen(path("missing").c_str(), "r"), nullptr);
    // On Linux the C library's own fopen accepts a directory for reading, so success there is not
    // enough to tell that the path is a file.
    EXPECT_EQ(dos::fopen(dir_.string().c_str(), "r"), nullptr) << "a directory";
    put_disk("x.txt", "x");
    for (const char* mode : {"a", "rb", "r+", "", "wb"})
        EXPECT_EQ(dos::fopen(path("x.txt").c_str(), mode), nullptr) << mode;
    // The refused "wb" must not have emptied the file on its way to failing.
    EXPECT_EQ(disk("x.txt"), "x");
    EXPECT_EQ(dos::fclose(nullptr), -1);

    dos::TextFile* r = dos::fopen(path("x.txt").c_str(), "r");
    // In the wrong direction each function returns its usual failure value: -1, a null pointer
    // from fgets, or 0 items from fread.
    EXPECT_EQ(dos::fputc('y', r), -1);
    EXPECT_EQ(dos::fprintf(r, "y"), -1);
    dos::TextFile* w = dos::fopen(path("y.txt").c_str(), "w");
    char buf[4];
    int n = 0;
    EXPECT_EQ(dos::fgetc(w), -1);
    EXPECT_EQ(dos::fgets(buf, 4, w), nullptr);
    EXPECT_EQ(dos::fread(buf, 1, 4, w), 0u);
    EXPECT_EQ(dos::fscanf(w, "%d", &n), -1);
    // Neither the refused opens nor the failed calls change what is open: r and w are still there
    // to be closed.
    EXPECT_EQ(dos::fcloseall(), 2);
    EXPECT_EQ(disk("x.txt"), "x");
}

}  // namespace
}  // namespace qor_test
