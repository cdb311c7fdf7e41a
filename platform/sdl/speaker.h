// The speaker's sound: a square wave with band-limited edges, switched at
// exact sample positions worked out from the game clock, so every tone lasts
// as long as the game asked, however the audio device cuts its buffers.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace plat::sdl {

inline constexpr int AUDIO_RATE = 48000;
inline constexpr float TONE_LEVEL = 0.12589f;  // -18 dB below full scale
inline constexpr int RAMP_SAMPLES = AUDIO_RATE / 1000;  // 1 ms fade at each switch

// The tone's level at a volume of 0..100 (100: TONE_LEVEL). The amplitude
// goes with the cube of the volume, as on the desktop's own volume sliders,
// so that equal steps sound like equal steps: 50 is 18 dB below 100.
float volume_level(int volume);

// The tone generator. A tone fades in over the ramp from the sample it is
// switched on and fades out over the ramp from the sample it is switched off,
// so its energy is that of a tone of exactly the switched length.
class SquareSynth {
public:
    explicit SquareSynth(int rate = AUDIO_RATE, float level = TONE_LEVEL, int ramp = RAMP_SAMPLES);
    // From the next sample on: a tone of hz, or silence for 0 (and for
    // frequencies too high to be reproduced).
    void set(unsigned hz);
    void render(float* out, std::size_t n);
    // Nothing sounds and nothing is fading out.
    bool quiet() const { return env_ == 0 && !on_; }

private:
    int rate_;
    float level_;
    int ramp_;
    double phase_ = 0, step_ = 0;  // in cycles
    int env_ = 0;                  // 0..ramp_
    bool on_ = false;
};

// A switching of the speaker at a position of the output's sample clock.
struct ToneAt {
    std::int64_t sample;
    unsigned hz;
};

// Where the switchings stamped with the game clock go on the sample clock.
// The game clock advances by exactly each delay, so tones keep their lengths
// as long as the game is followed at a steady distance: the first tone after
// a silence is anchored LATENCY samples after the playing position, and the
// switchings after it keep their distances from it. Only when one would come
// too late to be played (the game fell behind) is it moved, to the earliest
// sample the device is sure not to have passed.
class ToneTimeline {
public:
    static constexpr std::int64_t LATENCY = 1024;        // samples ahead of the playing position
    static constexpr std::int64_t MIN_LEAD = 512;        // less, and the device may be past it
    static constexpr std::int64_t SILENCE_MS = 250;      // a pause this long starts afresh

    explicit ToneTimeline(int rate = AUDIO_RATE) : rate_(rate) {}
    // The sample at which the speaker switches to hz at game time at_ms,
    // with the device having played up to sample `played`.
    std::int64_t place(std::int64_t at_ms, unsigned hz, std::int64_t played);

private:
    int rate_;
    bool anchored_ = false;
    std::int64_t anchor_ms_ = 0, anchor_sample_ = 0;
    std::int64_t last_ms_ = 0, last_sample_ = 0;
    unsigned last_hz_ = 0;
};

// The switchings on their way from the game to the audio device's thread:
// one writer, one reader, no locks.
class ToneQueue {
public:
    // false when full (the device has stopped taking them).
    bool push(const ToneAt& t);
    // Renders n samples that start at sample `start`, switching the synth at
    // each queued position on the way (late ones at once).
    void render(SquareSynth& synth, std::int64_t start, float* out, std::size_t n);
    bool empty() const;
    // Drops what is queued; only while nothing renders.
    void clear();

private:
    static constexpr std::size_t SIZE = 1024;
    std::array<ToneAt, SIZE> ring_{};
    std::atomic<std::size_t> head_{0}, tail_{0};  // read at head, written at tail
};

// The speaker's output through an audio device that comes and goes. The
// switchings the game makes are placed on the device's sample clock (on the
// program's thread) and rendered into its buffers (on the device's thread).
// Once the last tone has faded out and the device has played REST_MS of
// silence after it, the device may be closed, so that nothing runs while
// the speaker is silent. The next tone goes to a new device, which starts
// again from sample 0: that tone is placed LATENCY samples ahead of where
// the device stands, as any tone after a long silence is, and keeps its
// length to the sample.
class ToneStream {
public:
    // Longer than the timeline's SILENCE_MS, so that a pause that lets the
    // device go is one after which the next tone starts afresh anyway and
    // no rhythm between tones is lost; short enough that the device goes
    // soon after the sounds of a deal end.
    static constexpr std::int64_t REST_MS = 1000;

    explicit ToneStream(int rate = AUDIO_RATE, float level = TONE_LEVEL)
        : rate_(rate), level_(level), synth_(rate, level), timeline_(rate) {}
    // Program thread: the speaker switches to hz at game time at_ms; the
    // sample of the device's output at which it does.
    std::int64_t tone(std::int64_t at_ms, unsigned hz);
    // Device thread: the next n samples of the output.
    void render(float* out, std::size_t n);
    // Program thread: the milliseconds of output still to be played before
    // the device may be closed (0: now); nullopt while a tone sounds.
    std::optional<std::int64_t> rest_left_ms() const;
    // Program thread, with no device rendering: the next one starts from
    // its sample 0.
    void restart();
    // Program thread, with no device rendering: the level of the tones from
    // now on (volume_level); only the amplitude changes, never a sample's time.
    void set_level(float level);
    // The samples the device has taken so far.
    std::int64_t played() const { return played_.load(std::memory_order_acquire); }

private:
    int rate_;
    float level_;
    SquareSynth synth_;
    ToneQueue queue_;
    ToneTimeline timeline_;
    std::atomic<std::int64_t> played_{0};
    bool sounding_ = false;
    std::int64_t quiet_from_ = 0;  // the sample from which the output is silent
};

}  // namespace plat::sdl
