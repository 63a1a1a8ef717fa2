#pragma once
// The game's sounds: which events make which sound, how loud, and how often.
//
// The sounds are synthesised once per mixer (engine/audio/Synth.h). Events
// reach here by a one-line call from where they happen (GameAudio::Cue);
// impacts are read from the physics contacts every fixed step (on the level
// map they are the marbles landing). Each kind of sound has its own rate
// limit so that 500 balls stay a readable mix: impacts at most
// `contactsPerSecond`, pops at most `popsPerSecond`. A passed sub-level also
// buzzes the phone where the browser can, never while the game is silent.
//
// Ball exits: each pop is `popStep` semitones above the last while balls
// keep leaving less than `popChainGap` seconds apart, up to `popTopStep`
// steps; after a longer pause the next pop starts from the bottom again.
//
// The sound toggle is stored under keys::SoundOn (1 on, 0 off; on when absent)
// and applied when the scene wakes; a forced mute of the run (--mute)
// leaves it as it is.
#include <array>
#include <cstdint>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

class GameStateView;

enum class GameSound {
    ballOut,
    wallHit,
    ballHit,
    marbleLanding,
    subLevelDone,
    cameraGlide,
    perfect,
    finish,
    bossLabel,
    press,
    buy,
    refused,
    skinChosen,
    count
};

class GameAudio : public engine::Component {
public:
    const GameStateView* gameSystem = nullptr;

    // Impacts: the speed change of the lighter body (impulse / mass) below
    // which a contact is silent, and the one at which it is loudest. New
    // contact points also come from balls rolling in a moving pile (a
    // rolling ball makes a new point every step); on level 1 under the
    // solver half of them carry less than 1, a tenth more than 4.
    float quietSpeed = 4;
    float loudSpeed = 14;
    float contactsPerSecond = 24;
    float marblesPerSecond = 12;
    float popsPerSecond = 25;
    float popChainGap = 0.35f;
    float popStep = 1;  // semitones
    int popTopStep = 12;

    // Plays an event's sound on the scene's live GameAudio (nothing if none).
    static void Cue(GameSound sound);
    // The sound toggle: stored, and applied at once.
    static bool SoundOn();
    static void SetSoundOn(bool on);

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // The mixer's id of a sound (-1 without a mixer).
    static int MixerSound(GameSound sound);
    // The pitch (playback rate) the next ball exit would get now.
    float NextPopPitch() const;

private:
    struct RateLimit {
        float perSecond = 1;
        float tokens = 1;
        double last = 0;
        bool Take(double now, float burst);
    };
    void Play(GameSound sound);
    void PlayBallOut();
    int NextPopSteps() const;
    void PlayContact(const engine::PhysicsWorld::Contact& c, bool map);
    RateLimit& Limit(GameSound sound);
    float Jitter(float amount);
    double Now() const;

    std::array<RateLimit, static_cast<int>(GameSound::count)> _limits;
    int _popSteps = 0;
    double _lastPop = -1e9;
    std::uint32_t _jitter = 12345;
    static inline GameAudio* _live = nullptr;
};
