// The speaker's sound as numbers: tone lengths to the sample, level, no DC,
// no clicks, and the placing of game-clock switchings on the sample clock.
#include "platform/sdl/speaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using plat::sdl::AUDIO_RATE;
using plat::sdl::RAMP_SAMPLES;
using plat::sdl::SquareSynth;
using plat::sdl::TONE_LEVEL;
using plat::sdl::ToneAt;
using plat::sdl::ToneQueue;
using plat::sdl::ToneStream;
using plat::sdl::ToneTimeline;
using plat::sdl::volume_level;

constexpr int PER_MS = AUDIO_RATE / 1000;

// Renders the switchings as the device would: in 512-sample buffers.
std::vector<float> render(const std::vector<ToneAt>& events, std::size_t samples, std::int64_t start = 0) {
    SquareSynth synth;
    ToneQueue queue;
    for (const ToneAt& e : events) EXPECT_TRUE(queue.push(e));
    std::vector<float> out(samples);
    for (std::size_t at = 0; at < samples; at += 512) {
        std::size_t n = std::min<std::size_t>(512, samples - at);
        queue.render(synth, start + static_cast<std::int64_t>(at), out.data() + at, n);
    }
    return out;
}

// A tone switched on at sample `on` (after a silence) sounds from the sample
// after it (the first sits on its rising edge).
void expect_start(const std::vector<float>& out, std::int64_t on) {
    EXPECT_EQ(out[static_cast<std::size_t>(on - 1)], 0.0f) << "before the tone at " << on;
    EXPECT_NE(out[static_cast<std::size_t>(on + 1)], 0.0f) << "start of the tone at " << on;
}

// A tone switched off at sample `off` sounds up to it and fades out in the
// ramp after it, and not a sample beyond.
void expect_end(const std::vector<float>& out, std::int64_t off, int quiet = 100) {
    int heard_late = 0;
    for (std::int64_t i = off - 8; i < off; ++i) heard_late += out[static_cast<std::size_t>(i)] != 0.0f;
    EXPECT_GE(heard_late, 6) << "the tone still sounds just before " << off;
    for (std::int64_t i = off + RAMP_SAMPLES; i < off + RAMP_SAMPLES + quiet; ++i)
        ASSERT_EQ(out[static_cast<std::size_t>(i)], 0.0f) << "silent after " << off << " at " << i;
}

void expect_tone(const std::vector<float>& out, std::int64_t on, std::int64_t off, int quiet = 100) {
    expect_start(out, on);
    expect_end(out, off, quiet);
}

TEST(Synth, SevenMillisecondBeepIsSevenMilliseconds) {
    std::vector<float> out = render({{100, 700}, {100 + 7 * PER_MS, 0}}, AUDIO_RATE / 10);
    int heard = 0;
    for (float v : out) heard += v != 0.0f;
    EXPECT_GE(heard, 336 - 2);
    EXPECT_LE(heard, 336 + RAMP_SAMPLES);
    expect_tone(out, 100, 100 + 336);
}

TEST(Synth, LevelWithinBoundsAtEveryPitch) {
    for (unsigned hz : {100u, 300u, 700u, 3000u, 10000u}) {
        SCOPED_TRACE(hz);
        std::vector<float> out = render({{0, hz}}, AUDIO_RATE);
        double peak = 0, sum_sq = 0;
        for (std::size_t i = RAMP_SAMPLES; i < out.size(); ++i) {
            peak = std::max(peak, static_cast<double>(std::fabs(out[i])));
            sum_sq += static_cast<double>(out[i]) * out[i];
        }
        double rms = std::sqrt(sum_sq / static_cast<double>(out.size() - RAMP_SAMPLES));
        EXPECT_LE(peak, TONE_LEVEL * 1.0001);
        EXPECT_GE(peak, TONE_LEVEL * 0.95);
        // A square wave's RMS is its peak; the smoothed edges take a little off high tones.
        EXPECT_GT(rms, TONE_LEVEL * (hz >= 3000 ? 0.75 : 0.95));
    }
}

TEST(Synth, ExactSilenceAtRestAndNoDcOverALongTone) {
    std::vector<ToneAt> events;
    // Ten seconds of tones of every length the game uses, with silences between.
    std::int64_t t = 100;
    for (int i = 0; i < 60; ++i) {
        unsigned hz = 100u + static_cast<unsigned>(i % 7) * 150u;
        events.push_back({t * PER_MS, hz});
        t += (i % 3 == 0) ? 7 : 100;
        events.push_back({t * PER_MS, 0});
        t += 50;
    }
    std::vector<float> out = render(events, static_cast<std::size_t>((t + 100) * PER_MS));
    // Between the tones and after the last fade, nothing but zeros.
    for (std::size_t i = 100 * PER_MS + 7 * PER_MS + RAMP_SAMPLES; i < 100 * PER_MS + 57 * PER_MS; ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    for (std::size_t i = static_cast<std::size_t>((t - 50) * PER_MS + RAMP_SAMPLES); i < out.size(); ++i)
        ASSERT_EQ(out[i], 0.0f) << i;

    std::vector<float> steady = render({{0, 700}}, static_cast<std::size_t>(10 * AUDIO_RATE));
    double mean = 0;
    for (float v : steady) mean += v;
    EXPECT_LT(std::fabs(mean / static_cast<double>(steady.size())), TONE_LEVEL * 1e-3);
}

TEST(Synth, SwitchingFadesInsteadOfClicking) {
    std::vector<float> out = render({{1000, 300}, {1000 + 100 * PER_MS, 0}}, AUDIO_RATE / 2);
    // The first and last sounding samples are at the bottom of the fade.
    EXPECT_LE(std::fabs(out[1001]), TONE_LEVEL * 2.5f / RAMP_SAMPLES);
    std::size_t last = out.size() - 1;
    while (out[last] == 0.0f) --last;
    EXPECT_LE(std::fabs(out[last]), TONE_LEVEL * 2.5f / RAMP_SAMPLES);
}

TEST(Synth, ChangingPitchWhileSoundingKeepsSounding) {
    // One tone straight into another (the speaker reprogrammed without a pause).
    std::vector<float> out = render({{0, 700}, {4800, 0}, {4800, 600}, {9600, 0}}, AUDIO_RATE / 2);
    for (std::size_t i = 4700; i < 4900; ++i) ASSERT_NE(out[i], 0.0f) << i;
    expect_end(out, 9600);
}

TEST(Synth, InaudiblyHighIsSilence) {
    std::vector<float> out = render({{0, 20000}}, 2048);
    for (float v : out) ASSERT_EQ(v, 0.0f);
}

// Game-clock tones placed on the sample clock while the device plays on,
// with the device's position read a little unevenly as it really is.
TEST(Timeline, KeepsTheDistancesOfTheGameClock) {
    struct Switch {
        std::int64_t at_ms;
        unsigned hz;
        std::int64_t jitter;  // how far the device's position is off the game clock
    } seq[] = {
        {5000, 700, 0},   {5007, 0, 200},   {5010, 700, -150}, {5017, 0, 300},
        {5100, 300, 40},  {5200, 0, -300},  {5230, 600, 100},  {5330, 0, 0},
    };
    ToneTimeline tl;
    std::vector<ToneAt> placed;
    const std::int64_t base = 123456;  // the device's position when the game clock read 5000
    for (const Switch& s : seq) {
        std::int64_t played = base + (s.at_ms - 5000) * PER_MS + s.jitter;
        placed.push_back({tl.place(s.at_ms, s.hz, played), s.hz});
    }
    EXPECT_EQ(placed[0].sample, base + ToneTimeline::LATENCY);
    for (std::size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(placed[i].sample - placed[0].sample, (seq[i].at_ms - 5000) * PER_MS) << i;

    // Rendered, each tone is as long as the game held it.
    std::vector<float> out = render(placed, static_cast<std::size_t>(500 * PER_MS + ToneTimeline::LATENCY), base);
    auto rel = [&](std::size_t i) { return placed[i].sample - base; };
    expect_tone(out, rel(0), rel(1), 90);  // the next tone follows 3 ms after
    expect_tone(out, rel(2), rel(3));
    expect_tone(out, rel(4), rel(5));
    expect_tone(out, rel(6), rel(7));
}

TEST(Timeline, StartsAfreshAfterALongSilence) {
    ToneTimeline tl;
    std::int64_t first = tl.place(1000, 700, 0);
    tl.place(1007, 0, 336);
    // Two seconds later the device has run on by its own clock, not quite the game's.
    // Its lead (1500 samples) is still a good one; the pause alone renews it.
    std::int64_t played = ToneTimeline::LATENCY + 2007 * PER_MS - 1500;
    EXPECT_EQ(tl.place(3007, 700, played), played + ToneTimeline::LATENCY);
    EXPECT_EQ(first, ToneTimeline::LATENCY);
}

TEST(Timeline, LateSwitchComesAtTheEarliestSafeSample) {
    ToneTimeline tl;
    tl.place(0, 700, 0);
    // The device is already past where the change of pitch belongs: it comes
    // as soon as it safely can, and the switch off keeps its distance to it.
    std::int64_t played = 40 * PER_MS;
    std::int64_t change = tl.place(7, 600, played);
    EXPECT_EQ(change, played + ToneTimeline::MIN_LEAD);
    EXPECT_EQ(tl.place(14, 0, played + 6 * PER_MS), change + 7 * PER_MS);
    // The next tone takes up the full distance again, and keeps its length.
    std::int64_t later = played + 8 * PER_MS;
    std::int64_t on = tl.place(15, 700, later);
    EXPECT_EQ(on, later + ToneTimeline::LATENCY);
    EXPECT_EQ(tl.place(22, 0, later + 7 * PER_MS), on + 7 * PER_MS);
}

TEST(Timeline, MidToneDriftDoesNotChangeTheLength) {
    ToneTimeline tl;
    std::int64_t on = tl.place(0, 300, 0);
    // The device runs a little ahead of the game clock, but not so far that
    // the switch off would come too late: the tone keeps its length.
    std::int64_t off = tl.place(100, 0, 100 * PER_MS + ToneTimeline::LATENCY - ToneTimeline::MIN_LEAD - 1);
    EXPECT_EQ(off - on, 100 * PER_MS);
}

TEST(Timeline, SwitchingsKeepTheirOrderWhileTheDeviceStalls) {
    // A device that has taken its first buffer and then waits for the sound
    // server: the pack's 36 clicks (10 ms on, 2 ms off) pile up ahead of it.
    ToneTimeline tl;
    const std::int64_t stalled = 512;
    std::int64_t first = tl.place(0, 120, stalled);
    for (int n = 0; n < 36; ++n) {
        SCOPED_TRACE(n);
        std::int64_t on = n == 0 ? first : tl.place(12 * n, 120 + 5u * n, stalled);
        EXPECT_EQ(on - first, 12 * n * PER_MS);
        EXPECT_EQ(tl.place(12 * n + 10, 0, stalled) - on, 10 * PER_MS);
    }
    // Played on at last, the device has caught up: the next tone after a
    // pause starts afresh ahead of it.
    std::int64_t played = first + 36 * 12 * PER_MS + 20000;
    EXPECT_EQ(tl.place(2000, 700, played), played + ToneTimeline::LATENCY);
}

// A device playing a tone stream in 512-sample buffers, with what it played.
struct Device {
    ToneStream& stream;
    std::vector<float> out;

    void play_until(std::int64_t sample) {
        while (stream.played() < sample) {
            float buf[512];
            stream.render(buf, 512);
            out.insert(out.end(), buf, buf + 512);
        }
    }
};

TEST(Stream, RestsOnceTheLastToneHasFadedAndASecondOfSilenceIsPlayed) {
    ToneStream stream;
    Device dev{stream, {}};
    const std::int64_t rest = ToneStream::REST_MS * PER_MS;
    dev.play_until(2048);
    std::int64_t on = stream.tone(1000, 700);
    dev.play_until(on + 3 * rest);
    EXPECT_EQ(stream.rest_left_ms(), std::nullopt) << "a sounding speaker keeps its device";

    std::int64_t off = stream.tone(4000, 0);
    const std::int64_t rested = off + RAMP_SAMPLES + rest;
    std::optional<std::int64_t> left = stream.rest_left_ms();
    ASSERT_TRUE(left.has_value());
    // Counted from what the device has played, not from the game's clock.
    EXPECT_EQ(*left, (rested - stream.played() + PER_MS - 1) / PER_MS);
    dev.play_until(rested - 512);  // the last buffer before the rest is over
    EXPECT_GT(stream.rest_left_ms().value_or(0), 0);
    dev.play_until(rested);
    EXPECT_EQ(stream.rest_left_ms(), 0);
    expect_end(dev.out, off, static_cast<int>(rest - 1));

    // A tone in the rest keeps the device, and its end starts the rest anew.
    ToneStream again;
    Device dev2{again, {}};
    dev2.play_until(2048);
    again.tone(1000, 700);
    std::int64_t first_off = again.tone(1007, 0);
    dev2.play_until(first_off + rest / 2);
    std::int64_t second_on = again.tone(1500, 300);
    EXPECT_EQ(again.rest_left_ms(), std::nullopt);
    std::int64_t second_off = again.tone(1600, 0);
    dev2.play_until(first_off + RAMP_SAMPLES + rest);
    EXPECT_GT(again.rest_left_ms().value_or(0), 0);
    dev2.play_until(second_off + RAMP_SAMPLES + rest);
    EXPECT_EQ(again.rest_left_ms(), 0);
    expect_tone(dev2.out, second_on, second_off);
}

// The tones the game makes after a long silence, as switchings at game-clock
// times (relative to the first).
struct ToneRun {
    const char* what;
    std::vector<std::pair<std::int64_t, unsigned>> switches;
};

std::vector<ToneRun> runs_after_silence() {
    ToneRun pack{"the pack's 36 clicks", {}};
    for (int n = 0; n < 36; ++n) {
        pack.switches.push_back({12 * n, 120 + 5u * n});
        pack.switches.push_back({12 * n + 10, 0});
    }
    return {
        {"the 7 ms beep", {{0, 700}, {7, 0}}},
        {"a 100 ms tone", {{0, 300}, {100, 0}}},
        {"a change of pitch while sounding", {{0, 700}, {50, 600}, {100, 0}}},
        pack,
    };
}

// Plays a run on the stream from game time t0, the device keeping pace with
// the game clock a buffer at a time; the samples at which the switches land.
std::vector<std::int64_t> play_run(ToneStream& stream, Device& dev, const ToneRun& run, std::int64_t t0) {
    std::vector<std::int64_t> placed;
    const std::int64_t from = stream.played();
    for (const auto& [ms, hz] : run.switches) {
        dev.play_until(from + ms * PER_MS - 511);
        placed.push_back(stream.tone(t0 + ms, hz));
    }
    dev.play_until(placed.back() + 4 * RAMP_SAMPLES);
    return placed;
}

// The same tone on a device that stayed open through a long silence and on
// one opened for it after the old one rested: placed alike from where each
// device stands, sample for sample the same sound, every tone as long as the
// game held it.
TEST(Stream, ToneOnANewDeviceAfterTheRestIsTheToneOfAnOpenOne) {
    for (const ToneRun& run : runs_after_silence()) {
        SCOPED_TRACE(run.what);
        // A beep, then five seconds of silence with the device open.
        ToneStream open;
        Device kept{open, {}};
        kept.play_until(2048);
        open.tone(1000, 700);
        open.tone(1007, 0);
        kept.play_until(open.played() + 5 * AUDIO_RATE);
        const std::int64_t kept_at = open.played();
        std::vector<std::int64_t> kept_placed = play_run(open, kept, run, 6007);

        // The same, the device closed once it has rested and a new one
        // opened for the tone: it has taken its first fill (two buffers)
        // when the tone comes.
        ToneStream closed;
        Device old{closed, {}};
        old.play_until(2048);
        closed.tone(1000, 700);
        closed.tone(1007, 0);
        while (closed.rest_left_ms() != 0) old.play_until(closed.played() + 512);
        closed.restart();
        EXPECT_EQ(closed.played(), 0);
        Device fresh{closed, {}};
        fresh.play_until(1024);
        std::vector<std::int64_t> new_placed = play_run(closed, fresh, run, 6007);

        ASSERT_EQ(new_placed.size(), kept_placed.size());
        EXPECT_EQ(new_placed[0], 1024 + ToneTimeline::LATENCY) << "as far ahead of the new device";
        EXPECT_EQ(kept_placed[0], kept_at + ToneTimeline::LATENCY) << "as far ahead of the open device";
        for (std::size_t i = 0; i < run.switches.size(); ++i) {
            const std::int64_t want = (run.switches[i].first - run.switches[0].first) * PER_MS;
            EXPECT_EQ(new_placed[i] - new_placed[0], want) << i;
            EXPECT_EQ(kept_placed[i] - kept_placed[0], want) << i;
        }
        // The 7 ms beep is 336 samples on both.
        if (run.switches.size() == 2 && run.switches[1].first == 7) {
            EXPECT_EQ(new_placed[1] - new_placed[0], 336);
        }
        const std::vector<float> a(kept.out.begin() + kept_placed[0] - 1, kept.out.end());
        const std::vector<float> b(fresh.out.begin() + new_placed[0] - 1,
                                   fresh.out.begin() + new_placed[0] - 1 + static_cast<std::int64_t>(a.size()));
        EXPECT_EQ(a, b);
        expect_tone(fresh.out, new_placed[0], new_placed.back(), 2 * RAMP_SAMPLES);
    }
}

// The volume scales the amplitude alone: at every volume the same tones
// sound on the same samples (a 7 ms beep stays 336 samples), each sample the
// full-volume one times the volume's level, and the device rests as soon.
TEST(Stream, VolumeScalesTheAmplitudeAndKeepsEverySampleInItsPlace) {
    auto play = [](int volume, std::vector<std::int64_t>* placed, std::optional<std::int64_t>* rest) {
        ToneStream stream;
        stream.set_level(volume_level(volume));
        Device dev{stream, {}};
        dev.play_until(2048);
        for (auto [at, hz] : {std::pair{1000, 700u}, {1007, 0u}, {1100, 300u}, {1200, 0u}})
            placed->push_back(stream.tone(at, hz));
        dev.play_until(placed->back() + 4 * RAMP_SAMPLES);
        *rest = stream.rest_left_ms();
        return dev.out;
    };
    std::vector<std::int64_t> full_placed;
    std::optional<std::int64_t> full_rest;
    const std::vector<float> full = play(100, &full_placed, &full_rest);
    EXPECT_EQ(full_placed[1] - full_placed[0], 336);
    expect_tone(full, full_placed[0], full_placed[1]);
    EXPECT_FLOAT_EQ(volume_level(100), TONE_LEVEL);
    EXPECT_FLOAT_EQ(volume_level(0), 0.0f);
    // Equal steps of the volume, nearly equal steps in decibels near the top.
    EXPECT_LT(volume_level(50), TONE_LEVEL / 4);
    EXPECT_GT(volume_level(10), 0.0f);

    for (int volume : {0, 1, 30, 50, 99}) {
        SCOPED_TRACE(volume);
        std::vector<std::int64_t> placed;
        std::optional<std::int64_t> rest;
        const std::vector<float> out = play(volume, &placed, &rest);
        EXPECT_EQ(placed, full_placed);
        EXPECT_EQ(rest, full_rest);
        ASSERT_EQ(out.size(), full.size());
        const float ratio = volume_level(volume) / TONE_LEVEL;
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_NEAR(out[i], full[i] * ratio, 1e-6f) << i;
            if (volume > 0) {
                ASSERT_EQ(out[i] == 0.0f, full[i] == 0.0f) << i;
            }
        }
    }
}

}  // namespace
