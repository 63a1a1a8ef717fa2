#pragma once
// Short sounds made from a few lines of arithmetic, at a given sample rate,
// mono, peak-normalised to 1 (the player's gain is applied when played).
// They are made once at start-up; nothing is read from files. The noise is
// the synthesiser's own, so making sounds draws nothing from the game's
// shared random sequence.
#include <vector>

namespace engine::synth {

// A plucked string (Karplus-Strong): a burst of noise circulating through a
// delay line of one period with a damping average; bright at the start,
// mellow as it dies. `damping` 0..1: higher dies sooner.
std::vector<float> Pluck(int rate, float hz, float seconds, float damping);

// A soft pop: a sine whose pitch slides from `fromHz` to `toHz`, a quick
// swell and a fast decay, with a little second harmonic for body.
std::vector<float> Pop(int rate, float fromHz, float toHz, float seconds);

// Bell-like notes struck one after another every `spacing` seconds, each
// ringing for `ring` seconds (a sine and a quieter inharmonic partial).
std::vector<float> Chime(int rate, const std::vector<float>& notesHz, float spacing, float ring);

// Noise through a resonant band-pass whose centre sweeps from `lowHz` up to
// `highHz` and back, under a rise-and-fall envelope: air rushing past.
std::vector<float> Whoosh(int rate, float seconds, float lowHz, float highHz);

// A cheer: the notes of a chord entering one by one with a slight vibrato,
// over a bed of fluttering noise (`noise` 0..1 its share).
std::vector<float> Cheer(int rate, const std::vector<float>& chordHz, float seconds, float noise);

// Scales so that the largest magnitude is `peak`.
void Normalize(std::vector<float>& samples, float peak = 1);

}  // namespace engine::synth
