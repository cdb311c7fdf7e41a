// The window's name: the game, and the player signed in as his name reads.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/cp866.h"

namespace {

struct TitledVideo : plat::Video {
    std::string last = "(none)";
    void open() override {}
    void close() override {}
    void present(const plat::Surface&, const plat::Rect&) override {}
    void title(const std::string& utf8) override { last = utf8; }
};

TEST(WindowTitle, NamesTheGameAndThePlayerSignedIn) {
    const plat::Backend before = plat::backend();
    TitledVideo video;
    plat::Backend b = before;
    b.video = &video;
    plat::install(b);
    // Names as the records keep them: code page 866, padded with spaces.
    constexpr auto ANNA = cp866::text("Анна                ");
    constexpr auto TWO_WORDS = cp866::text("Пётр Ив ");
    struct Case {
        const char* name;
        const char* want;
    };
    const Case cases[] = {
        {nullptr, "Qor"},
        {"", "Qor"},
        {"                    ", "Qor"},
        {ANNA.c_str(), "Qor \u2014 Анна"},
        {TWO_WORDS.c_str(), "Qor \u2014 Пётр Ив"},
        {"Ivan", "Qor \u2014 Ivan"},
    };
    for (const Case& c : cases) {
        plat::title_for_player(c.name);
        EXPECT_EQ(video.last, c.want) << (c.name ? c.name : "(nobody)");
    }
    plat::install(before);
}

}  // namespace
