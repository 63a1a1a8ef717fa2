// The game's sounds in the real scene, with the mixer rendered offline:
// exits pop at once and climb in pitch, a burst of exits stays within the
// voices and under full scale, a muted game is silent, and the sound switch
// is kept across a restart while --mute only silences its own run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/Autopilot.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/GameAudio.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "maze/Maze.h"
#include "session/GameSession.h"
#include "session/Options.h"
#include "storage/PrefKeys.h"
#include "support/TempFile.h"
#include "ui/SoundButton.h"

using engine::Audio;
using engine::Mixer;
using engine::Preferences;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kAudioFrame = 48000 / 60;

// The game on level 1, its sound going to an offline mixer rendered one
// game frame at a time.
struct Played {
    GameSession session;
    std::vector<float> buf = std::vector<float>(2 * kAudioFrame);
    float peak = 0;
    double energy = 0;
    int maxBusy = 0, maxPops = 0;

    explicit Played(const std::string& prefs = ":memory:", bool forcedMute = false) {
        Preferences::Open(prefs);
        engine::PublisherService::ResetForTests();
        Audio::Start(Audio::Output::offline);
        Audio::SetForcedMute(forcedMute);
        session.Start();
        session.Frame(kDt);
    }
    ~Played() {
        session.scene().Clear();
        Audio::SetForcedMute(false);
        Audio::Stop();
        Preferences::Close();
    }
    Mixer& mixer() { return *Audio::mixer(); }
    int pops() { return mixer().busyVoices(GameAudio::MixerSound(GameSound::ballOut)); }
    // One frame of the game and then one of sound.
    void Frame() {
        session.Frame(kDt);
        mixer().Render(buf.data(), kAudioFrame);
        for (float x : buf) {
            peak = std::max(peak, std::abs(x));
            energy += static_cast<double>(x) * x;
        }
        maxBusy = std::max(maxBusy, mixer().busyVoices());
        maxPops = std::max(maxPops, pops());
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kDt) Frame();
    }
    // Pitch of the newest pop that is sounding, or 0.
    float NewestPopPitch() {
        const int pop = GameAudio::MixerSound(GameSound::ballOut);
        const Mixer::VoiceState* newest = nullptr;
        for (int i = 0; i < Mixer::kVoices; ++i) {
            const auto& v = mixer().voice(i);
            if (v.sound == pop && (!newest || v.serial > newest->serial)) newest = &v;
        }
        return newest ? newest->pitch : 0;
    }
    // The switch sits on the start menu, shown once the map has closed.
    SoundButton* soundButton() {
        if (session.gameSystem()->GetGameState() == GameState::map) {
            session.gameSystem()->StartLevel();
            Frame();
        }
        return session.scene().FindObjectOfType<SoundButton>();
    }
};

}  // namespace

TEST(GameAudio, TheFirstBallToLeaveTheMazePopsWithinTheFrame) {
    Played game;
    game.session.gameSystem()->StartLevel();
    Autopilot pilot(game.session);
    Maze* maze = game.session.gameMgr()->CurrentMaze();
    ASSERT_NE(maze, nullptr);
    int frames = 0;
    for (; frames < 60 * 60 && maze->GetCompleteBalls() == 0; ++frames) {
        pilot.Step(kDt);
        game.Frame();
        if (maze->GetCompleteBalls() == 0) {
            ASSERT_EQ(game.pops(), 0) << frames;
        }
    }
    ASSERT_GT(maze->GetCompleteBalls(), 0) << "no ball left level 1 in a minute";
    EXPECT_GT(frames, 30);  // it had to roll out first
    EXPECT_GT(game.pops(), 0);
    EXPECT_GT(game.energy, 0.0);
    // The walls and the other balls were heard on the way, but sparingly.
    EXPECT_LE(game.maxBusy, Mixer::kVoices);
}

TEST(GameAudio, FiveHundredExitsInASecondStayWithinTheVoicesAndUnderFullScale) {
    Played game;
    game.session.gameSystem()->StartLevel();
    for (int f = 0; f < 60; ++f) {
        for (int k = 0; k < 9; ++k) GameAudio::Cue(GameSound::ballOut);
        if (f == 20) GameAudio::Cue(GameSound::finish);
        if (f == 30) GameAudio::Cue(GameSound::subLevelDone);
        game.Frame();
    }
    const auto* audio = game.session.scene().FindObjectOfType<GameAudio>();
    EXPECT_LE(game.maxBusy, Mixer::kVoices);
    EXPECT_LE(game.maxPops, 6);
    EXPECT_LE(game.peak, 1.0f);
    EXPECT_GT(game.peak, 0.1f);
    // The pops are rate limited: about popsPerSecond of them, not 500.
    EXPECT_LE(game.mixer().startedPlays(GameAudio::MixerSound(GameSound::ballOut)),
              static_cast<std::uint64_t>(audio->popsPerSecond + 10));
}

TEST(GameAudio, SuccessivePopsClimbAndStartLowAgainAfterAPause) {
    Played game;
    std::vector<float> pitches;
    for (int k = 0; k < 8; ++k) {
        GameAudio::Cue(GameSound::ballOut);
        game.Frame();
        pitches.push_back(game.NewestPopPitch());
        game.Run(0.1f);
    }
    for (size_t k = 1; k < pitches.size(); ++k) EXPECT_GT(pitches[k], pitches[k - 1]) << k;
    EXPECT_FLOAT_EQ(pitches.front(), 1.0f);
    game.Run(1.0f);
    GameAudio::Cue(GameSound::ballOut);
    game.Frame();
    EXPECT_FLOAT_EQ(game.NewestPopPitch(), 1.0f);
}

TEST(GameAudio, AMutedGameWritesSilence) {
    struct Case {
        const char* name;
        bool storedOn;
        bool forcedMute;
        int level;  // 20: a boss level, whose label sounds at start-up
    };
    for (const Case c : {Case{"switched off", false, false, 1}, Case{"--mute", true, true, 1},
                         Case{"switched off, boss", false, false, 20}}) {
        SCOPED_TRACE(c.name);
        const std::string path = testing_support::FreshPath(std::string(c.name) + ".db");
        Preferences::Open(path);
        Preferences::WriteInt(keys::SoundOn, c.storedOn ? 1 : 0);
        Preferences::WriteInt("Level", c.level);
        Preferences::Close();
        Played game(path, c.forcedMute);
        game.session.gameSystem()->StartLevel();
        Autopilot pilot(game.session);
        for (int f = 0; f < 60 * 8; ++f) {
            if (f % 10 == 0) GameAudio::Cue(GameSound::ballOut);
            if (f == 100) GameAudio::Cue(GameSound::finish);
            pilot.Step(kDt);
            game.Frame();
        }
        EXPECT_EQ(game.energy, 0.0);
        EXPECT_EQ(game.mixer().busyVoices(), 0);
        EXPECT_EQ(Preferences::ReadInt(keys::SoundOn, -1), c.storedOn ? 1 : 0);
    }
}

TEST(GameAudio, TheSoundSwitchSurvivesARestartAndMuteWinsOnlyForItsRun) {
    const std::string path = testing_support::FreshPath("prefs.db");
    auto caption = [](Played& g) { return g.soundButton()->caption->text; };
    {
        Played game(path);
        ASSERT_NE(game.soundButton(), nullptr);
        EXPECT_EQ(caption(game), "Sound");
        EXPECT_FALSE(game.mixer().muted());
        game.soundButton()->gameObject()->GetComponent<engine::Button>()->Click();
        EXPECT_TRUE(game.mixer().muted());
        EXPECT_EQ(caption(game), "Muted");
    }
    {
        Played game(path);
        EXPECT_TRUE(game.mixer().muted());
        EXPECT_EQ(caption(game), "Muted");
        game.soundButton()->gameObject()->GetComponent<engine::Button>()->Click();
        EXPECT_FALSE(game.mixer().muted());
    }
    {
        ParseResult r = ParseOptions({"--mute"});
        ASSERT_TRUE(r.error.empty());
        Played game(path, r.options.mute);
        EXPECT_TRUE(game.mixer().muted());
        EXPECT_EQ(caption(game), "Sound");  // the player's choice is still on
    }
    {
        Played game(path);
        EXPECT_FALSE(game.mixer().muted());
        EXPECT_EQ(Preferences::ReadInt(keys::SoundOn, -1), 1);
    }
}

// The program itself, with SDL's disk driver standing in for a sound card:
// a device opened shows as a file. Only a shown window opens one.
TEST(GameAudio, OnlyAShownWindowOpensTheAudioDeviceAndNoDeviceIsOneLine) {
    struct Case {
        const char* flags;
        const char* driver;
        bool opens;
        int audioLines;  // lines of stderr about sound
    };
    const Case cases[] = {
        {"--frames 30", "disk", true, 0},
        {"--frames 30 --mute", "disk", false, 0},
        {"--headless --frames 30", "disk", false, 0},
        {"--screenshot SHOT --at 0.1", "disk", false, 0},
        {"--frames 30", "none_such", false, 1},
    };
    const std::string dir = std::filesystem::path(testing_support::FreshPath("x")).parent_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const std::string raw = dir + "/sound.raw", err = dir + "/err.txt";
        std::filesystem::remove(raw);
        std::string flags = c.flags;
        if (auto at = flags.find("SHOT"); at != std::string::npos)
            flags.replace(at, 4, dir + "/shot.png");
        const std::string cmd =
            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "
            "SDL_AUDIODRIVER=" +
            std::string(c.driver) + " SDL_DISKAUDIOFILE=" + raw + " " + MAZEGAME_BIN + " " + flags +
            " --prefs " + dir + "/prefs.db >/dev/null 2>" + err;
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        EXPECT_EQ(std::filesystem::exists(raw), c.opens);
        int lines = 0;
        for (const std::string& line : testing_support::ReadLines(err))
            lines += line.find("audio") != std::string::npos;
        EXPECT_EQ(lines, c.audioLines);
    }
}
