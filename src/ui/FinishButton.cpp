#include "ui/FinishButton.h"

#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"

void FinishButton::Start() {
    gameObject()->GetComponent<engine::Button>()->AddListener([this] { HandleClick(); });
}

void FinishButton::HandleClick() {
    using engine::PublisherService;
    if (!isContinue)
        PublisherService::ReportLevelEnd(false, static_cast<float>(levelMgr->GetScore()));
    // The level moves on only here: the service calls back whether or not
    // an advert was shown.
    auto moveOn = _lifetime.Guard([this] {
        if (GameSystem* gameSystem = GameSystem::Find(scene())) gameSystem->InitGame(isContinue);
    });
    PublisherService::ShowInterstitialAd(std::move(moveOn), false);
}
