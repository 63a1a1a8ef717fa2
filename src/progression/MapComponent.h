#pragma once
// One node of the level map: a small maze model on a plate, the level's
// display number or a tick, a connector bar toward the next node and a glow
// for the current level. Nodes are pooled per shape and go back only when
// the map resets their pool.
#include <memory>

#include "common/IPoolable.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

class MapComponent : public IPoolable {
public:
    // Parts of the node template.
    engine::Text* text = nullptr;                 // display number
    engine::SceneObject* completeIcon = nullptr;  // tick, with an image
    // Connector bar; at zero rotation it runs from the node toward +x.
    engine::SceneObject* gauge = nullptr;
    engine::Image* gaugeProgress = nullptr;             // fill of the connector
    engine::SceneObject* highlight = nullptr;           // glow on the current level
    engine::SceneObject* maze = nullptr;                // with a mesh renderer
    engine::SceneObject* unlockedBackground = nullptr;  // plate, mesh renderer
    engine::SceneObject* lockedBackground = nullptr;    // plate, mesh renderer
    std::shared_ptr<engine::Material> oldMaterial;      // classic maze look
    std::shared_ptr<engine::Material> newMaterial;      // cohort::NewStyle maze look

    // Grey plate while the start button is held.
    static constexpr engine::Rgba kGreyPlate{0.6f, 0.6f, 0.6f, 1};
    // Tilt of the connector toward the next node, on the other side.
    static constexpr float kGaugeTiltFromLeft = -64.4f;
    static constexpr float kGaugeTiltFromRight = -114.2f;

    bool CanRemove() override { return false; }

    // Dresses the node for the given level: colour of its zone, tick or
    // display number, plate, connector full when the next level is passed.
    void Init(bool isLeft, bool isPassed, bool isNextPassed, int level);
    void SetBackColor(bool isGrey);
    void SetGaugeProgress(float p);
    // Shows the glow and the reached plate.
    void Pulse();
    // Boss nodes are 1.5 times wider and deeper.
    void SetBossLevel(bool isBoss);

private:
    void ApplyZoneColor(int level);
};
