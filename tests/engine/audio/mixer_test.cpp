// The mixer rendered offline: voice caps, the limiter, mute, the hand-over
// queue, and the synthesised sounds themselves.
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/SpscQueue.h"
#include "engine/audio/Synth.h"

using engine::Mixer;
namespace synth = engine::synth;

namespace {

constexpr int kRate = 48000;
constexpr int kFrame = kRate / 60;  // one frame of the game at 60 per second

// Totals over one whole Render call, both channels together. The busy count is read once after
// each chunk, so a voice that starts and ends within one chunk doesn't show in maxBusy.
struct Rendered {
    float peak = 0;
    double energy = 0;
    int maxBusy = 0;
};

// Renders `frames` in game-frame chunks, calling `each(frame index)` first.
template <class F>
Rendered Render(Mixer& m, int chunks, F each, std::vector<float>* keep = nullptr) {
    Rendered r;
    // Left and right samples alternate, so the 800 sample frames of a chunk need 1600 floats.
    std::vector<float> buf(2 * kFrame);
    for (int c = 0; c < chunks; ++c) {
        each(c);
        m.Render(buf.data(), kFrame);
        for (float x : buf) {
            r.peak = std::max(r.peak, std::abs(x));
            // Widened before multiplying, so even the tiniest sample adds something and an energy
            // of exactly 0 means that every sample was 0.
            r.energy += static_cast<double>(x) * x;
        }
        r.maxBusy = std::max(r.maxBusy, m.busyVoices());
        if (keep) keep->insert(keep->end(), buf.begin(), buf.end());
    }
    return r;
}

// A sine of peak 1 that starts at phase 0. Its length in seconds sets how many chunks it can sound
// for: 0.5 s is 24000 samples, or 30 chunks.
std::vector<float> Tone(float hz, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = std::sin(6.2831853f * hz * static_cast<float>(i) / kRate);
    return s;
}

}  // namespace

TEST(Mixer, EachSoundStaysWithinItsCapAndAllWithinTheVoices) {
    struct Case {
        int cap;
        int plays;
    };
    for (const Case c : {Case{1, 10}, Case{4, 50}, Case{24, 100}, Case{40, 100}}) {
        SCOPED_TRACE(c.cap);
        Mixer m(kRate);
        const int a = m.AddSound(Tone(440, 0.5f), c.cap);
        const int b = m.AddSound(Tone(660, 0.5f), 3);
        int worstA = 0, worstB = 0;
        Render(m, 30, [&](int) {
            // The plays are spread as a tenth per chunk: Case{4, 50} starts 5 of each sound in
            // every chunk. The tones last as long as the 30 chunks, so hardly any voice ends by
            // itself and the plays pile up against the caps.
            for (int k = 0; k < c.plays / 10; ++k) {
                m.Play(a, 0.2f);
                m.Play(b, 0.2f);
            }
            worstA = std::max(worstA, m.busyVoices(a));
            worstB = std::max(worstB, m.busyVoices(b));
        });
        // A cap may be larger than the number of voices, and then the voices are the limit.
        EXPECT_LE(worstA, std::min(c.cap, Mixer::kVoices));
        EXPECT_LE(worstB, 3);
        EXPECT_LE(m.busyVoices(), Mixer::kVoices);
        // The newest plays are the ones heard.
        EXPECT_GT(m.busyVoices(a), 0);
    }
}

TEST(Mixer, FiveHundredLoudPlaysInASecondNeverClip) {
    Mixer m(kRate);
    const int pop = m.AddSound(synth::Pop(kRate, 900, 520, 0.09f), 24);
    const int cheer = m.AddSound(synth::Cheer(kRate, {262, 330, 392}, 1.5f, 0.35f), 1);
    int plays = 0;
    const Rendered r = Render(m, 60, [&](int c) {
        if (c == 0) m.Play(cheer, 1);
        // Nine pops a chunk make 495 after 55 chunks; the 56th adds the last 5 and the remaining
        // four add none.
        for (int k = 0; k < 9 && plays < 500; ++k, ++plays)
            m.Play(pop, 1, 0.8f + 0.02f * static_cast<float>(k), k % 2 ? 0.5f : -0.5f);
    });
    EXPECT_EQ(plays, 500);
    EXPECT_LE(r.maxBusy, Mixer::kVoices);
    EXPECT_LE(r.peak, 1.0f);
    EXPECT_GT(r.peak, 0.5f);  // quieter, not silenced
    // Proof that the limiter was at work, so that the peak stayed within 1 because the mix was
    // turned down and not because it was quiet.
    EXPECT_LT(m.limiterGain(), 1.0f);
}

TEST(Mixer, AQuietSoundPassesTheLimiterUntouched) {
    Mixer m(kRate);
    const std::vector<float> tone = Tone(440, 0.1f);
    const int id = m.AddSound(tone, 1);
    std::vector<float> out;
    m.Play(id, 0.5f);
    const auto nothing = [](int) {};
    // Eight chunks are 6400 sample frames, room for the 4800 of the tone and the 64 of delay, so
    // the comparison below stays inside the output. It reads the left channel, the even indices.
    Render(m, 8, nothing, &out);
    // One block of look-ahead; centre pan is cos(pi/4) on each side.
    const size_t lag = 64;
    float worst = 0;
    for (size_t i = 0; i + 1 < tone.size(); ++i)
        worst = std::max(worst, std::abs(out[2 * (i + lag)] - tone[i] * 0.5f * 0.70710678f));
    EXPECT_LT(worst, 1e-5f);
    EXPECT_FLOAT_EQ(m.limiterGain(), 1.0f);
}

TEST(Mixer, MutedWritesSilenceAndForgetsWhatWasPlaying) {
    Mixer m(kRate);
    const int id = m.AddSound(Tone(300, 1), 4);
    m.Play(id);
    Render(m, 2, [](int) {});
    m.SetMuted(true);
    const Rendered muted = Render(m, 20, [&](int) { m.Play(id); });
    EXPECT_EQ(muted.energy, 0.0);
    EXPECT_EQ(m.busyVoices(), 0);
    m.SetMuted(false);
    // The tone lasts 60 chunks and fewer than 30 have passed, so silence here can't come from the
    // sound having run out. Plays made while muted must be dropped, not kept for later.
    EXPECT_EQ(Render(m, 2, [](int) {}).energy, 0.0);  // nothing resumes
    m.Play(id);
    EXPECT_GT(Render(m, 1, [](int) {}).energy, 0.0);
}

TEST(Mixer, PitchIsAPlaybackRate) {
    Mixer m(kRate);
    const int id = m.AddSound(Tone(440, 0.2f), 1);
    auto playedFrames = [&](float pitch) {
        m.Play(id, 1, pitch);
        int frames = 0;
        // Counts in whole chunks, hence the tolerance of one chunk below. The 0.2 s tone takes
        // about 12 chunks at pitch 1 and 6 at pitch 2, so 30 let it finish before the next call.
        Render(m, 30, [&](int) { frames += m.busyVoices() > 0 ? kFrame : 0; });
        return frames;
    };
    EXPECT_NEAR(playedFrames(2), playedFrames(1) / 2, kFrame);
}

TEST(SpscQueue, OneThreadPushesAnotherPopsEverythingInOrder) {
    engine::SpscQueue<int, 64> q;
    constexpr int kCount = 200000;
    // A side that finds the queue full (or empty) sleeps until the other
    // side has moved: neither spins, so one core runs the test as fast as two.
    std::atomic<int> pushed{0}, popped{0};
    std::thread producer([&] {
        for (int i = 0; i < kCount;) {
            // Read before the push is tried. If a pop comes in between, the count differs from
            // `seen` and the wait returns at once; read after the failure, it could already
            // include the last pop, and both threads would sleep for good.
            const int seen = popped.load();
            if (!q.Push(i)) {
                popped.wait(seen);
                continue;
            }
            // Stored only after the push, so a consumer woken by the count finds the value in the
            // queue. `i` moves on only here, so a failed push tries the same value again.
            pushed.store(++i);
            pushed.notify_one();
        }
    });
    int expected = 0;
    bool inOrder = true;
    while (expected < kCount) {
        const int seen = pushed.load();
        int v;
        if (!q.Pop(v)) {
            pushed.wait(seen);
            continue;
        }
        // `expected` goes up even after a mismatch, so the loop still ends after kCount pops and
        // the producer can be joined.
        inOrder = inOrder && v == expected;
        popped.store(++expected);
        popped.notify_one();
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(q.size(), 0u);
}

TEST(Synth, SoundsArePeakOneAndStartAndEndWithoutAStep) {
    const std::vector<std::vector<float>> sounds = {
        synth::Pluck(kRate, 1900, 0.07f, 0.9f),
        synth::Pop(kRate, 900, 520, 0.09f),
        synth::Chime(kRate, {523, 659, 784}, 0.07f, 0.6f),
        synth::Whoosh(kRate, 0.6f, 300, 2000),
        synth::Cheer(kRate, {262, 330, 392, 523}, 1.8f, 0.35f),
    };
    for (size_t k = 0; k < sounds.size(); ++k) {
        SCOPED_TRACE(k);
        const auto& s = sounds[k];
        ASSERT_GT(s.size(), 1000u);
        float peak = 0;
        bool finite = true;
        for (float x : s) {
            // Checked separately because std::max(peak, NaN) returns `peak`, so a NaN would slip
            // past the peak test.
            finite = finite && std::isfinite(x);
            peak = std::max(peak, std::abs(x));
        }
        EXPECT_TRUE(finite);
        EXPECT_NEAR(peak, 1.0f, 1e-5f);
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_LT(std::abs(s.back()), 1e-3f);
    }
}
