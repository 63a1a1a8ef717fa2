#include "engine/audio/Audio.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/audio/WebAudio.h"

namespace engine {

namespace {

struct State {
    std::unique_ptr<Mixer> mixer;
    SDL_AudioDeviceID device = 0;
    bool webOutput = false;
    bool soundOn = true;
    bool forcedMute = false;
    bool warned = false;
};

State& S() {
    static State s;
    return s;
}

void Pull(void* userdata, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(userdata);
    // Turns bytes into stereo frames: 4096 bytes are 512 frames of two 4-byte floats.
    mixer->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void SayOnce(const char* why) {
    if (S().warned) return;
    S().warned = true;
    std::fprintf(stderr, "audio: no output device (%s); playing silent\n", why);
}

// Sound libraries under SDL print their own lines when there is no device;
// the one line of SayOnce is enough, so stderr is closed while they try.
class QuietStderr {
public:
#ifndef __EMSCRIPTEN__
    // Keeps a copy of stderr so the destructor can put it back; if /dev/null will not open, stderr
    // is left as it was.
    QuietStderr() : _saved(dup(2)) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
    }
    ~QuietStderr() {
        if (_saved < 0) return;
        dup2(_saved, 2);
        close(_saved);
    }

private:
    int _saved;
#endif
};

// On failure the error is copied before the subsystem is shut down. On success the subsystem stays
// up, and Stop must release it.
SDL_AudioDeviceID TryOpen(Mixer& mixer, std::string& error) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = Pull;
    want.userdata = &mixer;
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return id;
}

// Opens the default output as float stereo at the mixer's rate; SDL converts
// when the hardware wants another format. A browser plays through the
// page's AudioWorklet instead: SDL's output there is fed from the page's
// main thread, so every long frame would cut the sound.
SDL_AudioDeviceID OpenDevice(Mixer& mixer) {
#ifdef __EMSCRIPTEN__
    if (web::OpenOutput(mixer)) {
        S().webOutput = true;
        web::WatchAudioContext();
        return 0;
    }
#endif
    std::string error;
    const SDL_AudioDeviceID id = TryOpen(mixer, error);
    if (id == 0) {
        SayOnce(error.c_str());
        return 0;
    }
    SDL_PauseAudioDevice(id, 0);
    web::WatchAudioContext();
    return id;
}

}  // namespace

void Audio::Start(Output output, int sampleRate) {
    Stop();
    if (output == Output::none) return;
    S().mixer = std::make_unique<Mixer>(sampleRate);
    // A new mixer knows nothing of the switches, so it is told before the device starts pulling.
    ApplyMute();
    if (output == Output::device) S().device = OpenDevice(*S().mixer);
}

void Audio::Stop() {
    if (S().webOutput) {
        web::CloseOutput();
        S().webOutput = false;
    }
    if (S().device) {
        SDL_CloseAudioDevice(S().device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        S().device = 0;
    }
    S().mixer.reset();
}

Mixer* Audio::mixer() { return S().mixer.get(); }
bool Audio::deviceOpen() { return S().device != 0 || S().webOutput; }

void Audio::Feed() {
    if (S().webOutput) web::FeedOutput();
}

void Audio::SetSoundOn(bool on) {
    S().soundOn = on;
    ApplyMute();
}

void Audio::SetForcedMute(bool mute) {
    S().forcedMute = mute;
    ApplyMute();
}

bool Audio::soundOn() { return S().soundOn; }
bool Audio::audible() { return S().soundOn && !S().forcedMute; }

void Audio::ApplyMute() {
    if (S().mixer) S().mixer->SetMuted(!audible());
}

bool Audio::Play(int sound, float gain, float pitch, float pan) {
    Mixer* m = mixer();
    // While muted a sound is refused, not started silently, so it will not be heard partway
    // through after unmuting.
    return m && audible() && m->Play(sound, gain, pitch, pan);
}

void Audio::Vibrate(int milliseconds) {
    if (audible()) web::Vibrate(milliseconds);
}

}  // namespace engine
