#pragma once
// The level map: a vertical trail of level nodes, alternating left and
// right, that the main camera follows as the player scrolls the map's list.
// Each opening rolls from about twenty levels back down to the level to
// play, fills the connector of the last passed level, drops the marbles on
// the current node, shows the burst there and makes the node pulse. Sky,
// background and map maze colours glide from one five-level zone to the
// next as the view moves.
//
// Layout: the node of level L sits in its pool's object at
// (+-0.63, (fromDisp - L) * 3.5, 0); the scroll content's local y is the
// scroll position, 1000 units per level, and puts the camera at
// (50, -3.5 * y / 1000, -10) in the world. The pools' objects, marbles and
// burst must share one parent placed to line up with that camera.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/sequence/Sequence.h"
#include "game/MapScreen.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine
class GameSystem;
class MapComponent;
class Pool;

class MapFeature : public engine::Component, public MapScreen {
public:
    enum class Shape { circle, square, hexagon, triangle };
    // Nodes of each shape (in Shape order) that the map can ask for at once:
    // the most among the 46 levels of any opening. Pool sizes below these
    // leave holes in the trail.
    static constexpr int kNodesNeeded[4] = {21, 10, 5, 19};
    // Scroll units per level, and how much taller the content is than its
    // scrollable span (the list view's height).
    static constexpr float kLevelScroll = 1000;
    static constexpr float kViewportHeight = 2688;

    GameSystem* gameSystem = nullptr;
    engine::Light* mainLight = nullptr;
    engine::SceneObject* blow = nullptr;     // burst effect on the current node
    engine::SceneObject* marbles = nullptr;  // children with rigid bodies
    Pool* circlePool = nullptr;
    Pool* squarePool = nullptr;
    Pool* hexPool = nullptr;
    Pool* trianglePool = nullptr;
    engine::Camera* mainCamera = nullptr;
    // Scrolled content of the list view (with a RectTransform).
    engine::SceneObject* mapUIContent = nullptr;

    // Shared with the cloud shading while the map is open.
    static inline bool isFirstColorUpdate = false;
    static inline engine::Rgba mazeColor{1, 1, 1, 1};
    static inline engine::Rgba targetMazeColor{1, 1, 1, 1};
    static inline engine::Rgba skyboxColor{1, 1, 1, 1};
    static inline engine::Rgba targetSkyboxColor{1, 1, 1, 1};
    static inline engine::Rgba backgroundColor{1, 1, 1, 1};
    static inline engine::Rgba targetBackgroundColor{1, 1, 1, 1};

    std::shared_ptr<engine::Material> skybox;  // "_Color2" is set
    engine::SceneObject* mapButton = nullptr;
    engine::SceneObject* background = nullptr;  // plane with a mesh renderer

    // Nodes of levels from() to to() in level order; a pool that ran dry
    // leaves a null entry.
    std::vector<MapComponent*> parts;

    // Enables the map and shows its button.
    void Init() override;
    bool IsEnabled() const override;
    // Builds and shows the map for the level to play next; rebuilds it from
    // scratch when it is open.
    void Construct(int level) override;
    // Tears the map down: nodes back to their pools, marbles and burst off.
    void Hide() override;

    // Closes the map and goes to the level's start menu.
    void StartLevel();
    // Greys (or restores) the plate of the current level's node.
    void HighlightLevel(bool isHighlight);
    // Node shape of a level; every tenth is a (boss) circle.
    static Shape ShapeOfLevel(int level);
    // A node of the level's shape from its pool (boss circles scaled), or
    // nullptr when that pool is empty.
    MapComponent* GetComponentByLevel(int level);
    // Colour zone of the view, gliding colours and the camera; runs when the
    // map is built and then after every frame while it is open.
    void UpdateCamera();
    void LateUpdate() override;

    int from() const { return _from; }
    int to() const { return _to; }
    int fromDisp() const { return _fromDisp; }
    int toDisp() const { return _toDisp; }
    int cur() const { return _cur; }
    bool isActive() const { return _isActive; }
    // The node of a level, or nullptr outside from()..to().
    MapComponent* Node(int level) const;

private:
    void ApplyLighting();
    void ResetMarbles();
    void ResetPools();
    void PlaceNodes();
    void SizeContent();
    float ContentY() const;
    void SetContentY(float y);
    void DropMarbles(const engine::Vec3& at);
    engine::Sequence Appear();
    engine::Sequence ScrollStep(int level);
    engine::Sequence FillConnector(MapComponent* node);

    bool _enabled = false;
    int _from = 0;
    int _to = 0;
    int _fromDisp = 0;
    int _toDisp = 0;
    int _cur = 0;
    bool _isActive = false;
};
