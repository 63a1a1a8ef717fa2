#pragma once
// The process's sound output: one mixer and, where there is one, one audio
// device that pulls from it. Components queue plays here from the game
// thread; without a mixer (headless runs, screenshots) a play does nothing.
//
// Silence has two switches: the player's sound toggle (SetSoundOn) and a
// mute for this run only (SetForcedMute, the command line's); either one
// silences, and the toggle is still remembered under a forced mute.
#include <memory>

#include "engine/audio/Mixer.h"

namespace engine {

class Audio {
public:
    enum class Output {
        none,     // no mixer: nothing is made or played
        offline,  // a mixer that only its caller renders (tests, captures)
        device,   // the system's default output; silent when there is none
    };

    // Replaces any previous output. With `device` and no usable output the
    // game runs silent and says so once on stderr.
    static void Start(Output output, int sampleRate = 48000);
    static void Stop();

    static Mixer* mixer();
    static bool deviceOpen();
    // Once a frame: an output fed by the game (the browser's) gets what it
    // needs until the next frame.
    static void Feed();

    static void SetSoundOn(bool on);
    static void SetForcedMute(bool mute);
    static bool soundOn();
    static bool audible();

    // Queues a play on the mixer (see Mixer::Play); false when not queued.
    static bool Play(int sound, float gain = 1, float pitch = 1, float pan = 0);

    // A short buzz of the device where the platform has one (the browser's
    // vibration); nothing while not audible.
    static void Vibrate(int milliseconds);

private:
    static void ApplyMute();
};

}  // namespace engine
