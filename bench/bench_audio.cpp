// Sound: the mixer's cost with every voice busy, and the contact scan's cost
// on a boss level with 500 balls.
//
//   bench_audio                              the benchmark cases
//   bench_audio --capture FILE [LEVEL [S]]   plays LEVEL (default 1) with the
//                                            solver for S seconds (default 40)
//                                            and writes the mix as a WAV file
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "autoplay/Autopilot.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "game/GameAudio.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "maze/Maze.h"
#include "session/GameSession.h"

using Clock = std::chrono::steady_clock;
using engine::Audio;
using engine::Mixer;

namespace {

constexpr int kRate = 48000;
constexpr float kDt = 1.0f / 60;

double Ms(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// All 24 voices kept busy with long sounds, rendered in buffers of 512
// frames as the device asks; the share of one core is the time spent per
// second of sound.
void MixAllVoicesBusy(benchmark::State& state) {
    Mixer m(kRate);
    const int long1 = m.AddSound(engine::synth::Cheer(kRate, {262, 330, 392}, 1.8f, 0.35f), 12);
    const int long2 = m.AddSound(engine::synth::Whoosh(kRate, 1.8f, 300, 2000), 12);
    std::vector<float> buf(2 * 512);
    for (int k = 0; k < 12; ++k) {
        m.Play(long1, 0.8f);
        m.Play(long2, 0.8f);
    }
    m.Render(buf.data(), 512);
    int busy = Mixer::kVoices;
    double seconds = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {  // a fresh pair every buffer: voices turn over too
            m.Play(long1, 0.8f, 0.9f + 0.01f * k, -0.5f);
            m.Play(long2, 0.8f, 1.1f, 0.5f);
        }
        const auto t0 = Clock::now();
        m.Render(buf.data(), 512);
        seconds += Ms(t0) / 1000;
        busy = std::min(busy, m.busyVoices());
        benchmark::DoNotOptimize(buf.data());
    }
    const double audio = static_cast<double>(state.iterations()) * 512 / kRate;
    state.counters["core_percent"] = 100 * seconds / audio;
    state.counters["min_busy_voices"] = busy;
}

// The game on a boss level with 500 balls, the solver turning. Each frame
// the contact scan the sounds use is timed on its own after the frame's
// step, as GameAudio runs it (the strongest two new contacts). Half-seconds
// alternate between sound on and muted (GameAudio then skips everything),
// so the two frame times are measured side by side.
void ContactScanBoss500(benchmark::State& state) {
    engine::Preferences::Open(":memory:");
    engine::Preferences::WriteInt("Level", 20);        // a boss level below the reduced mode
    engine::Preferences::WriteInt("BallsAdded", 360);  // 140 + 360 = 500 balls
    Audio::Start(Audio::Output::offline, kRate);
    std::vector<float> sound(2 * kRate / 60);
    GameSession session;
    session.Start();
    Autopilot pilot(session);
    for (int i = 0; i < 120; ++i) {
        pilot.Step(kDt);
        session.Frame(kDt);
    }
    std::vector<double> frame[2], scan;
    int found = 0, n = 0;
    for (auto _ : state) {
        const bool muted = (n++ / 30) % 2;  // half-seconds: both see the same steps
        Audio::SetForcedMute(muted);
        auto t0 = Clock::now();
        pilot.Step(kDt);
        session.Frame(kDt);
        frame[muted].push_back(Ms(t0));
        Audio::mixer()->Render(sound.data(), kRate / 60);
        engine::PhysicsWorld::Contact contacts[2];
        t0 = Clock::now();
        found += session.physics().NewContacts(0, contacts, 2);
        scan.push_back(Ms(t0));
    }
    state.counters["frame_ms_sound"] = Median(frame[0]);
    state.counters["frame_ms_muted"] = Median(frame[1]);
    state.counters["scan_ms"] = Median(scan);
    state.counters["scan_max_ms"] = *std::max_element(scan.begin(), scan.end());
    state.counters["manifolds"] = session.physics().bullet().getDispatcher()->getNumManifolds();
    state.counters["balls"] = session.gameMgr()->CurrentMaze()->GetTotalBalls();
    state.counters["scans_with_contacts"] = found > 0;
    session.scene().Clear();
    Audio::SetForcedMute(false);
    Audio::Stop();
    engine::Preferences::Close();
}

void WriteLe(std::FILE* f, std::uint32_t v, int bytes) { std::fwrite(&v, bytes, 1, f); }

// A 32-bit float WAV: what the mixer wrote, unrounded, so peaks read true.
bool WriteWav(const std::string& path, const std::vector<float>& stereo) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const auto data = static_cast<std::uint32_t>(stereo.size() * sizeof(float));
    std::fwrite("RIFF", 1, 4, f);
    WriteLe(f, 36 + data, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    WriteLe(f, 16, 4);
    WriteLe(f, 3, 2);  // IEEE float
    WriteLe(f, 2, 2);
    WriteLe(f, kRate, 4);
    WriteLe(f, kRate * 2 * 4, 4);
    WriteLe(f, 8, 2);
    WriteLe(f, 32, 2);
    std::fwrite("data", 1, 4, f);
    WriteLe(f, data, 4);
    std::fwrite(stereo.data(), sizeof(float), stereo.size(), f);
    return std::fclose(f) == 0;
}

int Capture(const std::string& path, int level, float seconds) {
    engine::Preferences::Open(":memory:");
    engine::Preferences::WriteInt("Level", level);
    engine::PublisherService::ResetForTests();
    Audio::Start(Audio::Output::offline, kRate);
    std::vector<float> mix, buf(2 * kRate / 60);
    int levels = 0;
    {
        GameSession session;
        session.Start();
        Autopilot pilot(session);
        pilot.onLevelDone = [&](const LevelReport&) { ++levels; };
        for (float t = 0; t < seconds; t += kDt) {
            pilot.Step(kDt);
            session.Frame(kDt);
            Audio::mixer()->Render(buf.data(), kRate / 60);
            mix.insert(mix.end(), buf.begin(), buf.end());
        }
        session.scene().Clear();
    }
    float peak = 0;
    for (float x : mix) peak = std::max(peak, std::abs(x));
    std::printf("capture: %s %.1f s, %d level(s) done, peak %.3f; plays:", path.c_str(), seconds,
                levels, peak);
    const char* names[] = {"ball out", "wall", "ball",  "marble", "sub-level", "glide", "perfect",
                           "finish",   "boss", "press", "buy",    "refused",   "skin"};
    for (int k = 0; k < static_cast<int>(GameSound::count); ++k)
        std::printf(" %s %llu", names[k],
                    static_cast<unsigned long long>(
                        Audio::mixer()->startedPlays(GameAudio::MixerSound(GameSound(k)))));
    std::printf("\n");
    Audio::Stop();
    engine::Preferences::Close();
    return WriteWav(path, mix) ? 0 : 1;
}

}  // namespace

BENCHMARK(MixAllVoicesBusy)->Name("Mix/AllVoicesBusy")->Iterations(20000);
BENCHMARK(ContactScanBoss500)
    ->Name("ContactScan/Boss500")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--capture") == 0)
        return Capture(argv[2], argc > 3 ? std::atoi(argv[3]) : 1,
                       argc > 4 ? static_cast<float>(std::atof(argv[4])) : 40);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
