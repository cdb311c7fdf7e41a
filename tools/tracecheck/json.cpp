/*
 * Turns one text into a Json tree by recursive descent. Reader keeps a cursor in the text and
 * moves it past what each method accepts, while value picks the branch from the first character
 * and calls itself for members and elements. A failure records its reason and column, then travels
 * up as false until parse_json hands it to the caller. Json::find later searches the finished
 * tree.
 */
#include "tools/tracecheck/json.h"

namespace tracecheck {

// Scans in reading order, so the first of two equal keys wins. The pointer refers into this
// object's keys and is good only while they stay unchanged. Anything but an object has no keys and
// gives nullptr.
const Json* Json::find(std::string_view key) const {
    for (const auto& [k, v] : keys)
        if (k == key) return &v;
    return nullptr;
}

namespace {

// Each method starts reading at the cursor and leaves it just behind what it took, so the calls
// chain without passing positions around.
struct Reader {
    std::string_view t;
    std::size_t at = 0;
    std::string error;
    int depth = 0;

    // Keeps the first reason and ignores later ones. Columns count from 1, so a failure at offset
    // 0 reads "at column 1". It returns false so that callers can write return fail(...).
    bool fail(const char* why) {
        if (error.empty()) error = std::string(why) + " at column " + std::to_string(at + 1);
        return false;
    }
    void blanks() {
        while (at < t.size() && (t[at] == ' ' || t[at] == '\t' || t[at] == '\r' || t[at] == '\n'))
            ++at;
    }
    // Needs the cursor within the text, since substr throws beyond its end. Letters after the word
    // stay unread: in "truex" the x is left for the caller to refuse.
    bool word(std::string_view w) {
        if (t.substr(at, w.size()) != w) return fail("unknown word");
        at += w.size();
        return true;
    }
    static void put_utf8(std::string* out, unsigned c) {
        if (c < 0x80) {
            *out += static_cast<char>(c);
        } else if (c < 0x800) {
            *out += static_cast<char>(0xC0 | (c >> 6));
            *out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out += static_cast<char>(0xE0 | (c >> 12));
            *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // Appends to out and does not clear it, so callers pass an empty string. The cursor must be on
    // the opening quote and ends behind the closing one.
    bool string(std::string* out) {
        ++at;  // the opening quote
        while (at < t.size() && t[at] != '"') {
            char c = t[at++];
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed
            // and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
            if (c != '\\') {
                *out += c;
                continue;
            }
            // A backslash as the last character leaves the loop with the cursor at the end, so the
            // check below reports an unterminated string.
            if (at >= t.size()) break;
            char e = t[at++];
            switch (e) {
                case '"': case '\\': case '/': *out += e; break;
                case 'b': *out += '\b'; break;
                case 'f': *out += '\f'; break;
                case 'n': *out += '\n'; break;
                case 'r': *out += '\r'; break;
                case 't': *out += '\t'; break;
                case 'u': {
                    // This check covers the four unchecked reads in the loop below.
                    if (at + 4 > t.size()) return fail("short \\u escape");
                    unsigned c16 = 0;
                    for (int k = 0; k < 4; ++k) {
                        char h = t[at++];
                        unsigned d = h >= '0' && h <= '9'   ? static_cast<unsigned>(h - '0')
                                     : h >= 'a' && h <= 'f' ? static_cast<unsigned>(h - 'a' + 10)
                                     : h >= 'A' && h <= 'F' ? static_cast<unsigned>(h - 'A' + 10)
                                                            : 16u;
                        if (d == 16) return fail("bad \\u escape");
                        // The digits shift in from the left: 0041 goes 0, 0, 4, 4 * 16 + 1 = 65,
                        // the letter A.
                        c16 = c16 * 16 + d;
                    }
                    put_utf8(out, c16);
                    break;
                }
                default: return fail("bad escape");
            }
        }
        if (at >= t.size()) return fail("unterminated string");
        ++at;
        return true;
    }
    bool number(Json* out) {
        std::size_t begin = at;
        bool negative = at < t.size() && t[at] == '-';
        if (negative) ++at;
        long long v = 0;
        std::size_t digits = 0;
        while (at < t.size() && t[at] >= '0' && t[at] <= '9') {
            // Fifteen digits keep v below 10^15, so neither the sum nor the later negation can
            // overflow a long long.
            if (++digits > 15) return fail("number too long");
            v = v * 10 + (t[at++] - '0');
        }
        if (digits == 0) {
            // Moves back over a lone minus sign so that the reported column is where the value
            // begins.
            at = begin;
            return fail("bad value");
        }
        // The digits of 1.5 have been read as 1 here; the test refuses the number instead of
        // leaving ".5" as stray text.
        if (at < t.size() && (t[at] == '.' || t[at] == 'e' || t[at] == 'E'))
            return fail("not an integer");
        out->kind = Json::Int;
        out->i = negative ? -v : v;
        return true;
    }
    bool value(Json* out) {
        blanks();
        if (at >= t.size()) return fail("value missing");
        // Bounds the recursion: a value inside sixteen others fails. The early failure returns
        // leave depth raised, which is harmless because a failure ends the whole parse.
        if (++depth > 16) return fail("nested too deep");
        bool ok = true;
        char c = t[at];
        if (c == '{') {
            out->kind = Json::Object;
            ++at;
            blanks();
            // The empty object is taken before the loop because the loop demands a key after each
            // comma, and so refuses {"a":1,}.
            if (at < t.size() && t[at] == '}') {
                ++at;
            } else {
                for (;;) {
                    blanks();
                    if (at >= t.size() || t[at] != '"') {
                        ok = fail("key expected");
                        break;
                    }
                    std::string k;
                    Json v;
                    if (!string(&k)) return false;
                    blanks();
                    if (at >= t.size() || t[at] != ':') return fail("':' expected");
                    ++at;
                    if (!value(&v)) return false;
                    // Repeated keys are all kept; find then returns the earliest.
                    out->keys.emplace_back(std::move(k), std::move(v));
                    blanks();
                    if (at < t.size() && t[at] == ',') {
                        ++at;
                        continue;
                    }
                    if (at < t.size() && t[at] == '}') {
                        ++at;
                        break;
                    }
                    return fail("',' or '}' expected");
                }
            }
        } else if (c == '[') {
            out->kind = Json::Array;
            ++at;
            blanks();
            if (at < t.size() && t[at] == ']') {
                ++at;
            } else {
                for (;;) {
                    Json v;
                    // A bracket right after a comma, as in [1,], reaches number through value and
                    // fails there as a bad value.
                    if (!value(&v)) return false;
                    out->items.push_back(std::move(v));
                    blanks();
                    if (at < t.size() && t[at] == ',') {
                        ++at;
                        continue;
                    }
                    if (at < t.size() && t[at] == ']') {
                        ++at;
                        break;
                    }
                    return fail("',' or ']' expected");
                }
            }
        } else if (c == '"') {
            out->kind = Json::String;
            ok = string(&out->s);
        } else if (c == 't') {
            out->kind = Json::Bool;
            out->b = true;
            ok = word("true");
        } else if (c == 'f') {
            out->kind = Json::Bool;
            ok = word("false");
        } else if (c == 'n') {
            // The kind needs no setting, since out arrives freshly built and Null is its default.
            ok = word("null");
        } else {
            ok = number(out);
        }
        --depth;
        return ok;
    }
};

}  // namespace

// Resets out before reading, but a failed parse may leave part of a tree in it. The error string
// is written only on failure.
bool parse_json(std::string_view text, Json* out, std::string* error) {
    Reader r;
    r.t = text;
    *out = Json{};
    if (!r.value(out)) {
        *error = r.error;
        return false;
    }
    r.blanks();
    // For "truex" the value ends at offset 4, so the text is refused at column 5.
    if (r.at != text.size()) {
        *error = "text after the value at column " + std::to_string(r.at + 1);
        return false;
    }
    return true;
}

}  // namespace tracecheck
