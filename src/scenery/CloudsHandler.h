#pragma once
// Twelve clouds in four horizontal bands behind the mazes, tinted every
// frame to match the maze colour: the map's while the map is open, the
// level's otherwise.
//
// At creation the shared random generator is seeded with 3, so the layout is
// the same on every launch; whatever draws from the generator afterwards
// without seeding it continues from there.
#include <memory>
#include <vector>

#include "engine/scene/Material.h"
#include "engine/scene/Scene.h"

class GameStateView;
class Cloud;

class CloudsHandler : public engine::Component {
public:
    static constexpr int kSeed = 3;
    static constexpr int kBands = 4;
    static constexpr int kCloudsPerBand = 3;
    static constexpr float kTintFactor = 0.7f;

    engine::Template cloudBase;                       // root carries a Cloud
    std::shared_ptr<engine::Material> cloudMaterial;  // tinted through "_SColor"
    const GameStateView* gameSystem = nullptr;
    // The map's current maze colour (MapFeature's); none: the level's colour.
    const engine::Rgba* mapMazeColor = nullptr;

    // Seeds the generator and lays out the clouds.
    void Awake() override;
    // Tints the cloud material.
    void Update() override;

    const std::vector<Cloud*>& clouds() const { return _clouds; }

private:
    void MakeCloud(int band);
    engine::Rgba CurrentMazeColor() const;

    std::vector<Cloud*> _clouds;
};
