// The language of a run changes what it says, never how it plays: whole
// self-play matches in English keep every rule, and their trace is the
// Russian run's byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

TEST(Language, ABotMatchInEnglishKeepsTheRulesAndPlaysAsInRussian) {
    std::string traces[2];
    const char* const langs[] = {"ru", "en"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(langs[i]);
        fs::path dir = game_dir(std::string("_") + langs[i]);
        Result r = qor(dir, {"--lang", langs[i], "--bot", "3", "--seed", "17", "--bot-seed", "29", "--trace",
                             "t.jsonl"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(events(lines(dir / "t.jsonl"), "match_end").size(), 3u);
        // The checker knows the rules alone: it reads the trace, not the program.
        Result check = run({QOR_TRACECHECK, (dir / "t.jsonl").string()}, dir);
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        traces[i] = read(dir / "t.jsonl");
    }
    ASSERT_FALSE(traces[0].empty());
    // The trace holds no text of either language: the same bytes.
    EXPECT_EQ(traces[0], traces[1]);
}

// A damaged settings file is told of in the language it keeps, since the
// language is known before the first message.
TEST(Language, TheSettingsWarningSpeaksTheLanguageTheFileKeeps) {
    fs::path dir = game_dir();
    script(dir, "leave.txt", "key Esc\nkey y\n");
    script(dir, "settings", "lang = en\ncolour = green\n");
    Result r = qor(dir, {"--script", "leave.txt", "--settings", "settings"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.ends_with("/settings: line 2: unknown key; passed over\n")) << r.err;
    // (The run has written the file anew, without the line it passed over.)
    script(dir, "settings", "lang = en\ncolour = green\n");
    r = qor(dir, {"--script", "leave.txt", "--settings", "settings", "--lang", "ru"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.ends_with("/settings: строка 2: неизвестный ключ; пропущено\n")) << r.err;
    EXPECT_EQ(r.err.rfind("qor: настройки ", 0), 0u) << r.err;
}

}  // namespace
