// Buffered files in DOS text mode, through which every file format of the game
// is defined: on writing every LF byte (10) is stored as CR LF (13, 10); on
// reading every CR byte is dropped wherever it stands and a Ctrl-Z byte (26)
// ends the data as if the file ended there. Files are opened by name relative
// to the current directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace dos {

struct TextFile;

// The largest file a read stream takes; the game's files are a few KB.
inline constexpr std::size_t TEXT_FILE_LIMIT = 1 << 20;

// mode "r" reads (a regular file of at most TEXT_FILE_LIMIT bytes, read
// whole at once), "w" creates or truncates and writes. nullptr on failure;
// open_error() then says why.
TextFile* fopen(const char* name, const char* mode);
// The reason the last fopen failed, in a few words ("No such file or
// directory", "not a regular file", "larger than 1048576 bytes").
const char* open_error();
// A read stream over bytes as a file would hold them on disk (copied, so the
// bytes need not outlive the stream), delivered with the same text-mode
// rules. Lets the readers of the game's formats run without the disk.
TextFile* fopen_memory(std::span<const std::uint8_t> disk);
// Flushes and closes; returns 0, or -1 when a write or the close failed.
int fclose(TextFile* f);
// Closes every file still open; returns how many there were.
int fcloseall();

// The length of the file on disk in bytes (before any text-mode change).
long filelength(TextFile* f);

// Reading. fgetc gives a byte 0..255, or -1 at the end of the data.
int fgetc(TextFile* f);
// Reads at most n - 1 bytes, stopping after a line end; nullptr at the end.
char* fgets(char* buf, int n, TextFile* f);
// Reads up to count items of size bytes; returns the number of whole items.
std::size_t fread(void* buf, std::size_t size, std::size_t count, TextFile* f);
// The directives the game's formats use: white space (skips any), %d, %ld
// with an optional width (%10ld), and literal characters. Returns the number
// of values stored, or -1 when the data ended before the first.
int fscanf(TextFile* f, const char* fmt, ...);

// Writing. Both return -1 once a write has failed.
int fputc(int c, TextFile* f);
int fprintf(TextFile* f, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Pushes everything written so far to the disk (the buffer and the system's cache).
int fsync(TextFile* f);

}  // namespace dos
