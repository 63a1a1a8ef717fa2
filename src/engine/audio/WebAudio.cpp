#include "engine/audio/WebAudio.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <vector>

#include "engine/audio/Mixer.h"

// The page's side lives in Module.mazeAudio: the context, the worklet's
// node, frames posted, the last read position the worklet reported (and
// its audio time then), the longest recent gap between feeds and the
// worklet's count of blocks it had to play short. The bodies are JavaScript.
// clang-format off
EM_JS(int, maze_audio_open, (int rate), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !Context.prototype || !("audioWorklet" in Context.prototype)) return 0;
    const context = new Context({sampleRate: rate, latencyHint: "interactive"});
    const audio = {context, node: null, written: 0, read: 0, readAt: 0, lastFeed: 0, longestMs: 0, gaps: 0};
    Module.mazeAudio = audio;
    // One writer (the port) and one reader (process) on the audio thread: a
    // plain ring, no locks. A block played short after sound began is a gap.
    const processor = `
class MazeRing extends AudioWorkletProcessor {
  constructor() {
    super();
    this.size = 1 << 16;
    this.left = new Float32Array(this.size);
    this.right = new Float32Array(this.size);
    this.written = 0; this.read = 0; this.gaps = 0; this.blocks = 0;
    this.port.onmessage = (e) => {
      const d = e.data, n = d.length >> 1, mask = this.size - 1;
      for (let i = 0; i < n; ++i) {
        const at = (this.written + i) & mask;
        this.left[at] = d[2 * i]; this.right[at] = d[2 * i + 1];
      }
      this.written += n;
      if (this.written - this.read > this.size) this.read = this.written - this.size;
    };
  }
  process(inputs, outputs) {
    const out = outputs[0], left = out[0], right = out[1] || out[0], n = left.length;
    const have = Math.min(n, this.written - this.read), mask = this.size - 1;
    for (let i = 0; i < have; ++i) {
      const at = (this.read + i) & mask;
      left[i] = this.left[at]; right[i] = this.right[at];
    }
    left.fill(0, have); right.fill(0, have);
    if (have < n && this.written > 0) ++this.gaps;
    this.read += have;
    if ((++this.blocks & 3) === 0) this.port.postMessage({read: this.read, at: currentTime, gaps: this.gaps});
    return true;
  }
}
registerProcessor("maze-ring", MazeRing);`;
    const url = URL.createObjectURL(new Blob([processor], {type: "text/javascript"}));
    context.audioWorklet.addModule(url).then(() => {
        const node = new AudioWorkletNode(context, "maze-ring", {numberOfInputs: 0, outputChannelCount: [2]});
        node.port.onmessage = (e) => {
            audio.read = e.data.read;
            audio.readAt = e.data.at;
            audio.gaps = e.data.gaps;
        };
        node.connect(context.destination);
        audio.node = node;
    }).catch((e) => console.warn("no sound: " + e));
    return 1;
});

// Frames to render now: enough for twice the longest recent gap between
// feeds and a little more, at least 100 ms, at most half a second.
EM_JS(int, maze_audio_wanted, (), {
    const audio = Module.mazeAudio;
    if (!audio || !audio.node || audio.context.state !== "running") return 0;
    const now = performance.now();
    if (audio.lastFeed) audio.longestMs = Math.max(now - audio.lastFeed, audio.longestMs * 0.99);
    audio.lastFeed = now;
    // The worklet's last report, moved on by the audio clock since: the
    // report itself may have waited behind a long frame.
    const rate = audio.context.sampleRate;
    const since = Math.max(0, audio.context.currentTime - audio.readAt);
    const played = Math.min(audio.written, audio.read + since * rate);
    const target = Math.min(0.5, Math.max(0.1, (2 * audio.longestMs) / 1000 + 0.05)) * rate;
    return Math.max(0, Math.min(Math.round(target - (audio.written - played)), rate)) | 0;
});

EM_JS(void, maze_audio_post, (const float* samples, int frames), {
    const audio = Module.mazeAudio;
    const data = HEAPF32.slice(samples >> 2, (samples >> 2) + 2 * frames);
    audio.node.port.postMessage(data, [data.buffer]);
    audio.written += frames;
});

EM_JS(void, maze_audio_close, (), {
    const audio = Module.mazeAudio;
    if (!audio) return;
    if (audio.node) audio.node.disconnect();
    audio.context.close();
    Module.mazeAudio = null;
});

// Listeners are added once; the first touch, click or key starts the
// context (while the page is shown).
EM_JS(void, maze_watch_audio_context, (), {
    if (Module.mazeAudioWatched) return;
    Module.mazeAudioWatched = true;
    const context = () => Module.mazeAudio && Module.mazeAudio.context;
    let unlocked = false;
    // Some browsers let a page play before any gesture; this game waits for the touch everywhere.
    if (context() && context().state === "running") context().suspend();
    const unlock = () => {
        unlocked = true;
        const c = context();
        if (c && c.state !== "running" && document.visibilityState !== "hidden") c.resume();
    };
    for (const type of ["touchstart", "touchend", "pointerdown", "mousedown", "keydown"])
        window.addEventListener(type, unlock, {capture: true, passive: true});
    document.addEventListener("visibilitychange", () => {
        const c = context();
        if (!c) return;
        if (document.visibilityState === "hidden") c.suspend();
        else if (unlocked) c.resume();
    });
});

EM_JS(void, maze_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on

namespace engine::web {

namespace {
Mixer* g_mixer = nullptr;
std::vector<float> g_block;
}  // namespace

bool OpenOutput(Mixer& mixer) {
    if (!maze_audio_open(mixer.sampleRate())) return false;
    g_mixer = &mixer;
    return true;
}

void FeedOutput() {
    if (!g_mixer) return;
    const int frames = maze_audio_wanted();
    if (frames <= 0) return;
    g_block.resize(static_cast<size_t>(frames) * 2);
    g_mixer->Render(g_block.data(), frames);
    maze_audio_post(g_block.data(), frames);
}

void CloseOutput() {
    if (!g_mixer) return;
    maze_audio_close();
    g_mixer = nullptr;
}

void WatchAudioContext() { maze_watch_audio_context(); }
void Vibrate(int milliseconds) { maze_vibrate(milliseconds); }

}  // namespace engine::web

#else

namespace engine::web {
bool OpenOutput(Mixer&) { return false; }
void FeedOutput() {}
void CloseOutput() {}
void WatchAudioContext() {}
void Vibrate(int) {}
}  // namespace engine::web

#endif
