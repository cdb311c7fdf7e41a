// DOS text-mode streams on POSIX files. A file opened for reading is read
// whole at opening and turned into the data text mode delivers (every CR
// dropped, the data ending at the first Ctrl-Z), so every read function works
// on one array and one position. A file opened for writing collects its bytes,
// with every LF already stored as CR LF, in a buffer that goes to the disk
// when it is full, on fsync and on closing.
#include "platform/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/bounded_read.h"
#include "platform/format.h"
#include "platform/write_all.h"

namespace dos {

struct TextFile {
    int fd = -1;
    bool writing = false;
    // Reading: the delivered data and the position in it.
    std::vector<unsigned char> data;
    std::size_t pos = 0;
    // Writing: bytes not yet on the disk, and whether a write has failed.
    std::vector<unsigned char> out;
    bool failed = false;
    // A read stream (fd -1): the length its bytes had on disk.
    long disk_length = 0;
};

namespace {

constexpr unsigned char CR = 13, LF = 10, CTRL_Z = 26;
constexpr std::size_t WRITE_BUFFER = 4096;

// Why the last fopen failed.
std::string last_open_error;

// Every stream still open, for fcloseall and to refuse unknown pointers.
std::vector<TextFile*>& open_files() {
    static std::vector<TextFile*> files;
    return files;
}

bool is_open(TextFile* f) {
    auto& v = open_files();
    return f && std::find(v.begin(), v.end(), f) != v.end();
}

// Sends the buffer to the disk; a failure sticks to the stream.
bool flush(TextFile* f) {
    if (!f->failed && !f->out.empty() && !plat::write_all(f->fd, f->out.data(), f->out.size()))
        f->failed = true;
    f->out.clear();
    return !f->failed;
}

void put_byte(TextFile* f, unsigned char c) {
    if (c == LF) f->out.push_back(CR);
    f->out.push_back(c);
    if (f->out.size() >= WRITE_BUFFER) flush(f);
}

// What text mode delivers of the bytes on disk.
std::vector<unsigned char> delivered(const std::vector<unsigned char>& raw) {
    std::vector<unsigned char> d;
    d.reserve(raw.size());
    for (unsigned char c : raw) {
        if (c == CTRL_Z) break;
        if (c != CR) d.push_back(c);
    }
    return d;
}

bool readable(TextFile* f) { return is_open(f) && !f->writing; }
bool writable(TextFile* f) { return is_open(f) && f->writing; }

int peek(TextFile* f) { return f->pos < f->data.size() ? f->data[f->pos] : -1; }

bool is_space(int c) { return c >= 0 && std::isspace(c); }

bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// Modes "r" and "w", optionally with a 't' after them; anything else fails.
TextFile* fopen(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    std::string m(mode);
    bool writing;
    if (m == "r" || m == "rt") writing = false;
    else if (m == "w" || m == "wt") writing = true;
    else return nullptr;

    if (!writing) {
        // Read whole at once, and only a regular file of a sane size: a data
        // file that is a device, a FIFO or gigabytes long is an error.
        std::vector<unsigned char> raw;
        if (!plat::read_file_bounded(name, TEXT_FILE_LIMIT, plat::FileKinds::RegularOnly, &raw,
                                     &last_open_error))
            return nullptr;
        auto* f = new TextFile;
        f->data = delivered(raw);
        f->disk_length = static_cast<long>(raw.size());
        open_files().push_back(f);
        return f;
    }
    int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        last_open_error = std::strerror(errno);
        return nullptr;
    }
    auto* f = new TextFile;
    f->fd = fd;
    f->writing = true;
    open_files().push_back(f);
    return f;
}

const char* open_error() { return last_open_error.c_str(); }

TextFile* fopen_memory(std::span<const std::uint8_t> disk) {
    auto* f = new TextFile;
    f->data = delivered(std::vector<unsigned char>(disk.begin(), disk.end()));
    f->disk_length = static_cast<long>(disk.size());
    open_files().push_back(f);
    return f;
}

int fclose(TextFile* f) {
    if (!is_open(f)) return -1;
    auto& v = open_files();
    v.erase(std::find(v.begin(), v.end(), f));
    bool ok = !f->writing || flush(f);
    if (f->fd >= 0 && ::close(f->fd) != 0) ok = false;
    delete f;
    return ok ? 0 : -1;
}

int fcloseall() {
    int n = 0;
    while (!open_files().empty()) {
        fclose(open_files().back());
        ++n;
    }
    return n;
}

// What the disk holds now: for a file being written, without the bytes still
// in the buffer.
long filelength(TextFile* f) {
    if (!is_open(f)) return -1;
    if (f->fd < 0) return f->disk_length;
    struct stat st {};
    if (::fstat(f->fd, &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

int fgetc(TextFile* f) {
    if (!readable(f) || f->pos >= f->data.size()) return -1;
    return f->data[f->pos++];
}

char* fgets(char* buf, int n, TextFile* f) {
    if (!buf || n <= 0 || !readable(f)) return nullptr;
    if (n > 1 && f->pos >= f->data.size()) return nullptr;
    int i = 0;
    while (i < n - 1 && f->pos < f->data.size()) {
        unsigned char c = f->data[f->pos++];
        buf[i++] = static_cast<char>(c);
        if (c == LF) break;
    }
    buf[i] = '\0';
    return buf;
}

std::size_t fread(void* buf, std::size_t size, std::size_t count, TextFile* f) {
    if (!buf || size == 0 || count == 0 || !readable(f)) return 0;
    std::size_t avail = f->data.size() - f->pos;
    std::size_t items = std::min(count, avail / size);
    // A last, partial item is taken from the data too, as the C library does.
    std::size_t bytes = items < count ? avail : items * size;
    // An empty stream has no data array at all, not even for 0 bytes.
    if (bytes > 0) std::memcpy(buf, f->data.data() + f->pos, bytes);
    f->pos += bytes;
    return items;
}

// Numbers are read as the 32-bit DOS run-time reads them: a value too long
// for 32 bits wraps around modulo 2^32, for %d and %ld alike.
int fscanf(TextFile* f, const char* fmt, ...) {
    if (!readable(f) || !fmt) return -1;
    va_list ap;
    va_start(ap, fmt);
    int stored = 0;
    bool ended = false;  // the data ran out before a directive was satisfied
    for (const char* p = fmt; *p && !ended;) {
        unsigned char fc = static_cast<unsigned char>(*p);
        if (std::isspace(fc)) {
            while (is_space(peek(f))) ++f->pos;
            while (std::isspace(static_cast<unsigned char>(*p))) ++p;
            continue;
        }
        if (fc != '%' || p[1] == '%') {
            // A literal character (or "%%") must be the next byte of the data.
            int c = peek(f);
            if (c < 0) { ended = true; break; }
            if (c != fc) break;
            ++f->pos;
            p += fc == '%' ? 2 : 1;
            continue;
        }
        ++p;
        std::size_t width = 0;
        while (is_digit(*p)) width = width * 10 + static_cast<std::size_t>(*p++ - '0');
        bool is_long = false;
        if (*p == 'l') { is_long = true; ++p; }
        if (*p != 'd') break;  // a directive the game's formats do not use
        ++p;

        while (is_space(peek(f))) ++f->pos;
        if (peek(f) < 0) { ended = true; break; }
        std::size_t limit = width == 0 ? SIZE_MAX : width;
        std::size_t taken = 0;
        bool negative = false;
        if ((peek(f) == '-' || peek(f) == '+') && taken < limit) {
            negative = peek(f) == '-';
            ++f->pos;
            ++taken;
        }
        std::uint32_t value = 0;
        std::size_t digits = 0;
        while (taken < limit && is_digit(peek(f))) {
            value = value * 10u + static_cast<std::uint32_t>(peek(f) - '0');
            ++f->pos;
            ++taken;
            ++digits;
        }
        if (digits == 0) break;  // a matching failure
        if (negative) value = 0u - value;
        auto v = static_cast<std::int32_t>(value);
        if (is_long) *va_arg(ap, long*) = v;
        else *va_arg(ap, int*) = v;
        ++stored;
    }
    va_end(ap);
    return ended && stored == 0 ? -1 : stored;
}

int fputc(int c, TextFile* f) {
    if (!writable(f) || f->failed) return -1;
    auto b = static_cast<unsigned char>(c);
    put_byte(f, b);
    return f->failed ? -1 : b;
}

int fprintf(TextFile* f, const char* fmt, ...) {
    if (!writable(f) || f->failed || !fmt) return -1;
    va_list ap;
    va_start(ap, fmt);
    const std::optional<std::string> text = plat::vformat(fmt, ap);
    va_end(ap);
    if (!text) return -1;
    for (char c : *text) put_byte(f, static_cast<unsigned char>(c));
    const int n = static_cast<int>(text->size());
    return f->failed ? -1 : n;
}

int fsync(TextFile* f) {
    if (!is_open(f)) return -1;
    if (f->writing && !flush(f)) return -1;
    return ::fsync(f->fd) == 0 ? 0 : -1;
}

}  // namespace dos
