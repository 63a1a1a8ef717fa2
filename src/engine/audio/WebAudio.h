#pragma once
// The browser's side of sound (nothing on other platforms). The mixer's
// output goes to an AudioWorklet: every frame the game renders what the
// worklet will need until the next frame, plus a margin that grows with the
// longest recent frame, and posts it through the worklet's message port;
// the worklet plays from its own ring, so a long frame of the page does
// not cut the sound. Browsers start an audio context suspended until the
// page gets a gesture; the page also falls quiet while hidden.
namespace engine {
class Mixer;
}

namespace engine::web {

// Makes the audio context and its worklet (ready a little later); false
// where the browser has no AudioWorklet.
bool OpenOutput(Mixer& mixer);
// Renders and posts what the worklet is about to run short of.
void FeedOutput();
void CloseOutput();

// Resumes the audio context on the first touch, click or key, suspends it
// while the page is hidden and resumes it when the page is shown again.
void WatchAudioContext();

// navigator.vibrate where the browser offers it.
void Vibrate(int milliseconds);

}  // namespace engine::web
