#include "session/PanelOpener.h"

#include <algorithm>
#include <charconv>

#include "assembly/BuiltParts.h"
#include "common/Cohort.h"
#include "engine/platform/Clock.h"
#include "engine/platform/LeaderboardService.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/ui/Button.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "maze/Ball.h"
#include "maze/Maze.h"
#include "progression/IncrementalFeature.h"
#include "progression/SkinsFeature.h"
#include "session/GameSession.h"
#include "storage/LongValue.h"
#include "storage/PrefKeys.h"
#include "storage/StoredValues.h"
#include "ui/GDPROpenButton.h"
#include "ui/PlusLiveButton.h"
#include "ui/UIMgr.h"

using engine::PublisherService;

namespace {

// Screens of the level itself; the others open from the start menu or are the map.
bool InLevel(const std::string& n) {
    return n == "play" || n == "transition" || n == "finish" || n == "altfinish" ||
           n == "interstitial" || n == "rewarded";
}

void Press(engine::SceneObject* o) {
    if (!o) return;
    if (auto* b = o->GetComponent<engine::Button>()) b->Click();
}

}  // namespace

PanelOpener::PanelOpener(const std::string& screen) {
    const auto colon = screen.find(':');
    _name = screen.substr(0, colon);
    if (colon == std::string::npos) return;
    // A level part that is no level in range makes the screen unknown.
    const char* from = screen.data() + colon + 1;
    const char* end = screen.data() + screen.size();
    int level = 0;
    const auto [p, ec] = std::from_chars(from, end, level);
    if (ec == std::errc() && p == end && level >= 1 && level <= storage::kMaxLevel)
        _level = level;
    else
        _name.clear();
}

const std::vector<std::string>& PanelOpener::Names() {
    static const std::vector<std::string> names = {
        "start",     "consent",     "play",    "transition",   "finish",
        "altfinish", "map",         "skins",   "upgrades",     "offline",
        "settings",  "leaderboard", "privacy", "interstitial", "rewarded"};
    return names;
}

bool PanelOpener::Knows(const std::string& screen) {
    const PanelOpener probe(screen);
    const auto& n = Names();
    return std::find(n.begin(), n.end(), probe._name) != n.end();
}

void PanelOpener::Prepare() const {
    using engine::Preferences;
    const auto launch = PublisherService::RequestCohort().value_or("");
    auto add = [&](const char* flag) {
        if (launch.find(flag) == std::string::npos)
            PublisherService::SetLaunchCohort(launch + (launch.empty() ? "" : " ") + flag);
    };
    if (_level > 0) {
        storage::StoreLevelAndPassed(_level, _level - 1);
    }
    if (_name == "skins") {
        add(cohort::BSkins);
        if (storage::StoredMaxPassedLevel() < 12)
            storage::StoreLevelAndPassed(storage::StoredLevel(), 12);
    }
    if (_name == "upgrades" || _name == "offline") {
        add(cohort::Incremental);
        if (IncrementalFeature::GetTotalMoney() < 2500) storage::StoreTotalMoney(2500);
    }
    if (_name == "offline") {
        // The last check an hour ago: the pop-up shows what was earned since.
        const int now = storage::MinutesFromLocalMillis(engine::Clock::RealLocalMillisSinceEpoch());
        storage::StoreOfflineTimestamp(now - 60);
    }
    if (_name == "rewarded" || _name == "altfinish") {
        engine::PublisherSettings s = PublisherService::Settings();
        s.adsReady = true;
        PublisherService::Configure(s);
    }
}

void PanelOpener::PourBalls(GameSession& session) {
    GameMgr* game = session.gameMgr();
    Maze* maze = game ? game->CurrentMaze() : nullptr;
    if (!maze || !maze->IsActive() || game->isInTransition()) return;
    const engine::Vec3 below = maze->transform()->position() - engine::Vec3(0, 200, 0);
    for (Ball* b : maze->ballsList) b->transform()->SetPosition(below);
}

void PanelOpener::Step(GameSession& session) {
    GameSystem* system = session.gameSystem();
    // Start-up opens the map during the first frame; act after it.
    if (_reached || !system || session.clock().frameCount() < 2) return;
    if (_name != "consent" && PublisherService::Overlays().privacyBanner)
        PublisherService::AnswerPrivacyBanner();
    if (_name == "map") {
        _reached = true;
        return;
    }
    if (system->GetGameState() == GameState::map) {
        system->StartLevel();
        return;
    }
    Reach(session);
}

void PanelOpener::Reach(GameSession& session) {
    GameSystem* system = session.gameSystem();
    UIMgr* ui = BuiltUIMgr(*system);
    GameMgr* game = session.gameMgr();
    if (!InLevel(_name)) {
        _reached = true;
        if (_name == "settings") ui->ShowSettings();
        if (_name == "leaderboard") engine::LeaderboardService::OpenLeaderboard();
        if (_name == "skins")
            if (auto* skins = session.scene().FindObjectOfType<SkinsFeature>()) skins->OpenMenu();
        if (_name == "privacy")
            if (auto* privacy = session.scene().FindObjectOfType<GDPROpenButton>())
                Press(privacy->gameObject());
        return;
    }
    if (system->GetGameState() == GameState::home) {
        system->HandleDelta(0.001f);  // the first touch of the maze starts the level
        return;
    }
    if (_name == "play") {
        _reached = true;
        return;
    }
    if (_name == "transition") {
        if (game->isInTransition()) _reached = true;
        PourBalls(session);
        return;
    }
    if (system->GetGameState() != GameState::finish) {
        PourBalls(session);
        return;
    }
    if (_name == "finish") {
        _reached = true;
    } else if (_name == "altfinish") {
        LevelMgr* lm = session.levelMgr();
        ui->ShowAltFinishMenu(lm->GetLevelScore(), [lm] { lm->DoubleLevelScore(); });
        _reached = true;
    } else if (_name == "interstitial") {
        if (game->continueButton && game->continueButton->activeInHierarchy()) {
            Press(game->continueButton);
            _reached = true;
        }
    } else if (_name == "rewarded") {
        for (PlusLiveButton* offer : {BuiltDoubleBallsButton(*game), BuiltAddBallsButton(*game)})
            if (offer && offer->gameObject()->activeInHierarchy() && !_acted) {
                Press(offer->gameObject());
                _acted = _reached = true;
            }
    }
}
