/*
 * Switches screens by setting scene objects active or inactive, and runs the two timed labels as
 * coroutines that advance by the scene clock's frame time. The four menus replace one another
 * through ShowOnly, while the skins, settings and offline bonus panels are toggled separately on
 * top. The promotion tile has to be kept in step by hand: methods that cover or leave the start
 * menu hide it, and those that return there ask for it again through ShowCrossPromotion.
 */
#include "ui/UIMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/PublisherService.h"
#include "engine/scene/Scene.h"
#include "game/GameAudio.h"
#include "ui/PlusLiveButton.h"

using engine::PublisherService;

namespace {

constexpr engine::Rgba kBossLabelGrey{60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1};

// Fades in over the first fifth of the banner's run and out over the last.
float PerfectAlpha(float t) {
    if (t < 0.2f) return t * 5;
    // Falls from 1 at 0.8 to 0 at 1; at 0.9 it gives 0.5.
    if (t > 0.8f) return (t - 0.8f) * -5 + 1;
    return 1;
}

// A swing around -30 degrees whose amplitude shrinks as the label grows.
float BossLabelAngle(float t) {
    // Also keeps t = 0 away from the division below. The swing's amplitude works out to 1/t
    // degrees: nearly 10 just after 0.1, 2 at 0.5 and half a degree at 2.
    if (t <= 0.1f) return -30;
    return std::sin(t * 20) * 10 / (t * 10) - 30;
}

}  // namespace

void UIMgr::ShowCrossPromotion() {
    // Not over a panel that dims the screen: the tile is drawn above it.
    if ((offlineBonusPopup && offlineBonusPopup->activeSelf()) ||
        (settingsMenu && settingsMenu->activeSelf()))
        return;
    PublisherService::ShowCrossPromotion(
        _lifetime.Guard([this](const std::string& asset) { OnCrossPromoSuccess(asset); }),
        _lifetime.Guard([this] { OnCrossPromoFail(); }));
}

void UIMgr::OnCrossPromoSuccess(const std::string&) {}
void UIMgr::OnCrossPromoFail() {}

// startMenu, gameMenu, finishMenu, altFinishMenu in this order, menu alone on.
void UIMgr::ShowOnly(engine::SceneObject* menu) {
    for (engine::SceneObject* m : {startMenu, gameMenu, finishMenu, altFinishMenu})
        m->SetActive(m == menu);
}

void UIMgr::ShowStartMenu() {
    gameView->SetActive(true);
    mapView->SetActive(false);
    PublisherService::ShowPrivacyBanner();
    ShowOnly(startMenu);
    skinsMenu->SetActive(false);
    ShowCrossPromotion();
}

void UIMgr::ShowMap() {
    gameView->SetActive(false);
    mapView->SetActive(true);
    PublisherService::HideCrossPromotion();
}

void UIMgr::ShowGameMenu() {
    PublisherService::HideCrossPromotion();
    ShowOnly(gameMenu);
}

void UIMgr::ShowFinishMenu() { ShowOnly(finishMenu); }

void UIMgr::ShowAltFinishMenu(std::int64_t levelScore, std::function<void()> doubleCallback) {
    const std::string income = "+$" + std::to_string(levelScore);
    incomeOutput->text = income;
    ShowOnly(altFinishMenu);
    engine::SceneObject* offer = plusLiveButton->gameObject();
    if (!PublisherService::IsRewardedAdReady()) {
        // The button is reused between finishes, so both branches set its state rather than rely
        // on the last one.
        offer->SetActive(false);
        return;
    }
    offer->SetActive(true);
    plusLiveButton->Init([] {},
                         [this, income, doubleCallback = std::move(doubleCallback)] {
                             // Built from the captured income, not from the label's current text,
                             // so the suffix cannot pile up. An empty doubleCallback is allowed.
                             incomeOutput->text = income + " x2";
                             if (doubleCallback) doubleCallback();
                         });
}

void UIMgr::ShowSettings() {
    // Nothing in this class lowers the count again, so each opening adds one for good.
    ++_touchActionsBlockers;
    settingsMenu->SetActive(true);
    PublisherService::HideCrossPromotion();
    saveSettingsButton->Init();
}

void UIMgr::ToggleSettingsButton(int option) {
    // With any other option each button flips on its own: one on and one off swap places, but two
    // in the same state stay alike.
    const bool first = option == 1 ? true : option == 2 ? false : !settings1->activeSelf();
    const bool second = option == 1 ? false : option == 2 ? true : !settings2->activeSelf();
    settings1->SetActive(first);
    settings2->SetActive(second);
}

void UIMgr::ShowSkinsMenu() {
    PublisherService::HideCrossPromotion();
    skinsMenu->SetActive(true);
}

void UIMgr::HideSkinsMenu() {
    ShowCrossPromotion();
    skinsMenu->SetActive(false);
}

// The promotion tile is drawn above the game's shades: it steps aside while
// a panel dims the screen, and comes back with the start menu under it.
void UIMgr::ShowOfflineBonusPopup() {
    offlineBonusPopup->SetActive(true);
    PublisherService::HideCrossPromotion();
}

void UIMgr::HideOfflineBonusPopup() {
    // Must come before the request below, which returns early while this popup is active.
    offlineBonusPopup->SetActive(false);
    if (startMenu->activeInHierarchy()) ShowCrossPromotion();
}

void UIMgr::RenderPerfect(std::int64_t score) {
    perfectAddScoreOutput->text = std::string("+").append(std::to_string(score));
    StartSequence(PerfectAnimation());
}

void UIMgr::ShowBossLevelLabel() {
    GameAudio::Cue(GameSound::bossLabel);
    StartSequence(BossLabelAnimation());
}

engine::Sequence UIMgr::PerfectAnimation() {
    perfectContainer->SetActive(true);
    float t = 0;
    do {
        // Rises from -600 to -200 as t runs from 0 to 1.
        perfectContainer->transform()->SetLocalPosition({0, t * 400 - 600, 0});
        const engine::Rgba c{1, 1, 1, PerfectAlpha(t)};
        perfectHeader->color = c;
        perfectAddScoreOutput->color = c;
        co_await engine::NextFrame();
        // At 0.8 per second, t reaches 1 after 1.25 seconds.
        t += scene().clock().deltaTime() * 0.8f;
    } while (t < 1);
    perfectContainer->SetActive(false);
}

engine::Sequence UIMgr::BossLabelAnimation() {
    bossLevelLabel->gameObject()->SetActive(true);
    // Restores full opacity, which the previous run's fade left near zero.
    bossLevelLabel->color = kBossLabelGrey;
    float t = 0;
    do {
        // Grows to 115 during the first second, then holds; rounding keeps the size whole, so t =
        // 0.5 gives 58.
        bossLevelLabel->fontSize = std::nearbyint(std::min(1.0f, t) * 115);
        bossLevelLabel->transform()->SetLocalEulerAngles({0, 0, BossLabelAngle(t)});
        co_await engine::NextFrame();
        t += scene().clock().deltaTime();
    } while (t < 2);
    // Here t is the opacity itself, counting down from 1 over one second.
    for (t = 1; t >= 0; t -= scene().clock().deltaTime()) {
        bossLevelLabel->color = {kBossLabelGrey.r, kBossLabelGrey.g, kBossLabelGrey.b, t};
        co_await engine::NextFrame();
    }
    bossLevelLabel->gameObject()->SetActive(false);
}
