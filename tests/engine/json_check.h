// A strict little JSON reader for trace lines: it accepts one object and
// hands back its top-level keys in order with the text of each value.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace json_check {

// Checks a trace line by recursive descent and compares its keys with a fixed table of events. A
// single cursor moves through the text: each parsing step either moves it past what it accepted or
// returns false, and a false ends the whole parse, since nothing backs up to try another reading.
// Top-level members are collected as key and raw value text, while nested objects and arrays are
// only checked. The free functions below build a fresh reader for each line, one to judge the line
// and the other to pull out a single value.
class Reader {
public:
    explicit Reader(const std::string& s) : s_(s) {}

    // The members of the object that is the whole text; false when the text
    // is not exactly one valid JSON object.
    bool object(std::vector<std::pair<std::string, std::string>>* members) {
        // Members found before a failure stay in the vector, so a caller must ignore it when the
        // result is false.
        space();
        if (!eat('{')) return false;
        space();
        if (eat('}')) return end();
        for (;;) {
            space();
            std::string key;
            if (!string(&key)) return false;
            space();
            if (!eat(':')) return false;
            space();
            // Marked after the blanks are skipped, so the slice is exactly the value as written,
            // quotes and escapes included: {"ev":"exit"} gives the key ev and the six characters
            // "exit" with their quotes.
            std::size_t from = i_;
            if (!value()) return false;
            members->emplace_back(key, s_.substr(from, i_ - from));
            space();
            if (eat('}')) return end();
            // After a comma the loop demands another key, so a trailing comma as in {"a":1,} is
            // refused.
            if (!eat(',')) return false;
        }
    }

private:
    bool end() {
        space();
        return i_ == s_.size();
    }
    // Only blanks and tabs are skipped; a line break between tokens fails the parse.
    void space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    bool eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool word(const char* w) {
        std::string t(w);
        if (s_.compare(i_, t.size(), t) != 0) return false;
        i_ += t.size();
        return true;
    }
    // With a null out the string is checked but not kept, as for values and nested keys.
    bool string(std::string* out) {
        if (!eat('"')) return false;
        while (i_ < s_.size()) {
            // Unsigned, so that UTF-8 bytes of 0x80 and above do not turn negative and fall under
            // the control character test.
            auto c = static_cast<unsigned char>(s_[i_++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c == '\\') {
                if (i_ >= s_.size()) return false;
                char e = s_[i_++];
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k)
                        if (i_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_++])))
                            return false;
                    if (out) *out += '?';
                } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos) {
                    return false;
                } else if (out) {
                    *out += e;
                }
            } else if (out) {
                *out += static_cast<char>(c);
            }
        }
        return false;
    }
    bool number() {
        std::size_t from = i_;
        eat('-');
        if (i_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[i_]))) return false;
        // A leading 0 ends the number: in 012 the caller then meets 1 where it needs a comma or a
        // closing bracket, and refuses the line.
        if (s_[i_] == '0') ++i_;
        else
            while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
        return i_ > from;
    }
    bool value() {
        if (i_ >= s_.size()) return false;
        char c = s_[i_];
        if (c == '"') return string(nullptr);
        if (c == '{') {
            ++i_;
            space();
            if (eat('}')) return true;
            for (;;) {
                space();
                if (!string(nullptr)) return false;
                space();
                if (!eat(':')) return false;
                space();
                if (!value()) return false;
                space();
                if (eat('}')) return true;
                if (!eat(',')) return false;
            }
        }
        if (c == '[') {
            ++i_;
            space();
            if (eat(']')) return true;
            for (;;) {
                space();
                if (!value()) return false;
                space();
                if (eat(']')) return true;
                if (!eat(',')) return false;
            }
        }
        if (c == 't') return word("true");
        if (c == 'f') return word("false");
        if (c == 'n') return word("null");
        return number();
    }

    // A reference, not a copy: the text must outlive the reader.
    const std::string& s_;
    std::size_t i_ = 0;
};

// The keys of every event of the play trace, in their order.
inline const std::map<std::string, std::vector<std::string>>& event_keys() {
    // An event added to the trace, or a key added or moved, needs the same change here, or
    // problem() rejects its lines.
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

// Empty when the line is one valid object with the keys of its event in
// order; otherwise what is wrong with it.
inline std::string problem(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> members;
    if (!Reader(line).object(&members)) return "not one JSON object: " + line;
    if (members.empty() || members[0].first != "ev") return "no leading ev: " + line;
    std::string ev = members[0].second;
    // The value still has its quotes; two characters are the least that can be stripped without
    // the length below wrapping round.
    if (ev.size() < 2) return "bad ev: " + line;
    ev = ev.substr(1, ev.size() - 2);
    auto it = event_keys().find(ev);
    if (it == event_keys().end()) return "unknown event " + ev;
    std::vector<std::string> got;
    for (const auto& m : members) got.push_back(m.first);
    // Whole lists are compared, so a missing, extra or repeated key is reported here too.
    if (got != it->second) return "keys out of order: " + line;
    return "";
}

// The text of one member's value, or "" when the line has no such key.
inline std::string member(const std::string& line, const std::string& key) {
    std::vector<std::pair<std::string, std::string>> members;
    if (!Reader(line).object(&members)) return "";
    // The first match wins if a key is repeated, and a string comes back still in its quotes.
    for (const auto& m : members)
        if (m.first == key) return m.second;
    return "";
}

}  // namespace json_check
