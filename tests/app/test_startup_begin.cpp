// The start-up sequence and the shutdown, run as the program runs them: in a
// game directory of their own, through dos::run_main, with the text screen
// (standard output) read back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "state/globals.h"
#include "state/run_options.h"
#include "app/startup.h"
#include "state/language.h"
#include "state/texts.h"
#include "state/trace.h"
#include "display/cards.h"
#include "rules/pack.h"
#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/core.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/surface.h"
#include "tests/app/test_startup_steps.h"
#include "tests/support/game_fixture.h"
#include "tests/support/trace_lines.h"

namespace {

namespace fs = std::filesystem;
using namespace startup_test;

std::string closing_line() {
    char line[sizeof CLOSING];
    std::memcpy(line, CLOSING, sizeof line);
    Code(line);
    return cp866::to_utf8(line);
}

// Counts the openings of the screen, over the headless backend's other parts.
struct WatchedVideo : plat::Video {
    int opened = 0;
    void open() override { ++opened; }
    void close() override {}
    void present(const plat::Surface&, const plat::Rect&) override {}
};

// What Begin has left, looked at before the shutdown runs.
struct AfterBegin {
    bool ran = false;
    int begin = 0, show = 0, palette8 = -1, palette9 = -1, palette7 = -1;
    std::vector<std::string> labels, labels_en;
    std::set<int> cards;
    int pack_nodes = 0;
    Image rcard;
    bool xcard_empty = false, bar_made = false, bar1_made = false, graphics = false;
};
AfterBegin after;

void begin_and_look() {
    Begin();
    after.ran = true;
    after.begin = BEGIN;
    after.show = SHOW;
    after.palette8 = getpalette(8);
    after.palette9 = getpalette(9);
    after.palette7 = getpalette(7);
    for (const char* t : {T4, T5, T6, T7, T8, T9, T10}) after.labels.push_back(t);
    for (const char* t : stored_labels(Lang::En)) after.labels_en.push_back(t);
    for (PackNode* p = PACK0; p; p = p->next) {
        after.cards.insert(p->rank * 4 + p->suit);
        ++after.pack_nodes;
    }
    after.rcard = RCARD;
    after.xcard_empty = XCARD.empty();
    after.bar_made = !BAR.empty();
    after.bar1_made = !BAR1.empty();
    after.graphics = plat::screen().graphics;
}

// The labels Begin makes readable in place, so that each test can start
// with them stored as the program does.
// The Russian ones first, then the English ones.
char* const LABELS[] = {T4,    T5,    T6,    T7,    T8,    T9,    T10,
                        T4_EN, T5_EN, T6_EN, T7_EN, T8_EN, T9_EN, T10_EN};
const std::size_t LABEL_SIZES[] = {sizeof T4,    sizeof T5,    sizeof T6,    sizeof T7,
                                   sizeof T8,    sizeof T9,    sizeof T10,   sizeof T4_EN,
                                   sizeof T5_EN, sizeof T6_EN, sizeof T7_EN, sizeof T8_EN,
                                   sizeof T9_EN, sizeof T10_EN};
constexpr std::size_t LABEL_COUNT = std::size(LABELS);

// A copy of the game directory to start in, the headless backend with the
// steps as input; the stored labels and the run options put back afterwards.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        after = AfterBegin{};
        for (std::size_t i = 0; i < LABEL_COUNT; ++i) stored_.emplace_back(LABELS[i], LABEL_SIZES[i]);
        run_ = RUN;
        old_dir_ = fs::current_path();
        dir_ = fs::path(::testing::TempDir()) /
               ("startup_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const char* f : {"cards.pic", "qortext.hlp", "qor.sav", "qor.sum"})
            fs::copy_file(fs::path(QOR_DIST_DIR) / f, dir_ / f);
        fs::current_path(dir_);
        plat::set_mouse_absent(false);
        std::string error;
        ASSERT_TRUE(plat::headless::start_text("", "(none)", &error)) << error;
        plat::Backend b = plat::backend();
        b.video = &video_;
        plat::install(b);
        plat::reset_input_state();
        ASSERT_TRUE(trace_open("trace.jsonl"));
        RUN.seed_given = true;
        RUN.seed = 777;
    }
    void TearDown() override {
        trace_close();
        plat::set_feeder(nullptr);
        closegraph();
        plat::headless::stop();
        plat::reset_input_state();
        plat::set_mouse_absent(false);
        free_pack();
        for (std::size_t i = 0; i < LABEL_COUNT; ++i)
            std::memcpy(LABELS[i], stored_[i].data(), LABEL_SIZES[i]);
        LANG = Lang::Ru;
        RUN = run_;
        reset_state();
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
    }

    // Runs Begin as main does, then the shutdown if Begin registered it; the
    // exit status and what the text screen showed.
    int run(std::string* text) {
        ::testing::internal::CaptureStdout();
        int status = dos::run_main(begin_and_look);
        *text = ::testing::internal::GetCapturedStdout();
        return status;
    }

    std::vector<std::string> trace() const { return qor_test::lines_of((dir_ / "trace.jsonl").string()); }

    // Each label of a language as Code makes it readable from its stored
    // form, or as it is stored.
    std::vector<std::string> labels(Lang lang, bool readable = true) const {
        std::vector<std::string> v;
        for (std::size_t i = lang == Lang::Ru ? 0 : 7, n = i + 7; i < n; ++i) {
            std::string copy = stored_[i];
            if (readable) Code(copy.data());
            v.emplace_back(copy.c_str());
        }
        return v;
    }
    std::vector<std::string> readable_labels() const { return labels(Lang::Ru); }

    WatchedVideo video_;
    fs::path dir_, old_dir_;
    RunOptions run_;
    std::vector<std::string> stored_;
};

TEST_F(StartUp, PreparesTheGameOnceAndTheShutdownUndoesIt) {
    // The chosen-card overlay as cards.pic holds it.
    qor_test::load_cards();
    const Image overlay = RCARD;
    for (Image* img : {&CARD, &CARD1, &RCARD, &POINT, &SUIT[0], &SUIT[1], &SUIT[2], &SUIT[3]})
        img->clear();

    steps({key(ENTER)});
    std::string text;
    EXPECT_EQ(run(&text), 0);

    ASSERT_TRUE(after.ran);
    EXPECT_EQ(after.begin, 1);
    EXPECT_EQ(after.labels, readable_labels()) << "each label is made readable once";
    EXPECT_EQ(after.labels_en, labels(Lang::En, false)) << "the English labels stay as stored";
    EXPECT_EQ(after.pack_nodes, 36);
    EXPECT_EQ(after.cards.size(), 36u);
    EXPECT_EQ(after.rcard, overlay);
    EXPECT_TRUE(after.xcard_empty);
    EXPECT_TRUE(after.bar_made && after.bar1_made);
    EXPECT_TRUE(after.graphics);
    EXPECT_EQ(video_.opened, 1);
    EXPECT_EQ(after.palette8, 0);
    EXPECT_EQ(after.palette9, 16);
    EXPECT_EQ(after.palette7, 18);
    EXPECT_EQ(after.show, 0);

    // The mouse line went to the text screen before the graphics mode, the
    // closing line after it, below two empty lines.
    EXPECT_EQ(text, "\nMOUSE OK\n\n\n" + closing_line() + "\n");
    EXPECT_FALSE(plat::screen().graphics);
    EXPECT_EQ(PACK0, nullptr);
    for (Image* img : {&CARD, &CARD1, &RCARD, &POINT, &BAR, &BAR1, &SUIT[0], &SUIT[1], &SUIT[2],
                       &SUIT[3]})
        EXPECT_TRUE(img->empty());

    std::vector<std::string> events = trace();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], R"({"ev":"start","seed":777})");
    EXPECT_EQ(qor_test::member(events[1], "ev").s, "shuffle") << "the title screen's shuffle";
}

// In English the start-up makes the English labels readable instead, and
// the closing line is the English one.
TEST_F(StartUp, InEnglishReadsTheEnglishLabelsAndClosesInEnglish) {
    LANG = Lang::En;
    steps({key(ENTER)});
    std::string text;
    EXPECT_EQ(run(&text), 0);
    ASSERT_TRUE(after.ran);
    EXPECT_EQ(after.labels_en, labels(Lang::En)) << "each English label is made readable once";
    EXPECT_EQ(after.labels, labels(Lang::Ru, false)) << "the Russian labels stay as stored";
    EXPECT_EQ(after.labels_en[1], "Your turn");
    EXPECT_EQ(text, "\nMOUSE OK\n\n\nSee you at the table\n");
}

TEST_F(StartUp, WithoutAMouseDriverSaysNothingOfIt) {
    plat::set_mouse_absent(true);
    steps({key(ENTER)});
    std::string text;
    EXPECT_EQ(run(&text), 0);
    EXPECT_EQ(MOUSE, 0);
    EXPECT_EQ(text, "\n\n" + closing_line() + "\n");
}

TEST_F(StartUp, SeedsFromTheClockWhenNoSeedIsGiven) {
    RUN.seed_given = false;
    steps({key(ENTER)});
    std::string text;
    long before = dos::time();
    run(&text);
    long later = dos::time();
    std::vector<std::string> events = trace();
    ASSERT_FALSE(events.empty());
    std::set<std::string> possible;
    for (long t = before; t <= later; ++t)
        possible.insert(R"({"ev":"start","seed":)" + std::to_string(t & 0xFFFF) + "}");
    EXPECT_TRUE(possible.count(events[0])) << events[0];
}

TEST_F(StartUp, LeavingFromTheTitleScreenShutsDownAlike) {
    steps({key(ESC), key(keys::Y)});
    std::string text;
    EXPECT_EQ(run(&text), 0);
    EXPECT_FALSE(after.ran);
    EXPECT_EQ(text, "\nMOUSE OK\n\n\n" + closing_line() + "\n");
    EXPECT_FALSE(plat::screen().graphics);
    EXPECT_EQ(PACK0, nullptr);
    EXPECT_TRUE(BAR.empty());
    EXPECT_TRUE(BAR1.empty());
}

// A missing or damaged file ends the start-up before the screen opens and
// before the shutdown is registered: its message is the last word.
struct FileCase {
    const char* name;
    const char* file;
    bool remove;  // else damaged: one byte changed
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class StartUpFiles : public StartUp, public ::testing::WithParamInterface<FileCase> {};

TEST_P(StartUpFiles, AreRefusedBeforeTheScreenOpens) {
    const FileCase& c = GetParam();
    if (c.remove) {
        fs::remove(c.file);
    } else {
        std::fstream f(c.file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(0, std::ios::end);
        auto middle = static_cast<std::streamoff>(f.tellg()) / 2;
        f.seekg(middle);
        char b = 0;
        f.get(b);
        f.seekp(middle);
        f.put(static_cast<char>(b ^ 0x01));
    }
    std::string text;
    EXPECT_NE(run(&text), 0);
    EXPECT_FALSE(after.ran);
    EXPECT_EQ(video_.opened, 0);
    EXPECT_EQ(ERROR, 1);
    const std::string message = "\nОшибка в структуре файла '" + std::string(c.file) + "' !\n\a";
    ASSERT_GE(text.size(), message.size());
    EXPECT_EQ(text.substr(text.size() - message.size()), message);
    EXPECT_EQ(text.find(closing_line()), std::string::npos);
    EXPECT_TRUE(trace().empty()) << "the generator is not seeded";
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartUpFiles,
    ::testing::Values(FileCase{"MissingSums", "qor.sum", true},
                      FileCase{"MissingCards", "cards.pic", true},
                      FileCase{"MissingHelp", "qortext.hlp", true},
                      FileCase{"MissingRecords", "qor.sav", true},
                      FileCase{"DamagedCards", "cards.pic", false},
                      FileCase{"DamagedHelp", "qortext.hlp", false},
                      FileCase{"DamagedRecords", "qor.sav", false}),
    [](const auto& p) { return std::string(p.param.name); });

// The shutdown alone, over a table in play.
struct EndCase {
    const char* name;
    int error;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class Shutdown : public ::testing::TestWithParam<EndCase> {
protected:
    void SetUp() override {
        reset_state();
        qor_test::start_table();
        make_pack();
        BAR.assign(imagesize(0, 0, 419, 13), 0);
        getimage(0, 0, 419, 13, BAR);
    }
    void TearDown() override {
        free_pack();
        qor_test::stop();
        reset_state();
    }
};

TEST_P(Shutdown, ReleasesEverythingAndSaysGoodbyeUnlessAFileFailed) {
    ERROR = static_cast<i16>(GetParam().error);
    // Keys typed as the program ends must not reach the command line.
    plat::key_arrived(ENTER);
    plat::key_arrived(keys::Q);
    ::testing::internal::CaptureStdout();
    End();
    std::string text = ::testing::internal::GetCapturedStdout();

    for (Image* img : {&CARD, &CARD1, &RCARD, &POINT, &BAR, &BAR1, &SUIT[0], &SUIT[1], &SUIT[2],
                       &SUIT[3]})
        EXPECT_TRUE(img->empty() && img->capacity() == 0);
    EXPECT_EQ(PACK0, nullptr);
    EXPECT_EQ(bioskey(1), 0);
    if (GetParam().error == 0) {
        EXPECT_FALSE(plat::screen().graphics);
        EXPECT_EQ(text, "\n\n" + closing_line() + "\n");
    } else {
        EXPECT_TRUE(plat::screen().graphics) << "the screen is left as the message left it";
        EXPECT_EQ(text, "");
    }
}

INSTANTIATE_TEST_SUITE_P(End, Shutdown,
                         ::testing::Values(EndCase{"AfterTheExitQuery", 0},
                                           EndCase{"AfterAFileError", 1}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
