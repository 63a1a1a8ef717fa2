/*
 * Sets up a score or notification text, then raises and fades it each frame.
 */
#include "ui/ScoreIncrementOutput.h"

#include <algorithm>

#include "engine/platform/SeededRandom.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"

void ScoreIncrementOutput::Init(int value) {
    // Appended rather than "+" + ...: GCC 12 warns falsely (-Wrestrict) on that form.
    std::string text = "+";
    text += std::to_string(value);
    Start(text, 120, 0);
}

// Notifications are larger and start 1000 units higher than numbers.
void ScoreIncrementOutput::Init(const std::string& value) { Start(value, 170, 1000); }

void ScoreIncrementOutput::Start(const std::string& text, float fontSize, float oy) {
    if (auto* t = gameObject()->GetComponent<engine::Text>()) {
        t->fontSize = fontSize;
        t->text = text;
    }
    _tl = 0;
    _ox = static_cast<float>(engine::SeededRandom::RangeInt(-20, 20));
    _oy = oy;
    // Placed at once, so a reused object does not keep its old position.
    Apply(0);
}

void ScoreIncrementOutput::Update() {
    _tl += scene().clock().deltaTime();
    Apply(std::min(_tl, 1.0f));
}

void ScoreIncrementOutput::Apply(float t) {
    // Rises from -1150 to -750 plus _oy. The fades take the first and last fifth: t = 0.1 and t =
    // 0.9 both give alpha 0.5.
    transform()->SetLocalPosition({_ox, 400 * t - 1150 + _oy, 0});
    float a = 1;
    if (t < 0.2f)
        a = 5 * t;
    else if (t > 0.8f)
        a = 1 - 5 * (t - 0.8f);
    if (auto* text = gameObject()->GetComponent<engine::Text>()) text->color = {1, 1, 1, a};
}
