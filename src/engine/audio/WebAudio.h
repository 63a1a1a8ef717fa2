#pragma once
// The browser's side of sound (nothing on other platforms). Browsers start
// an audio context suspended until the page gets a gesture; the page also
// should fall quiet while hidden.
namespace engine::web {

// Resumes the audio context on the first touch, click or key, suspends it
// while the page is hidden and resumes it when the page is shown again.
void WatchAudioContext();

// navigator.vibrate where the browser offers it.
void Vibrate(int milliseconds);

}  // namespace engine::web
