/*
 * Reads a trace as plain lines and parses a line anew for each question asked of it. TraceFile
 * owns the file and the open trace, and its queries read the file again at each call, so they see
 * what has been written since. parse, and with it member and events, fails the running test on a
 * bad line, while problem only returns a text and leaves the verdict to its caller.
 */
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "state/trace.h"

namespace qor_test {

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

Json parse(const std::string& line) {
    Json j;
    std::string error;
    if (!tracecheck::parse_json(line, &j, &error) || j.kind != Json::Object) {
        ADD_FAILURE() << "not one JSON object (" << error << "): " << line;
        return Json{};
    }
    return j;
}

Json member(const std::string& line, const std::string& key) {
    const Json j = parse(line);
    // find gives a pointer into the local j, so the value is returned as a copy.
    const Json* v = j.find(key);
    return v ? *v : Json{};
}

std::vector<std::string> events(const std::vector<std::string>& lines, const std::string& ev) {
    std::vector<std::string> v;
    for (const std::string& l : lines) {
        const Json e = member(l, "ev");
        // The kind is checked first, because a line without "ev" comes back from member as a
        // default value, not a string.
        if (e.kind == Json::String && e.s == ev) v.push_back(l);
    }
    return v;
}

const std::map<std::string, std::vector<std::string>>& event_keys() {
    // Built once at the first call and kept to the end of the program, so the returned reference
    // and the iterators problem takes from it stay valid.
    static const std::map<std::string, std::vector<std::string>> keys = {
        {"start", {"ev", "seed"}},
        {"shuffle", {"ev", "pack"}},
        {"signin", {"ev", "name", "new", "place", "rating", "games", "wins"}},
        {"deal_start", {"ev", "trump", "lead"}},
        {"give", {"ev", "your", "my", "kolvo", "kmax", "redeals"}},
        {"lead", {"ev", "side", "cards", "qorv"}},
        {"refused", {"ev", "side", "role", "cards"}},
        {"answer", {"ev", "side", "cards", "taker"}},
        {"trick", {"ev", "taker", "points", "yourscore", "myscore"}},
        {"deal_end", {"ev", "yourscore", "myscore", "rating", "koef", "mn", "yn"}},
        {"match_end", {"ev", "winner", "mbs", "ybs", "rating", "games", "wins"}},
        {"records", {"ev", "number", "rec", "saved"}},
        {"continue", {"ev", "play"}},
        {"player_change", {"ev", "saved"}},
        {"exit", {"ev"}},
    };
    return keys;
}

std::string problem(const std::string& line) {
    Json j;
    std::string error;
    if (!tracecheck::parse_json(line, &j, &error) || j.kind != Json::Object)
        return "not one JSON object: " + line;
    // "ev" must be the first key and not merely present, since it selects the list the others are
    // compared with.
    if (j.keys.empty() || j.keys[0].first != "ev") return "no leading ev: " + line;
    if (j.keys[0].second.kind != Json::String) return "bad ev: " + line;
    const auto it = event_keys().find(j.keys[0].second.s);
    if (it == event_keys().end()) return "unknown event " + j.keys[0].second.s;
    std::vector<std::string> got;
    for (const auto& k : j.keys) got.push_back(k.first);
    // Comparing whole vectors catches a missing, extra or swapped key alike: for "continue", both
    // ev alone and ev, play, saved differ from ev, play.
    if (got != it->second) return "keys out of order: " + line;
    return "";
}

TraceFile::TraceFile() {
    // gtest gives a null pointer when no test is running; the file is then named after "none".
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    // A parameterised test's name holds a slash.
    std::replace(name.begin(), name.end(), '/', '_');
    path_ = ::testing::TempDir() + "trace_" + name + "_" + std::to_string(getpid()) + ".jsonl";
    opened_ = trace_open(path_.c_str());
}

TraceFile::~TraceFile() {
    // The trace is ended before its file is removed. A test that has already called close loses
    // nothing, as the second call does nothing.
    close();
    std::remove(path_.c_str());
}

void TraceFile::close() {
    // opened_ lets trace_close run at most once, and not at all when trace_open failed.
    if (opened_) trace_close();
    opened_ = false;
}

std::vector<std::string> TraceFile::events(const std::string& ev) const {
    // The qualified name is needed because the member events hides the free function.
    return qor_test::events(lines(), ev);
}

std::string TraceFile::last() const {
    const std::vector<std::string> all = lines();
    return all.empty() ? "" : all.back();
}

}  // namespace qor_test
