/*
 * Update takes the touch path on a device and the mouse path in the editor, and both feed
 * HandlePoint. It compares each point with the last one stored and hands the turn to gameSystem.
 * _isTouchDown tells whether there is a last point to measure from, so a step without a usable
 * touch or button must clear it, or the next drag would begin with a jump.
 */
#include "game/TouchListener.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/GameScreens.h"
#include "game/GameSystem.h"
#include "maze/TurnRules.h"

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
    // Set only at home with no finger down, so a finger still resting from an earlier screen
    // cannot start a drag. Once the finish state or a blocked interface clears it, touches are
    // ignored until this condition holds again.
    if (state == GameState::home && unblocked && Input::touchCount() == 0) _ready = true;
    if (state == GameState::finish || !unblocked) _ready = false;
    if (Input::touchCount() > 0 && _ready) {
        const engine::Touch& touch = Input::GetTouch(0);
        // Only a running drag can be handed over; a new touch with another id goes through
        // HandlePoint and its interface test.
        const bool handOver = _isTouchDown && touch.fingerId != _fingerId;
        _fingerId = touch.fingerId;
        // The followed finger lifted and another is still down: measuring from
        // the lifted finger's last point would turn the maze by the gap
        // between the two fingers, so the drag restarts where this one is.
        if (handOver)
            StoreLastPoint(touch.position.x, touch.position.y);
        else
            HandlePoint(touch.position.x, touch.position.y);
        return;
    }
    _isTouchDown = false;
}

void TouchListener::DesktopStep() {
    // The mouse path does not use _ready; a blocked interface or a released button simply ends the
    // drag.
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
    // The two assigned raycasters may be null and are asked first; the search over the active ones
    // runs only if neither is hit.
    for (const engine::GraphicRaycaster* r : {raycaster, raycasterCrossPromo})
        if (r && r->Raycast(event, results) > 0) return true;
    int hits = 0;
    for (const engine::GraphicRaycaster* r : engine::GraphicRaycaster::AllActive(scene()))
        hits += r->Raycast(event, results);
    return hits > 0;
}

namespace {

// A screen point relative to the centre; the centre itself is moved off by a
// tenth of a pixel so that its angle is defined.
engine::Vec2 Centred(float px, float py) {
    float x = px - static_cast<float>(engine::Screen::width()) * 0.5f;
    float y = py - static_cast<float>(engine::Screen::height()) * 0.5f;
    if (std::abs(x) < 0.1f && std::abs(y) < 0.1f) x = y = 0.1f;
    return {x, y};
}

}  // namespace

// Moves the reference point without calling HandleDelta, so the maze does not turn on that step.
void TouchListener::StoreLastPoint(float px, float py) {
    const engine::Vec2 c = Centred(px, py);
    _lastTouchPositionX = c.x;
    _lastTouchPositionY = c.y;
}

void TouchListener::HandlePoint(float px, float py) {
    // Tested only while no drag is running, so a drag under way may cross the interface without
    // stopping.
    if (!_isTouchDown && PointIsOnInterface(px, py)) return;
    const float h = static_cast<float>(engine::Screen::height());
    const engine::Vec2 c = Centred(px, py);
    const float x = c.x, y = c.y;
    if (_isTouchDown) {
        constexpr float kTwoPi = 6.2831855f;
        // With x passed first, the angle is measured from the positive y axis towards positive x.
        // Moving from the x axis to the y axis therefore gives a positive d.
        const float previous = std::atan2(_lastTouchPositionX, _lastTouchPositionY);
        const float angle = std::atan2(x, y);
        float d = previous - angle;
        // Takes the short way round where the angle jumps between pi and -pi: going from 3.1 to
        // -3.1 gives d = 6.2, which becomes about -0.08 instead of nearly a full turn.
        if (std::abs(d + kTwoPi) < std::abs(d)) d += kTwoPi;
        if (std::abs(d - kTwoPi) < std::abs(d)) d -= kTwoPi;
        const float r = std::sqrt(x * x + y * y);
        // The gain is 1 at the centre and grows linearly to 1 + kRimGain at half the screen
        // height, and further beyond it.
        const float delta = d * (r / (h * 0.5f) * turn_rules::kRimGain + 1);
        gameSystem->HandleDelta(delta);
    } else {
        // The first point of a drag has nothing to be measured against, so it is only stored.
        _isTouchDown = true;
    }
    _lastTouchPositionX = x;
    _lastTouchPositionY = y;
}
