#include "platform/sdl/speaker.h"

#include <algorithm>

namespace plat::sdl {
namespace {

// The correction that takes the step out of a sampled edge (a polynomial
// band-limited step): t is the phase after the edge in cycles, dt the phase
// step of one sample.
double edge(double t, double dt) {
    if (t < dt) {
        double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

float volume_level(int volume) {
    const float v = static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
    return TONE_LEVEL * v * v * v;
}

SquareSynth::SquareSynth(int rate, float level, int ramp)
    : rate_(rate), level_(level), ramp_(std::max(ramp, 1)) {}

void SquareSynth::set(unsigned hz) {
    // Above a quarter of the rate the band-limited edges leave no square
    // wave worth the name; the speaker's highest tones go unheard as well.
    if (hz == 0 || hz > static_cast<unsigned>(rate_ / 4)) {
        on_ = false;
        return;
    }
    if (env_ == 0) phase_ = 0;  // a fresh tone starts on its rising edge
    step_ = static_cast<double>(hz) / rate_;
    on_ = true;
}

void SquareSynth::render(float* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (on_) env_ = std::min(env_ + 1, ramp_);
        else if (env_ > 0) --env_;
        if (env_ == 0) {
            // At rest (off and faded out) the output is exactly zero.
            std::fill(out + i, out + n, 0.0f);
            return;
        }
        double v = phase_ < 0.5 ? 1.0 : -1.0;
        v += edge(phase_, step_);
        double falling = phase_ + 0.5;
        if (falling >= 1.0) falling -= 1.0;
        v -= edge(falling, step_);
        v = std::clamp(v, -1.0, 1.0);
        out[i] = static_cast<float>(v * level_ * env_ / ramp_);
        phase_ += step_;
        if (phase_ >= 1.0) phase_ -= 1.0;
    }
}

std::int64_t ToneTimeline::place(std::int64_t at_ms, unsigned hz, std::int64_t played) {
    std::int64_t s = anchor_sample_ + (at_ms - anchor_ms_) * rate_ / 1000;
    std::int64_t lead = s - played;
    bool fresh = !anchored_;
    if (anchored_ && lead < MIN_LEAD) {
        // Too late to be played where it belongs (the game fell behind): at
        // the earliest safe sample instead, and what follows keeps its
        // distance from there. The next tone after a silence takes up the
        // full distance again.
        anchor_sample_ += played + MIN_LEAD - s;
        s = played + MIN_LEAD;
    } else if (anchored_ && last_hz_ == 0 && hz != 0) {
        // A tone after a silence: a good moment to take up the distance to
        // the device again when it has drifted, or after a long pause.
        fresh = at_ms - last_ms_ >= SILENCE_MS || lead < LATENCY * 3 / 4 || lead > LATENCY * 2;
    }
    // Switchings keep their order: while those placed already lie beyond
    // where a fresh start would go (the device has stalled, as a new one may
    // before the sound server plays it), the distances are kept instead.
    if (fresh && anchored_ && played + LATENCY < last_sample_) fresh = false;
    if (fresh) {
        anchored_ = true;
        anchor_ms_ = at_ms;
        anchor_sample_ = played + LATENCY;
        s = anchor_sample_;
    }
    last_ms_ = at_ms;
    last_hz_ = hz;
    last_sample_ = s;
    return s;
}

bool ToneQueue::push(const ToneAt& t) {
    std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) >= SIZE) return false;
    ring_[tail % SIZE] = t;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

bool ToneQueue::empty() const {
    return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
}

void ToneQueue::clear() { head_.store(tail_.load(std::memory_order_acquire), std::memory_order_release); }

void ToneQueue::render(SquareSynth& synth, std::int64_t start, float* out, std::size_t n) {
    std::size_t done = 0;
    std::size_t head = head_.load(std::memory_order_relaxed);
    while (done < n) {
        std::size_t until = n;
        while (head != tail_.load(std::memory_order_acquire)) {
            const ToneAt& t = ring_[head % SIZE];
            std::int64_t at = t.sample - start;
            if (at > static_cast<std::int64_t>(done)) {
                until = static_cast<std::size_t>(std::min<std::int64_t>(at, static_cast<std::int64_t>(n)));
                break;
            }
            synth.set(t.hz);
            ++head;
            head_.store(head, std::memory_order_release);
        }
        synth.render(out + done, until - done);
        done = until;
    }
}

std::int64_t ToneStream::tone(std::int64_t at_ms, unsigned hz) {
    std::int64_t sample = timeline_.place(at_ms, hz, played());
    queue_.push({sample, hz});
    if (hz != 0) {
        sounding_ = true;
    } else if (sounding_) {
        sounding_ = false;
        quiet_from_ = sample + RAMP_SAMPLES;  // after the fade-out
    }
    return sample;
}

void ToneStream::render(float* out, std::size_t n) {
    std::int64_t start = played_.load(std::memory_order_relaxed);
    queue_.render(synth_, start, out, n);
    played_.store(start + static_cast<std::int64_t>(n), std::memory_order_release);
}

std::optional<std::int64_t> ToneStream::rest_left_ms() const {
    if (sounding_) return std::nullopt;
    // Counted on the device's own output: a device that has stalled, or
    // still holds the end of the last tone, has not rested.
    std::int64_t left = quiet_from_ + REST_MS * rate_ / 1000 - played();
    if (left <= 0) return 0;
    return (left * 1000 + rate_ - 1) / rate_;
}

void ToneStream::restart() {
    queue_.clear();
    synth_ = SquareSynth(rate_, level_);
    timeline_ = ToneTimeline(rate_);
    played_.store(0, std::memory_order_release);
    sounding_ = false;
    quiet_from_ = 0;
}

void ToneStream::set_level(float level) {
    level_ = level;
    restart();
}

}  // namespace plat::sdl
