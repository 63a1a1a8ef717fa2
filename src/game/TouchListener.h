#pragma once
// Turns one finger (or the mouse on the desktop) into turning deltas: the
// change of the finger's angle around the screen centre, amplified by its
// distance from the centre. A touch that starts on the interface is never a
// drag. On a device the drag follows one finger, the oldest one down; when it
// lifts while another stays, the drag goes on from that finger's own point.
#include <cstdint>

#include "engine/scene/Component.h"

class GameSystem;
class GameScreens;
namespace engine {
class GraphicRaycaster;
}

class TouchListener : public engine::Component {
public:
    GameSystem* gameSystem = nullptr;
    GameScreens* uiMgr = nullptr;
    engine::GraphicRaycaster* raycaster = nullptr;
    engine::GraphicRaycaster* raycasterCrossPromo = nullptr;

    void Awake() override;
    void Update() override;
    void HandlePoint(float px, float py);

    bool isTouchDown() const { return _isTouchDown; }
    bool ready() const { return _ready; }

private:
    bool PointIsOnInterface(float px, float py) const;
    void StoreLastPoint(float px, float py);
    void DeviceStep();
    void DesktopStep();

    bool _isTouchDown = false;
    bool _ready = false;
    float _lastTouchPositionX = 0;
    float _lastTouchPositionY = 0;
    std::int64_t _fingerId = 0;  // the finger the drag follows (device input)
};
