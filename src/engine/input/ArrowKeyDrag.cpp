/*
 * Compares the held arrows with whether the virtual finger is down, and from that feeds Input a
 * press, a move or a release. Both arrows together cancel out and lift it.
 */
#include "engine/input/ArrowKeyDrag.h"

#include <cmath>

#include "engine/input/Input.h"

namespace engine {

constexpr std::int64_t kVirtualFinger = -4242;

void ArrowKeyDrag::Apply(float dt, bool device, Vec2 screenSize) {
    const int dir = (Input::GetKey(Key::Right) ? 1 : 0) - (Input::GetKey(Key::Left) ? 1 : 0);
    // Once down, the virtual finger itself shows up in Input, so it must not count as a real one
    // or it would lift itself next frame.
    const bool realPointer =
        device ? (Input::touchCount() > 0 && !_active) : (Input::GetMouseButton(0) && !_active);
    if (dir == 0 || realPointer) {
        if (_active) {
            if (device)
                Input::FingerUp(kVirtualFinger, Input::mousePosition());
            else
                Input::MouseButton(0, false);
        }
        _active = false;
        return;
    }
    if (!_active) _angle = 0;
    // Right turns the finger clockwise on the screen.
    _angle += static_cast<float>(dir) * speed * dt;
    const float r = screenSize.y * radiusShare;
    const Vec2 p = screenSize * 0.5f + Vec2(std::sin(_angle), std::cos(_angle)) * r;
    if (device) {
        if (_active)
            Input::FingerMove(kVirtualFinger, p);
        else
            Input::FingerDown(kVirtualFinger, p);
    } else {
        // The position goes first so that the press happens on the circle.
        Input::MouseMove(p);
        if (!_active) Input::MouseButton(0, true);
    }
    _active = true;
}

}  // namespace engine
