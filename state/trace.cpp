// The play trace: one JSON object per line, written and flushed as each event
// happens, so a trace of a run that crashed is complete up to the crash.
#include "state/trace.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "platform/language.h"
#include "platform/output_file.h"

namespace {

// Turns the events of a game into JSON lines and sends them to one output file, `out`, shared by
// the whole trace. A trace_ function collects its values from its arguments and the globals, has
// the line built by Line or by a builder in trace_line, and puts it to `out`. The event functions
// do nothing while `out` is not open, so the game may call them unconditionally. The builders in
// trace_line use only their arguments and return the line without writing it, so they work with no
// trace open.
plat::OutputFile out;

// Builds one object; keys come out in the order they are added.
class Line {
public:
    // The object stays open until done() adds the brace. As "ev" is always in it first, each later
    // key can begin with a comma: Line("exit").done() gives {"ev":"exit"} and a newline. `ev` goes
    // in unescaped, so it must need no escaping.
    explicit Line(const char* ev) {
        s_ = "{\"ev\":\"";
        s_ += ev;
        s_ += '"';
    }
    Line& num(const char* key, long v) {
        this->key(key);
        s_ += std::to_string(v);
        return *this;
    }
    Line& flag(const char* key, bool v) {
        this->key(key);
        s_ += v ? "true" : "false";
        return *this;
    }
    Line& null(const char* key) {
        this->key(key);
        s_ += "null";
        return *this;
    }
    // Expects UTF-8, since bytes from 0x80 up pass through quote unchanged; text in code page 866
    // has to be converted first, as name_utf8 does.
    Line& str(const char* key, std::string_view utf8) {
        this->key(key);
        quote(s_, utf8);
        return *this;
    }
    Line& side(const char* key, int side) { return str(key, side == 0 ? "human" : "computer"); }
    // Cells in cell order up to the first empty one.
    Line& cards(const char* key, const CardCell* cells, int n) {
        this->key(key);
        s_ += '[';
        // The bound is tested before the rank, so cells[n] is never read. Ranks 5, 2, -1, 7 with n
        // = 4 give two pairs: the cell after the gap is left out.
        for (int i = 0; i < n && cells[i].rank >= 0; ++i) {
            if (i > 0) s_ += ',';
            s_ += '[' + std::to_string(cells[i].rank) + ',' + std::to_string(cells[i].suit) + ']';
        }
        s_ += ']';
        return *this;
    }
    // Inserts `json` as it stands, so it must already be one complete JSON value.
    Line& raw(const char* key, const std::string& json) {
        this->key(key);
        s_ += json;
        return *this;
    }
    std::string done() { return s_ + "}\n"; }
    // Does not look whether the trace is open; the callers test that first.
    void write() { out.put(done()); }

    static void quote(std::string& s, std::string_view utf8) {
        s += '"';
        for (char c : utf8) {
            // Where plain char is signed, a UTF-8 byte such as 0xD0 is negative and would pass the
            // test for control characters below.
            auto b = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                s += '\\';
                s += c;
            } else if (b < 0x20) {
                // Room enough: a backslash, the u, four hex digits and the terminating zero take 7
                // bytes.
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", b);
                s += esc;
            } else {
                s += c;
            }
        }
        s += '"';
    }

private:
    void key(const char* k) {
        s_ += ",\"";
        s_ += k;
        s_ += "\":";
    }
    std::string s_;
};

// A stored name (code page 866, up to 20 characters) as UTF-8, trailing spaces kept.
std::string name_utf8(const char* name) {
    // strnlen stops at 20, so a name that fills all its characters needs no terminating zero
    // within them.
    return cp866::to_utf8(std::string_view(name, strnlen(name, 20)));
}

// Built by hand because a Line would begin with "ev"; the name still goes through quote, as it may
// hold characters JSON must escape.
std::string record_json(const PlayerRecord& r) {
    std::string s = "{\"name\":";
    Line::quote(s, name_utf8(r.name));
    s += ",\"rating\":" + std::to_string(r.rating);
    s += ",\"games\":" + std::to_string(r.games);
    s += ",\"wins\":" + std::to_string(r.wins) + '}';
    return s;
}

}  // namespace

bool trace_open(const char* path) {
    // Ends a trace still open before a new one begins; a failure of that close is not reported
    // here.
    trace_close();
    return out.open(path, in_lang<const char*>("ход игры", "trace"));
}

bool trace_close(std::string* failure) {
    // With nothing opened, or after an earlier close has reset `out`, there is nothing to fail, so
    // calling twice does no harm. A path without an open file still goes on to close().
    if (!out.is_open() && out.path.empty()) return true;
    bool ok = out.close();
    // The reason must be fetched before `out` is replaced below, which discards it.
    if (!ok && failure) *failure = out.failure();
    out = plat::OutputFile{};
    return ok;
}

bool trace_on() { return out.is_open(); }

namespace trace_line {

std::string start(unsigned seed) { return Line("start").num("seed", static_cast<long>(seed)).done(); }

std::string shuffle(const PackNode* pack0) {
    std::string pack = "[";
    for (const PackNode* p = pack0; p != nullptr; p = p->next) {
        // A size of 1 is the opening bracket alone, so the first card gets no comma; an empty pack
        // gives [].
        if (pack.size() > 1) pack += ',';
        pack += '[' + std::to_string(p->rank) + ',' + std::to_string(p->suit) + ']';
    }
    pack += ']';
    return Line("shuffle").raw("pack", pack).done();
}

std::string deal_start(int trump, int lead) {
    return Line("deal_start").num("trump", trump).side("lead", lead).done();
}

std::string give(const CardCell* your, const CardCell* my, int kolvo, int kmax, int redeals) {
    // Up to four cells of each hand are read, so each array must hold four or have an empty cell
    // earlier.
    return Line("give")
        .cards("your", your, 4)
        .cards("my", my, 4)
        .num("kolvo", kolvo)
        .num("kmax", kmax)
        .num("redeals", redeals)
        .done();
}

std::string lead(int side, const CardCell* cells, int n, int qorv) {
    return Line("lead").side("side", side).cards("cards", cells, n).num("qorv", qorv).done();
}

std::string answer(int side, const CardCell* cells, int n, int taker) {
    return Line("answer").side("side", side).cards("cards", cells, n).side("taker", taker).done();
}

std::string trick(int taker, int points, int yourscore, int myscore) {
    return Line("trick")
        .side("taker", taker)
        .num("points", points)
        .num("yourscore", yourscore)
        .num("myscore", myscore)
        .done();
}

std::string deal_end(int yourscore, int myscore, int rating, int koef, int mn, int yn) {
    return Line("deal_end")
        .num("yourscore", yourscore)
        .num("myscore", myscore)
        .num("rating", rating)
        .num("koef", koef)
        .num("mn", mn)
        .num("yn", yn)
        .done();
}

std::string match_end(int winner, int mbs, int ybs, int rating, int games, int wins) {
    return Line("match_end")
        .side("winner", winner)
        .num("mbs", mbs)
        .num("ybs", ybs)
        .num("rating", rating)
        .num("games", games)
        .num("wins", wins)
        .done();
}

std::string arena(const char* player, const char* opponent) {
    return Line("arena").str("player", player).str("opponent", opponent).done();
}

std::string match_start(long match) { return Line("match_start").num("match", match).done(); }

}  // namespace trace_line

void trace_start(unsigned seed, const char* computer) {
    if (!out.is_open()) return;
    if (computer == nullptr) out.put(trace_line::start(seed));
    else Line("start").num("seed", static_cast<long>(seed)).str("computer", computer).write();
}

void trace_computer(const char* computer) {
    if (out.is_open()) Line("computer").str("computer", computer).write();
}

void trace_shuffle() {
    if (out.is_open()) out.put(trace_line::shuffle(PACK0));
}

void trace_signin(bool is_new, int place) {
    if (!out.is_open()) return;
    Line l("signin");
    l.str("name", name_utf8(PLAYER.name)).flag("new", is_new);
    // Place 0 is a real place and is written as a number; only negative values become null.
    if (place < 0) l.null("place");
    else l.num("place", place);
    l.num("rating", RATING).num("games", PLAYER.games).num("wins", PLAYER.wins).write();
}

void trace_table(const char* computer, int place) {
    if (!out.is_open()) return;
    Line l("table");
    l.str("computer", computer);
    if (place < 0) l.null("place");
    else l.num("place", place);
    l.num("rating", RATING).num("games", PLAYER.games).num("wins", PLAYER.wins).write();
}

void trace_deal_start() {
    if (out.is_open()) out.put(trace_line::deal_start(TRUMP, MOVE));
}

void trace_give(int redeals) {
    if (out.is_open()) out.put(trace_line::give(YOURCARDS, MYCARDS, KOLVO, KMAX, redeals));
}

void trace_lead(int side, const CardCell* cells, int n, int qorv) {
    if (out.is_open()) out.put(trace_line::lead(side, cells, n, qorv));
}

void trace_refused(const char* role, const CardCell* cells, int n) {
    if (!out.is_open()) return;
    // The side is fixed at 0: a refusal is always recorded as the human's.
    Line("refused").side("side", 0).str("role", role).cards("cards", cells, n).write();
}

void trace_answer(int side, const CardCell* cells, int n, int taker) {
    if (out.is_open()) out.put(trace_line::answer(side, cells, n, taker));
}

void trace_trick(int taker, int points) {
    if (out.is_open()) out.put(trace_line::trick(taker, points, YOURSCORE, MYSCORE));
}

void trace_deal_end() {
    if (out.is_open()) out.put(trace_line::deal_end(YOURSCORE, MYSCORE, RATING, KOEF, MN, YN));
}

void trace_match_end(int winner) {
    // The globals are read at the moment of the call, so the rating and counts must be brought up
    // to date before it if the line is to show the new ones.
    if (out.is_open())
        out.put(trace_line::match_end(winner, MBS, YBS, RATING, PLAYER.games, PLAYER.wins));
}

void trace_records(bool saved) {
    if (!out.is_open()) return;
    std::string rec = "[";
    // Writes all ten entries in their order, with no test for unused ones.
    for (int i = 0; i < 10; ++i) {
        if (i > 0) rec += ',';
        rec += record_json(REC[i]);
    }
    rec += ']';
    Line("records").num("number", NUMBER).raw("rec", rec).flag("saved", saved).write();
}

void trace_continue(bool play) {
    if (!out.is_open()) return;
    Line("continue").flag("play", play).write();
}

void trace_player_change(bool saved) {
    if (!out.is_open()) return;
    Line("player_change").flag("saved", saved).write();
}

void trace_exit() {
    if (!out.is_open()) return;
    // Leaves the file open; trace_close is still needed to learn whether the writes succeeded.
    Line("exit").write();
}
