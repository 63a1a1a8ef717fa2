/*
 * Opens a named panel in two stages. Prepare raises stored values and adds the cohort flag the
 * panel needs; Step then waits out start-up, leaves the map and acts a single time. The upgrades
 * and offline panels have no branch in Step and rest on what Prepare set.
 */
#include "app/PanelOpener.h"

#include "app/GameSession.h"
#include "engine/platform/Clock.h"
#include "engine/platform/LeaderboardService.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/ui/Button.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "meta/IncrementalFeature.h"
#include "meta/SkinsFeature.h"
#include "storage/LongValue.h"
#include "ui/UIMgr.h"

PanelOpener::PanelOpener(std::string panel) : _panel(std::move(panel)) {}

void PanelOpener::Prepare() const {
    using engine::Preferences;
    const auto cohort = engine::PublisherService::RequestCohort().value_or("");
    // Appends the flag after a space unless the cohort text already contains it, so flags given at
    // launch are kept.
    auto add = [&](const char* flag) {
        if (cohort.find(flag) == std::string::npos)
            engine::PublisherService::SetLaunchCohort(cohort + (cohort.empty() ? "" : " ") + flag);
    };
    if (_panel == "skins") {
        add("BSkins");
        // Only ever raised: 5 becomes 12, while 20 stays.
        if (Preferences::ReadInt("MaxPassedLevel", 0) < 12)
            Preferences::WriteInt("MaxPassedLevel", 12);
    }
    if (_panel == "upgrades" || _panel == "offline") {
        add("Incremental");
        if (IncrementalFeature::GetTotalMoney() < 2500)
            storage::WriteLong(IncrementalFeature::TotalMoney, 2500);
    }
    if (_panel == "offline") {
        // The last check an hour ago: the pop-up shows what was earned since.
        const int now = storage::MinutesFromLocalMillis(engine::Clock::RealLocalMillisSinceEpoch());
        Preferences::WriteInt(IncrementalFeature::OfflineTimestamp, now - 60);
    }
}

void PanelOpener::Step(GameSession& session) {
    GameSystem* system = session.gameSystem();
    // Start-up opens the map during the first frame; act after it.
    if (_done || !system || session.clock().frameCount() < 2) return;
    // Done is not set yet, so the next call looks at the state again and goes on once the map is
    // left.
    if (system->GetGameState() == GameState::map) {
        system->StartLevel();
        return;
    }
    _done = true;
    // A privacy banner that is up is answered before the panel opens.
    if (engine::PublisherService::Overlays().privacyBanner)
        engine::PublisherService::AnswerPrivacyBanner();
    UIMgr* ui = system->uiMgr;
    if (_panel == "settings") ui->ShowSettings();
    if (_panel == "leaderboard") engine::LeaderboardService::OpenLeaderboard();
    if (_panel == "skins")
        if (auto* skins = session.scene().FindObjectOfType<SkinsFeature>()) skins->OpenMenu();
}
