// Reading the play trace back in the tests: a trace file of the test's own,
// its lines, the lines of one event, and the values in a line. The lines are
// parsed by the trace checker's JSON reader, the one JSON reader of the tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/tracecheck/json.h"

namespace qor_test {

using tracecheck::Json;

// The lines of a file (a trace: one event a line).
std::vector<std::string> lines_of(const std::string& path);
// The lines whose event ("ev") is ev.
std::vector<std::string> events(const std::vector<std::string>& lines, const std::string& ev);
// One line parsed; a line that is not one JSON object fails the test and
// gives a null value.
Json parse(const std::string& line);
// The value of one key of a line; null when the line has no such key.
Json member(const std::string& line, const std::string& key);

// The keys of every event of the play trace, in their order.
const std::map<std::string, std::vector<std::string>>& event_keys();
// Empty when the line is one valid object with the keys of its event in
// order; otherwise what is wrong with it.
std::string problem(const std::string& line);

// For its lifetime the game writes its trace to a file of this test's own
// under the test temp directory (named after the test and the process, so
// that tests run side by side do not share one); closed and removed at the end.
class TraceFile {
public:
    TraceFile();
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    bool opened() const { return opened_; }
    const std::string& path() const { return path_; }
    // What is on disk so far: each line is written at once.
    std::vector<std::string> lines() const { return lines_of(path_); }
    std::vector<std::string> events(const std::string& ev) const;
    // The last line, "" when there is none.
    std::string last() const;
    // Ends the trace before the end of the test (the file stays to be read).
    void close();

private:
    std::string path_;
    bool opened_ = false;
};

}  // namespace qor_test
