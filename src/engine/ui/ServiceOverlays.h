#pragma once
// Draws what the simulated publisher and leaderboard services show: the
// advert banner, full-screen adverts with their countdown and close button,
// the cross-promotion tile, the consent card (modal: it waits for its
// answer) and settings, and the leaderboard. Put it on an object with a
// Canvas (drawn above the game) and a GraphicRaycaster, so that an overlay
// also takes the touches under it.
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ServiceOverlays : public Component {
public:
    void Awake() override;
    void LateUpdate() override;

private:
    SceneObject* Element(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position,
                         Vec2 size, Rgba color, float corner = 0);
    Text* Caption(Transform* parent, Vec2 position, Vec2 size, float fontSize,
                  const std::string& text);
    SceneObject* Press(Transform* parent, Vec2 position, Vec2 size, Rgba color,
                       const std::string& caption, void (*action)());

    SceneObject* _banner = nullptr;
    SceneObject* _promotion = nullptr;
    SceneObject* _privacyBanner = nullptr;
    SceneObject* _privacySettings = nullptr;
    SceneObject* _advert = nullptr;
    Text* _advertTitle = nullptr;
    Text* _countdown = nullptr;
    SceneObject* _close = nullptr;
    SceneObject* _leaderboard = nullptr;
    Text* _topScore = nullptr;
};

}  // namespace engine
