/*
 * Synthesises the game's sounds, registers them with the mixer and decides when and how loudly
 * each one plays. Requests arrive through the static Cue, which forwards to the live component,
 * while impacts are picked up from the physics world in FixedUpdate. Either way a sound must pass
 * its rate limit before it reaches Audio::Play. The sound ids sit in one bank shared by the whole
 * file and are rebuilt when the mixer changes.
 */
#include "game/GameAudio.h"

#include <algorithm>
#include <cmath>

#include "common/GameStateView.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "storage/StoredValues.h"

using engine::Audio;
using engine::Mixer;
namespace synth = engine::synth;

namespace {

// Sizes the tables indexed by GameSound, so count has to stay the last enumerator.
constexpr int kSounds = static_cast<int>(GameSound::count);

// The cap is handed to the mixer once, when the sound is added; the gain is applied at each play.
struct Voice {
    float gain;
    int cap;  // voices at once
};

// Notes in hertz.
constexpr float C4 = 261.6f, E4 = 329.6f, G4 = 392.0f, A3 = 220.0f, C5 = 523.3f, E5 = 659.3f,
                G5 = 784.0f, C6 = 1046.5f, E6 = 1318.5f, G6 = 1568.0f, B6 = 1975.5f;

std::vector<float> Make(GameSound s, int rate) {
    switch (s) {
        case GameSound::ballOut:
            return synth::Pop(rate, 900, 520, 0.09f);
        case GameSound::wallHit:
            return synth::Pluck(rate, 620, 0.12f, 0.6f);
        case GameSound::ballHit:
            return synth::Pluck(rate, 1900, 0.07f, 0.9f);
        case GameSound::marbleLanding:
            return synth::Pluck(rate, 2600, 0.05f, 1);
        case GameSound::subLevelDone:
            return synth::Chime(rate, {C5, E5, G5}, 0.07f, 0.6f);
        case GameSound::cameraGlide:
            return synth::Whoosh(rate, 0.6f, 300, 2000);
        case GameSound::perfect:
            return synth::Chime(rate, {G5, C6, E6, G6}, 0.06f, 0.8f);
        case GameSound::finish:
            return synth::Cheer(rate, {C4, E4, G4, C5}, 1.8f, 0.35f);
        case GameSound::bossLabel:
            return synth::Chime(rate, {A3, E4, 2 * A3}, 0.12f, 1.0f);
        case GameSound::press:
            return synth::Pluck(rate, 1400, 0.04f, 1);
        case GameSound::buy:
            return synth::Chime(rate, {E6, B6}, 0.05f, 0.3f);
        case GameSound::refused:
            return synth::Pop(rate, 300, 170, 0.16f);
        case GameSound::skinChosen:
            return synth::Chime(rate, {C6, G6}, 0.05f, 0.4f);
        // Not a sound. With no default label here, a compiler that checks enum switches can point
        // out a new sound that has no recipe.
        case GameSound::count:
            break;
    }
    return {};
}

// Sounds not listed, such as buy and subLevelDone, take the default of gain 0.5 and two voices.
Voice VoiceOf(GameSound s) {
    switch (s) {
        case GameSound::ballOut:
            return {0.3f, 6};
        case GameSound::wallHit:
        case GameSound::ballHit:
        case GameSound::marbleLanding:
            return {0.4f, 4};
        case GameSound::finish:
            return {0.6f, 1};
        case GameSound::press:
            return {0.35f, 2};
        case GameSound::refused:
            return {0.5f, 2};
        case GameSound::cameraGlide:
        case GameSound::perfect:
        case GameSound::bossLabel:
        case GameSound::skinChosen:
            return {0.5f, 1};
        default:
            return {0.5f, 2};
    }
}

// The ids of the game's sounds in the current mixer, made on first use.
struct Bank {
    Mixer* mixer = nullptr;
    std::array<int, kSounds> ids{};
};

// Fills the bank again for a different mixer, and also for the same pointer when it holds no
// sounds, because the old ids would then mean nothing. With a null mixer the bank comes back as it
// was, so callers check the mixer before using an id.
Bank& SoundsIn(Mixer* m) {
    static Bank bank;
    if (m && (bank.mixer != m || m->soundCount() == 0)) {
        bank.mixer = m;
        for (int k = 0; k < kSounds; ++k) {
            const auto s = static_cast<GameSound>(k);
            bank.ids[k] = m->AddSound(Make(s, m->sampleRate()), VoiceOf(s).cap);
        }
    }
    return bank;
}

bool Dynamic(const engine::RigidBody* b) { return b && !b->isKinematic; }

}  // namespace

// A token bucket: time refills it at perSecond, up to burst, and each sound costs one token. With
// 0.5 tokens at 4 per second, 0.25 s later there are 1.5; one is taken and 0.5 stays. A refusal
// still banks the refill, so waiting is never lost.
bool GameAudio::RateLimit::Take(double now, float burst) {
    tokens = std::min(burst, tokens + static_cast<float>(now - last) * perSecond);
    last = now;
    if (tokens < 1) return false;
    tokens -= 1;
    return true;
}

// Does nothing when no component is live, so callers need not check. Pops take their own path
// because their pitch depends on the pops before them.
void GameAudio::Cue(GameSound sound) {
    if (!_live) return;
    if (sound == GameSound::ballOut)
        _live->PlayBallOut();
    else
        _live->Play(sound);
}

int GameAudio::MixerSound(GameSound sound) {
    Mixer* m = Audio::mixer();
    return m ? SoundsIn(m).ids[static_cast<int>(sound)] : -1;
}

bool GameAudio::SoundOn() { return storage::StoredSoundOn(); }

void GameAudio::SetSoundOn(bool on) {
    storage::StoreSoundOn(on);
    Audio::SetSoundOn(on);
}

// Before any other component's Start: the stored choice holds from the
// first sound of the scene on (a boss level's label sounds at start-up).
void GameAudio::Awake() {
    _live = this;
    Audio::SetSoundOn(SoundOn());
    // Makes the sounds now rather than in the middle of play at the first one needed.
    SoundsIn(Audio::mixer());
    // The general rate goes in first; the three lines after it replace it for their own sounds.
    for (RateLimit& l : _limits) l.perSecond = 4;
    Limit(GameSound::wallHit).perSecond = contactsPerSecond;
    Limit(GameSound::marbleLanding).perSecond = marblesPerSecond;
    Limit(GameSound::ballOut).perSecond = popsPerSecond;
    // The hook looks up the live component at each click and holds no pointer to this one.
    engine::Button::onAnyClick = [] { Cue(GameSound::press); };
}

void GameAudio::OnDestroy() {
    // If another instance has woken since, it owns both the pointer and the click hook, and they
    // must stay.
    if (_live != this) return;
    _live = nullptr;
    engine::Button::onAnyClick = nullptr;
}

double GameAudio::Now() const { return scene().clock().time(); }

// Impacts of balls on walls and on each other share the wall hits' limit.
GameAudio::RateLimit& GameAudio::Limit(GameSound sound) {
    return _limits[static_cast<int>(sound == GameSound::ballHit ? GameSound::wallHit : sound)];
}

// Steps a linear congruential generator and drops its low 8 bits, the least random ones. With a
// 32-bit state, 24 bits remain, which the division and the -1 map to -1 up to just under 1. A
// remainder of 12582912 gives 0.5, so an amount of 0.3 returns 0.15.
float GameAudio::Jitter(float amount) {
    _jitter = _jitter * 1664525u + 1013904223u;
    return amount * (static_cast<float>(_jitter >> 8) / 8388608.0f - 1);
}

void GameAudio::Play(GameSound sound) {
    Mixer* m = Audio::mixer();
    // The token is taken last, so a muted game does not use up the limit.
    if (!m || !Audio::audible() || !Limit(sound).Take(Now(), 2)) return;
    Audio::Play(SoundsIn(m).ids[static_cast<int>(sound)], VoiceOf(sound).gain);
    if (sound == GameSound::subLevelDone) Audio::Vibrate(40);
}

// A pop soon enough after the last one climbs a step, up to popTopStep; a longer pause starts
// again from 0.
int GameAudio::NextPopSteps() const {
    return Now() - _lastPop < popChainGap ? std::min(_popSteps + 1, popTopStep) : 0;
}

// popStep counts in semitones, twelve of which double the frequency: 6 semitones in all give
// 2^0.5, about 1.41.
float GameAudio::NextPopPitch() const {
    return std::pow(2.0f, static_cast<float>(NextPopSteps()) * popStep / 12);
}

void GameAudio::PlayBallOut() {
    Mixer* m = Audio::mixer();
    if (!m || !Audio::audible() || !Limit(GameSound::ballOut).Take(Now(), 3)) return;
    // The order matters. The pitch and the step count are both worked out from the previous pop,
    // so _lastPop changes last; set earlier, it would make every pop look like part of a chain.
    const float pitch = NextPopPitch();
    _popSteps = NextPopSteps();
    _lastPop = Now();
    Audio::Play(SoundsIn(m).ids[static_cast<int>(GameSound::ballOut)],
                VoiceOf(GameSound::ballOut).gain, pitch, Jitter(0.3f));
}

// Reads the last step's new contacts before the next one; only when an
// impact may sound, so a muted or quiet game pays nothing for it.
void GameAudio::FixedUpdate() {
    Mixer* m = Audio::mixer();
    if (!m || !Audio::audible()) return;
    auto* world = engine::PhysicsWorld::Of(scene());
    const bool map = gameSystem && gameSystem->GetGameState() == GameState::map;
    // Only peeks at what Take would find, without spending a token; PlayContact takes it once the
    // impact proves loud enough. With 0.2 tokens at 4 per second, 0.1 s later there is 0.6, so the
    // contacts are not even fetched.
    const RateLimit& limit = Limit(map ? GameSound::marbleLanding : GameSound::wallHit);
    if (!world || limit.tokens + static_cast<float>(Now() - limit.last) * limit.perSecond < 1)
        return;
    engine::PhysicsWorld::Contact contacts[2];
    const int n = world->NewContacts(0, contacts, 2);
    for (int i = 0; i < n; ++i) PlayContact(contacts[i], map);
}

void GameAudio::PlayContact(const engine::PhysicsWorld::Contact& c, bool map) {
    const bool ballOnBall = Dynamic(c.a) && Dynamic(c.b);
    // Starts as a marker for "no moving body" and ends as the lightest dynamic mass. The floor of
    // 1e-3 keeps the division below from blowing up on a massless body.
    float mass = 1e9f;
    for (const engine::RigidBody* b : {c.a, c.b})
        if (Dynamic(b)) mass = std::min(mass, std::max(b->mass, 1e-3f));
    if (mass >= 1e9f) return;
    // Impulse over mass is a change of speed, so light and heavy balls are judged alike: impulse
    // 0.5 on mass 0.1 gives 5. Quiet impacts leave before Take and cost no token.
    const float speed = c.impulse / mass;
    if (speed < quietSpeed) return;
    const GameSound sound = map          ? GameSound::marbleLanding
                            : ballOnBall ? GameSound::ballHit
                                         : GameSound::wallHit;
    if (!Limit(sound).Take(Now(), 3)) return;
    // Maps quietSpeed to 0 and loudSpeed to 1, so the two must differ. The gain then runs from 15%
    // to 100% of the voice's: a wall hit halfway between gets 0.4 * 0.575 = 0.23.
    const float loud = std::clamp((speed - quietSpeed) / (loudSpeed - quietSpeed), 0.0f, 1.0f);
    const float gain = VoiceOf(sound).gain * (0.15f + 0.85f * loud);
    // The pitch varies by up to 8% so repeated hits do not sound identical. The last argument
    // follows the contact's x, 10 giving 0.4, and stops at 0.8 from x = 20 outwards.
    Audio::Play(SoundsIn(Audio::mixer()).ids[static_cast<int>(sound)], gain, 1 + Jitter(0.08f),
                std::clamp(c.point.x / 25, -0.8f, 0.8f));
}
