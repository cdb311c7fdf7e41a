// Recording a run and playing the recording: the same game, event by event.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/textfile.h"
#include "recfiles/sav_format.h"

#include "tests/e2e/e2e_support.h"

namespace {

using namespace e2e;

// The names and numbers of the records file in dir, one line each.
std::string records_without_passwords(const fs::path& dir) {
    const std::string bytes = read(dir / "qor.sav");
    dos::TextFile* f =
        dos::fopen_memory({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    PlayerRecord table[10];
    const bool ok = read_sav(f, table);
    dos::fclose(f);
    if (!ok) return "unreadable";
    std::string s;
    for (const PlayerRecord& r : table)
        s += std::string(r.name, 20) + " " + std::to_string(r.rating) + " " + std::to_string(r.games) +
             " " + std::to_string(r.wins) + "\n";
    return s;
}

TEST(Recording, OfSelfPlayReplaysToTheSameTrace) {
    fs::path played = game_dir("_played"), replayed = game_dir("_replayed");
    Result a = qor(played, {"--bot", "2", "--bot-seed", "9", "--record", "r.txt", "--trace",
                            "a.jsonl"});
    ASSERT_EQ(a.status, 0) << a.err;
    const std::string recording = read(played / "r.txt");
    ASSERT_EQ(recording.rfind("seed ", 0), 0u) << "the seed heads the recording";
    fs::copy_file(played / "r.txt", replayed / "r.txt");

    // No --seed and no --bot: the recording alone plays the game. It ends
    // as the driver left, through the exit query (F10, Y).
    Result b = qor(replayed, {"--script", "r.txt", "--trace", "b.jsonl", "--record", "again.txt"});
    EXPECT_EQ(b.status, 0) << b.err;
    const std::string trace = read(played / "a.jsonl");
    ASSERT_EQ(events(lines(played / "a.jsonl"), "match_end").size(), 2u);
    EXPECT_EQ(read(replayed / "b.jsonl"), trace);
    // The records written as the matches ended are the same too, but for the
    // stored passwords: the recording keeps none, and the replay signs in
    // with placeholders.
    EXPECT_EQ(records_without_passwords(replayed), records_without_passwords(played));
    // Recording the replay writes the recording again.
    EXPECT_EQ(read(replayed / "again.txt"), recording);
}

// A person's session, with the time he took: the blinking prompt of the
// sign-in screen, typing, a click, a window opened and closed, and leaving
// through the exit query.
TEST(Recording, OfAPersonsSessionKeepsItsTimeAndReplaysToTheSameTrace) {
    fs::path played = game_dir("_played"), replayed = game_dir("_replayed");
    script(played, "person.txt",
           "seed 77\n"
           "wait 1200\n"
           "click 320 200\n"  // the title screen
           "wait 730\n"
           "key Down\n"
           "key Up\n"
           "key Enter\n"
           "text Пётр I\n"
           "key Enter\n"
           "text pw\n"
           "key Enter\n"
           "key Enter\n"
           "key F3\n"  // the sound switch over the first pause
           "wait 300\n"
           "key x\n"
           "key Enter\n"
           "key Space\n"
           "key Enter\n"
           "wait 50\n"
           "key F10\n"
           "key n\n"
           "key F10\n"
           "key y\n");
    Result a = qor(played, {"--script", "person.txt", "--record", "r.txt", "--trace", "a.jsonl",
                            "--tones", "a.tones"});
    ASSERT_EQ(a.status, 0) << a.err;
    const std::string recording = read(played / "r.txt");
    // The waits of the person are written where they were.
    EXPECT_NE(recording.find("seed 77\nwait 1200\nclick 320 200\nwait 730\nkey Down\n"),
              std::string::npos)
        << recording;

    fs::copy_file(played / "r.txt", replayed / "r.txt");
    Result b = qor(replayed, {"--script", "r.txt", "--trace", "b.jsonl", "--tones", "b.tones"});
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.out, a.out);
    EXPECT_EQ(read(replayed / "b.jsonl"), read(played / "a.jsonl"));
    // The virtual clock ran alike: every tone at the same moment.
    EXPECT_EQ(read(replayed / "b.tones"), read(played / "a.tones"));
}

}  // namespace
