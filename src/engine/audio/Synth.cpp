/*
 * Builds each sound as a vector of mono samples by running a small formula sample by sample, then
 * passes it through Finish, which fades the ends and scales the peak to 1. Because of that last
 * step only the relative levels inside a generator matter, not their absolute size. Noise has a
 * fixed seed per generator and lives only for the call, so equal arguments give equal sounds.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::synth {

namespace {

constexpr float kTau = 6.2831853f;

// The synthesiser's own white noise in -1..1 (a fixed LCG: the same sounds
// every run).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed) {}
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        // The 24 bits kept fit a float exactly: 0 gives -1 and the largest value just under 1.
        return static_cast<float>(_state >> 8) / 8388608.0f - 1;
    }

private:
    std::uint32_t _state;
};

// At least two samples, so that Pluck's clamp from 2 to n has a valid range.
int Length(int rate, float seconds) {
    return std::max(2, static_cast<int>(std::lround(seconds * static_cast<float>(rate))));
}

// Ramps the first and last few milliseconds so that no sound starts or ends
// on a step.
void Fade(std::vector<float>& s, int rate) {
    // Two milliseconds, 96 samples at 48000 Hz, but at most half the sound so that the two ramps
    // never overlap.
    const int n = std::min(static_cast<int>(s.size()) / 2, rate / 500);
    for (int i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

// The fade goes first: it may lower the loudest sample, and the peak has to be measured after
// that.
std::vector<float> Finish(std::vector<float> s, int rate) {
    Fade(s, rate);
    Normalize(s);
    return s;
}

}  // namespace

void Normalize(std::vector<float>& samples, float peak) {
    float top = 0;
    for (float x : samples) top = std::max(top, std::abs(x));
    // Pure silence has no peak to scale by and stays as it is.
    if (top <= 0) return;
    for (float& x : samples) x *= peak / top;
}

// y[n] = noise for the first period, then the average of y[n - N] and
// y[n - N - 1] (N the period), scaled by the loss: each trip round the loop
// dulls the tone. The burst's mean is taken out, or the loop would carry it
// as a slowly dying offset.
std::vector<float> Pluck(int rate, float hz, float seconds, float damping) {
    std::vector<float> s(Length(rate, seconds));
    const int n = static_cast<int>(s.size());
    // The period is cut to whole samples: 48000 / 440 gives 109. It is also the length of the
    // opening burst, hence the limit to the buffer.
    const int period = std::clamp(static_cast<int>(static_cast<float>(rate) / hz), 2, n);
    Noise noise(0x9E3779B9u);
    float mean = 0;
    for (int i = 0; i < period; ++i) mean += (s[i] = noise.Next()) / static_cast<float>(period);
    for (int i = 0; i < period; ++i) s[i] -= mean;
    // Damping 1 keeps 0.98 per trip; damping 0 leaves only the averaging to wear the tone down.
    const float loss = 1 - 0.02f * damping;
    // The first step has no sample before the start to average with, so zero stands in for it.
    for (int i = period; i < n; ++i)
        s[i] = loss * 0.5f * (s[i - period] + (i > period ? s[i - period - 1] : 0));
    return Finish(std::move(s), rate);
}

std::vector<float> Pop(int rate, float fromHz, float toHz, float seconds) {
    std::vector<float> s(Length(rate, seconds));
    const float dt = 1.0f / static_cast<float>(rate);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * dt, u = t / seconds;
        // The slide is fast at first and eases into the target: halfway through the time it has
        // covered three quarters of the way.
        const float hz = fromHz + (toHz - fromHz) * (1 - (1 - u) * (1 - u));
        // Phase is summed step by step because the pitch changes; computing it from hz * t would
        // bend the pitch away from the intended slide.
        phase += kTau * hz * dt;
        // A rise over about 3 ms against clicks, then a decay that reaches e^-5, under 1 %, at the
        // end.
        const float envelope = (1 - std::exp(-t / 0.003f)) * std::exp(-u * 5);
        s[i] = envelope * (std::sin(phase) + 0.2f * std::sin(2 * phase));
    }
    return Finish(std::move(s), rate);
}

std::vector<float> Chime(int rate, const std::vector<float>& notesHz, float spacing, float ring) {
    const float total = spacing * static_cast<float>(notesHz.size()) + ring;
    std::vector<float> s(Length(rate, total));
    const float dt = 1.0f / static_cast<float>(rate);
    for (size_t n = 0; n < notesHz.size(); ++n) {
        const int from = static_cast<int>(spacing * static_cast<float>(n) * rate);
        // Notes overlap by adding into the same buffer. Three notes 0.1 s apart ringing 0.5 s get
        // 0.8 s; the last runs from 0.2 to 0.7 s.
        const int to = std::min(static_cast<int>(s.size()), from + Length(rate, ring));
        for (int i = from; i < to; ++i) {
            const float t = static_cast<float>(i - from) * dt;
            const float envelope = (1 - std::exp(-t / 0.002f)) * std::exp(-t * 4 / ring);
            const float w = kTau * notesHz[n] * t;
            // The upper partial has a decay of its own on top of the envelope, so the strike is
            // bright and the ring is purer.
            s[i] += envelope * (std::sin(w) + 0.3f * std::sin(2.76f * w) * std::exp(-t * 8));
        }
    }
    return Finish(std::move(s), rate);
}

// A state-variable filter (Chamberlin) gives the band-pass: per sample
// low += f * band; high = x - low - q * band; band += f * high.
std::vector<float> Whoosh(int rate, float seconds, float lowHz, float highHz) {
    std::vector<float> s(Length(rate, seconds));
    Noise noise(0x2545F491u);
    float low = 0, band = 0;
    const float q = 0.7f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(s.size());
        const float hump = std::sin(3.14159265f * u);
        const float hz = lowHz + (highHz - lowHz) * hump;
        const float f = 2 * std::sin(3.14159265f * hz / static_cast<float>(rate));
        const float high = noise.Next() - low - q * band;
        // Band moves before low, so low takes in this sample's band, while high was made from the
        // previous one.
        band += f * high;
        low += f * band;
        // The squared hump is zero at the start and loudest mid-way, where the sweep is at its
        // highest.
        s[i] = band * hump * hump;
    }
    return Finish(std::move(s), rate);
}

std::vector<float> Cheer(int rate, const std::vector<float>& chordHz, float seconds, float noise) {
    std::vector<float> s(Length(rate, seconds));
    const float dt = 1.0f / static_cast<float>(rate);
    Noise white(0x68E31DA4u);
    float low = 0, band = 0;
    const float f = 2 * std::sin(3.14159265f * 1500.0f / static_cast<float>(rate));
    std::vector<float> phases(chordHz.size(), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        // Full level until 0.4 s before the end, then a straight fall to nothing.
        const float tail = std::min(1.0f, (seconds - t) / 0.4f);
        float tones = 0;
        for (size_t n = 0; n < chordHz.size(); ++n) {
            // Notes enter 80 ms apart, the third at 0.16 s. A waiting note's phase stays at zero,
            // so it starts without a step.
            const float enter = 0.08f * static_cast<float>(n);
            if (t < enter) continue;
            // Each note wavers by 0.6 % at its own rate (5 Hz, 6 Hz and so on), which keeps the
            // voices from moving in step.
            const float vibrato = 1 + 0.006f * std::sin(kTau * (5.0f + static_cast<float>(n)) * t);
            phases[n] += kTau * chordHz[n] * vibrato * dt;
            const float swell = 1 - std::exp(-(t - enter) / 0.03f);
            tones += swell * (std::sin(phases[n]) + 0.25f * std::sin(2 * phases[n]));
        }
        const float high = white.Next() - low - 0.9f * band;
        band += f * high;
        low += f * band;
        // Two slow sines multiplied keep this between 0.2 and 1 in an uneven pattern.
        const float flutter = 0.6f + 0.4f * std::sin(kTau * 11 * t) * std::sin(kTau * 3.7f * t);
        s[i] = tail *
               ((1 - noise) * tones / static_cast<float>(chordHz.size()) + noise * band * flutter);
    }
    return Finish(std::move(s), rate);
}

}  // namespace engine::synth
