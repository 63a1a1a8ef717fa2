/*
 * Plays the completion animation of one progress marker as a sequence spread over frames: the
 * filler runs up first, then the tick grows while the marker's own image shifts colour. Init
 * returns the marker to its empty look, and ShowDone jumps straight to the finished one. Both stop
 * running sequences before they write.
 */
#include "progression/LevelCheckpoint.h"

#include <algorithm>

#include "engine/scene/Scene.h"

const engine::Rgba LevelCheckpoint::originalColor{0.19607843f, 0.19607843f, 0.19607843f, 1};
const engine::Rgba LevelCheckpoint::finalColor{0.35686275f, 0.6509804f, 0.9411765f, 1};

engine::Rgba LevelCheckpoint::Blend(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const auto& a = originalColor;
    const auto& b = finalColor;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

void LevelCheckpoint::Init() {
    // An Appear still in flight would otherwise keep writing fill, colour and tick size over the
    // reset.
    StopAllSequences();
    if (auto* img = Own()) img->color = originalColor;
    if (filler) filler->fillAmount = 0;
    if (checkIcon) checkIcon->gameObject()->SetActive(false);
}

void LevelCheckpoint::Show() { StartSequence(Appear()); }

void LevelCheckpoint::ShowDone() {
    StopAllSequences();
    if (filler) filler->fillAmount = 1;
    if (checkIcon) {
        checkIcon->gameObject()->SetActive(true);
        if (auto* rt = checkIcon->gameObject()->GetComponent<engine::RectTransform>())
            rt->sizeDelta = {100, 100};
    }
    if (auto* img = Own()) img->color = finalColor;
}

static void SetIconSize(engine::Image* icon, float s) {
    if (auto* rt = icon->gameObject()->GetComponent<engine::RectTransform>())
        rt->sizeDelta = {s, s};
}

engine::Sequence LevelCheckpoint::Appear() {
    auto& clock = scene().clock();
    float t = 0;
    do {
        if (filler) filler->fillAmount = t;
        co_await engine::NextFrame();
        // Advances by 4 per second, so filling takes about a quarter second; the tick phase below,
        // at 6, takes about a sixth.
        t += 4 * clock.deltaTime();
    } while (t < 1);
    if (filler) filler->fillAmount = 1;
    if (checkIcon) checkIcon->gameObject()->SetActive(true);
    t = 0;
    do {
        if (auto* img = Own()) img->color = Blend(t);
        if (checkIcon) SetIconSize(checkIcon, 100 * t);
        co_await engine::NextFrame();
        t += 6 * clock.deltaTime();
    } while (t < 1);
    if (checkIcon) SetIconSize(checkIcon, 100);
}
