// A file the program writes as it runs (the play trace, a recording, the
// tone log): each line goes to the disk at once, so the file is complete up
// to a crash, and the first failure of any write is kept, so that the end of
// the run can say the file is incomplete instead of ending as a success.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace plat {

struct OutputFile {
    std::FILE* file = nullptr;
    std::string path;
    const char* what = "file";  // what the file is, for messages, in the language of the run: "trace"
    int error = 0;  // errno of the first failed write or close; 0 when none

    // Creates or truncates `path`; false (with error set) when it cannot.
    bool open(const char* name, const char* kind);
    bool is_open() const { return file != nullptr; }
    // Writes the bytes and flushes them; a failure is kept, not repeated.
    void put(std::string_view bytes);
    // Closes the file; false when it, or any write before, failed.
    bool close();
    // "cannot write KIND 'PATH': REASON" (in the language of the run), for
    // the message at the end of the run.
    std::string failure() const;
};

}  // namespace plat
