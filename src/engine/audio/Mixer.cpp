/*
 * Turns queued plays into limited stereo output in blocks of 64 frames. Play pushes a request from
 * the game thread; Render drains the queue into voices, then hands out the ready block piece by
 * piece and has a new one produced when it runs out. Each block handed out was mixed one step
 * earlier, so the limiter already knows the peak that follows, at the price of one block of delay.
 * Voices, blocks and limiter gain are plain fields, changed only in calls made from Render.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// At 48000 Hz this makes 1 - e^(-64 / 12000), so about 0.5 % of the gap closes per block.
constexpr float kReleaseSeconds = 0.25f;
}

Mixer::Mixer(int sampleRate) : _sampleRate(sampleRate) {
    // Per block, close this share of the gap to unity: 1 - e^(-block / tau).
    _release = 1 - std::exp(-static_cast<float>(kBlock) / (kReleaseSeconds * sampleRate));
}

int Mixer::AddSound(std::vector<float> samples, int maxVoices) {
    const int id = _soundCount.load(std::memory_order_relaxed);
    // An empty sound is refused because MixBlock works with size() - 1, which would wrap round at
    // size zero.
    if (id >= kMaxSounds || samples.empty()) return -1;
    _sounds[id].samples = std::move(samples);
    _sounds[id].maxVoices = std::clamp(maxVoices, 1, kVoices);
    _soundCount.store(id + 1, std::memory_order_release);
    return id;
}

bool Mixer::Play(int sound, float gain, float pitch, float pan) {
    // Written as negations so that NaN is refused too. A pitch above zero keeps a voice moving
    // towards its end and PickVoice's division defined.
    if (sound < 0 || sound >= soundCount() || !(pitch > 0) || !(gain > 0)) return false;
    // A muted play counts as accepted, though nothing is queued.
    if (muted()) return true;
    return _queue.Push({sound, gain, pitch, std::clamp(pan, -1.0f, 1.0f)});
}

int Mixer::busyVoices() const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [](const Voice& v) { return v.state.sound >= 0; }));
}

int Mixer::busyVoices(int sound) const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [sound](const Voice& v) {
        return v.state.sound == sound;
    }));
}

void Mixer::Render(float* out, int frames) {
    if (muted()) {
        StopAll();
        std::fill(out, out + 2 * frames, 0.0f);
        return;
    }
    StartQueued();
    while (frames > 0) {
        // Calls need not match blocks: 100 frames take one whole block and 36 frames of the next,
        // and the 28 left over open the next call.
        if (_readyUsed == kBlock) ProduceBlock();
        const int n = std::min(frames, kBlock - _readyUsed);
        std::copy_n(_ready.begin() + 2 * _readyUsed, 2 * n, out);
        _readyUsed += n;
        out += 2 * n;
        frames -= n;
    }
}

// Limiter: the gain at the end of the block handed out, g1, is at most what
// both it and the block after it allow (ceiling / peak) and at most the
// recovery from g0; a straight ramp from g0 to g1 then stays under the
// ceiling everywhere in the block, since both ends do.
void Mixer::ProduceBlock() {
    std::array<float, 2 * kBlock> next;
    MixBlock(next.data());
    float nextPeak = 0;
    for (float x : next) nextPeak = std::max(nextPeak, std::abs(x));
    const float g0 = _limiterGain;
    float g1 = g0 + (1 - g0) * _release;
    if (_aheadPeak * g1 > kCeiling) g1 = kCeiling / _aheadPeak;
    // With g0 = 1 and a coming peak of 1.96, g1 becomes 0.5: this block glides down to it, and the
    // loud one starts at 0.98.
    if (nextPeak * g1 > kCeiling) g1 = kCeiling / nextPeak;
    for (int i = 0; i < kBlock; ++i) {
        const float g = g0 + (g1 - g0) * static_cast<float>(i + 1) / kBlock;
        _ready[2 * i] = _ahead[2 * i] * g;
        _ready[2 * i + 1] = _ahead[2 * i + 1] * g;
    }
    _limiterGain = g1;
    _ahead = next;
    _aheadPeak = nextPeak;
    _readyUsed = 0;
}

void Mixer::StopAll() {
    PlayRequest dropped;
    while (_queue.Pop(dropped)) {
    }
    for (Voice& v : _voices) v.state.sound = -1;
    _ahead.fill(0);
    _aheadPeak = 0;
    // Marks the ready block as used up, so that no remnant from before the mute is heard after it.
    _readyUsed = kBlock;
    _limiterGain = 1;
}

void Mixer::StartQueued() {
    PlayRequest r;
    while (_queue.Pop(r)) Start(r);
}

void Mixer::Start(const PlayRequest& r) {
    Voice& v = PickVoice(r.sound);
    // Constant-power pan: equal loudness as a sound moves across.
    const float angle = (r.pan + 1) * 0.25f * 3.14159265f;
    // The fields run sound, pitch, gain here, but sound, gain, pitch in PlayRequest.
    v.state = {r.sound, r.pitch, r.gain, ++_serial};
    ++_started[r.sound];
    v.position = 0;
    // Pan -1 gives angle 0, left only; pan 0 gives a quarter of pi, about 0.707 of the gain on
    // both sides.
    v.left = r.gain * std::cos(angle);
    v.right = r.gain * std::sin(angle);
}

Mixer::Voice& Mixer::PickVoice(int sound) {
    Voice* oldestSame = nullptr;
    Voice* nearestEnd = &_voices[0];
    float leastLeft = 1e30f;
    for (Voice& v : _voices) {
        const int s = v.state.sound;
        if (s == sound && (!oldestSame || v.state.serial < oldestSame->state.serial))
            oldestSame = &v;
        if (s < 0) {
            // Less than any busy voice can have left, so an idle voice, once seen, is not
            // displaced by a busy one.
            leastLeft = -1;
            nearestEnd = &v;
            continue;
        }
        // Output frames left, not samples: 1000 samples at pitch 2 last 500 frames.
        const float left =
            (static_cast<float>(_sounds[s].samples.size()) - v.position) / v.state.pitch;
        if (left < leastLeft) {
            leastLeft = left;
            nearestEnd = &v;
        }
    }
    // The cap comes first: a sound at its cap reuses its own voice even while others are idle.
    if (oldestSame && busyVoices(sound) >= _sounds[sound].maxVoices) return *oldestSame;
    return *nearestEnd;
}

// Each voice reads its sound at its own rate, interpolating linearly between
// neighbouring samples.
void Mixer::MixBlock(float* out) {
    constexpr int frames = kBlock;
    std::fill(out, out + 2 * frames, 0.0f);
    const float master = masterVolume();
    for (Voice& v : _voices) {
        if (v.state.sound < 0) continue;
        const std::vector<float>& s = _sounds[v.state.sound].samples;
        // Playing stops before the last sample, so s[k + 1] below exists.
        const float last = static_cast<float>(s.size() - 1);
        const float step = v.state.pitch;
        const float l = v.left * master, r = v.right * master;
        float pos = v.position;
        int i = 0;
        for (; i < frames && pos < last; ++i, pos += step) {
            const int k = static_cast<int>(pos);
            const float f = pos - static_cast<float>(k);
            const float x = s[k] + (s[k + 1] - s[k]) * f;
            out[2 * i] += x * l;
            out[2 * i + 1] += x * r;
        }
        v.position = pos;
        if (pos >= last) v.state.sound = -1;
    }
}

}  // namespace engine
