#include "game/TouchListener.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/GameSystem.h"
#include "ui/UIMgr.h"

using engine::Input;

void TouchListener::Awake() {
    _isTouchDown = false;
    _ready = false;
}

void TouchListener::Update() {
    if (!engine::Application::isEditor())
        DeviceStep();
    else
        DesktopStep();
}

void TouchListener::DeviceStep() {
    const GameState state = gameSystem->GetGameState();
    const bool unblocked = uiMgr->CanHandleTouchAction();
    if (state == GameState::home && unblocked && Input::touchCount() == 0) _ready = true;
    if (state == GameState::finish || !unblocked) _ready = false;
    if (Input::touchCount() > 0 && _ready) {
        const engine::Vec2 p = Input::GetTouch(0).position;
        HandlePoint(p.x, p.y);
        return;
    }
    _isTouchDown = false;
}

void TouchListener::DesktopStep() {
    if (Input::GetMouseButton(0) && uiMgr->CanHandleTouchAction()) {
        const engine::Vec2 p = Input::mousePosition();
        HandlePoint(p.x, p.y);
        return;
    }
    _isTouchDown = false;
}

bool TouchListener::PointIsOnInterface(float px, float py) const {
    engine::PointerEventData event;
    event.position = {px, py};
    std::vector<engine::RaycastResult> results;
    for (const engine::GraphicRaycaster* r : {raycaster, raycasterCrossPromo})
        if (r && r->Raycast(event, results) > 0) return true;
    int hits = 0;
    for (const engine::GraphicRaycaster* r : engine::GraphicRaycaster::AllActive(scene()))
        hits += r->Raycast(event, results);
    return hits > 0;
}

void TouchListener::HandlePoint(float px, float py) {
    if (!_isTouchDown && PointIsOnInterface(px, py)) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    float x = px - w * 0.5f;
    float y = py - h * 0.5f;
    if (std::abs(x) < 0.1f && std::abs(y) < 0.1f) x = y = 0.1f;
    if (_isTouchDown) {
        constexpr float kTwoPi = 6.2831855f;
        const float previous = std::atan2(_lastTouchPositionX, _lastTouchPositionY);
        const float angle = std::atan2(x, y);
        float d = previous - angle;
        if (std::abs(d + kTwoPi) < std::abs(d)) d += kTwoPi;
        if (std::abs(d - kTwoPi) < std::abs(d)) d -= kTwoPi;
        const float r = std::sqrt(x * x + y * y);
        const float delta = d * (r / (h * 0.5f) * 3 + 1);
        gameSystem->HandleDelta(delta);
    } else {
        _isTouchDown = true;
    }
    _lastTouchPositionX = x;
    _lastTouchPositionY = y;
}
