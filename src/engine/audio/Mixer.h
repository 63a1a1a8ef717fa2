#pragma once
// Mixes short mono sounds into interleaved stereo float samples.
//
// Threads: sounds are added and plays are queued on the game thread; Render
// runs on the audio thread (or in a test, offline, with no device). A play
// crosses over through a lock-free queue; Render never allocates or locks.
//
// Voices: a fixed number play at once, and each sound has its own cap.
// A new play of a sound at its cap takes over that sound's oldest voice;
// with every voice busy it takes over the voice nearest its end.
//
// Loudness: each voice's samples are scaled by its gain and panned
// (constant power), the sum by the master volume, then a limiter keeps the
// peak under `kCeiling`. It looks one block (64 frames, 1.3 ms) ahead: the
// gain glides down across the block before a loud one, so it never jumps,
// and recovers over about a quarter second; a burst of sounds gets quieter
// instead of clipping.
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/audio/SpscQueue.h"

namespace engine {

class Mixer {
public:
    static constexpr int kVoices = 24;
    static constexpr int kMaxSounds = 32;
    static constexpr float kCeiling = 0.98f;

    explicit Mixer(int sampleRate = 48000);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const { return _sampleRate; }

    // Game thread. Adds a mono sound at the mixer's rate that may play on at
    // most `maxVoices` voices at once; returns its id, or -1 when full.
    // Safe while Render runs: a sound is published only once complete.
    int AddSound(std::vector<float> samples, int maxVoices);
    int soundCount() const { return _soundCount.load(std::memory_order_acquire); }

    // Game thread. Queues a play: gain 0..1 and more, pitch as a playback
    // rate (2 = an octave up, shorter), pan -1 (left) to 1 (right).
    // False when the queue is full or the sound is unknown.
    bool Play(int sound, float gain = 1, float pitch = 1, float pan = 0);

    // Muted: Render writes silence, drops what is queued and stops voices.
    void SetMuted(bool muted) { _muted.store(muted, std::memory_order_relaxed); }
    bool muted() const { return _muted.load(std::memory_order_relaxed); }
    void SetMasterVolume(float v) { _master.store(v, std::memory_order_relaxed); }
    float masterVolume() const { return _master.load(std::memory_order_relaxed); }

    // Audio thread. Writes `frames` stereo frames (2 * frames floats).
    void Render(float* out, int frames);

    // What the voices do now. Read from the thread that renders (tests).
    struct VoiceState {
        int sound = -1;  // -1: idle
        float pitch = 1;
        float gain = 0;
        std::uint64_t serial = 0;  // order of starting, for "newest"
    };
    const VoiceState& voice(int i) const { return _voices[i].state; }
    int busyVoices() const;
    int busyVoices(int sound) const;
    float limiterGain() const { return _limiterGain; }
    std::uint64_t startedPlays() const { return _serial; }
    std::uint64_t startedPlays(int sound) const { return _started[sound]; }

private:
    struct Sound {
        std::vector<float> samples;
        int maxVoices = 1;
    };
    struct Voice {
        VoiceState state;
        float position = 0;  // in the sound's samples
        float left = 0, right = 0;
    };
    struct PlayRequest {
        int sound = 0;
        float gain = 1, pitch = 1, pan = 0;
    };
    static constexpr int kBlock = 64;  // frames the limiter looks at together

    void StartQueued();
    void Start(const PlayRequest& r);
    Voice& PickVoice(int sound);
    void ProduceBlock();
    void MixBlock(float* out);
    void StopAll();

    int _sampleRate;
    std::array<Sound, kMaxSounds> _sounds;
    std::atomic<int> _soundCount{0};
    std::array<Voice, kVoices> _voices;
    SpscQueue<PlayRequest, 512> _queue;
    std::atomic<bool> _muted{false};
    std::atomic<float> _master{1};
    float _limiterGain = 1;
    // The block looked ahead at (mixed, not yet limited) and its peak; the
    // block being handed out and how many of its frames are gone.
    std::array<float, 2 * kBlock> _ahead{}, _ready{};
    float _aheadPeak = 0;
    int _readyUsed = kBlock;
    float _release;  // share of the way back to 1 the limiter recovers per block
    std::uint64_t _serial = 0;
    std::array<std::uint64_t, kMaxSounds> _started{};
};

}  // namespace engine
