// Checks a play trace (JSON Lines, one event a line) against the rules of
// the game that the trace can show: the pack and the deals, the leads and
// answers and who takes, the running scores, the scoring of each deal, the
// end of each match, the order of the records, and the refused picks.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tracecheck {

// The first rule a trace breaks: its line (from 1) and what is wrong.
struct Finding {
    int line = 0;
    std::string rule;
};

// What a trace that passed holds.
struct Tally {
    long lines = 0, deals = 0, tricks = 0, matches = 0, refused = 0, signins = 0,
         special_hands = 0, redeals = 0;
    bool exited = false;
};

// Reads the events one by one; stops at the first broken rule.
class Checker {
public:
    Checker();
    ~Checker();
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;

    // Takes the next line; false once a rule is broken (see finding()).
    bool line(std::string_view text);
    // After the last line: false when the trace stops where it may not
    // (nothing at all), else true.
    bool end();
    const std::optional<Finding>& finding() const;
    const Tally& tally() const;

private:
    struct State;
    std::unique_ptr<State> s;
};

// The whole of a stream; the finding when a rule is broken.
std::optional<Finding> check_stream(std::istream& in, Tally* tally = nullptr);
// The same for a text holding the lines.
std::optional<Finding> check_text(std::string_view text, Tally* tally = nullptr);

}  // namespace tracecheck
