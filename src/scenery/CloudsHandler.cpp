/*
 * Lays the clouds out once from a seeded random sequence, then recolours them all each frame
 * through one shared material. Awake seeds the generator and makes the clouds band by band, and
 * Update only writes the tint. As the draws form a single sequence, adding, removing or swapping
 * one changes everything drawn after it.
 */
#include "scenery/CloudsHandler.h"

#include "common/GameStateView.h"
#include "common/Palette.h"
#include "engine/platform/SeededRandom.h"
#include "scenery/Cloud.h"

using engine::SeededRandom;

void CloudsHandler::Awake() {
    SeededRandom::Seed(kSeed);
    for (int band = 0; band < kBands; ++band)
        for (int i = 0; i < kCloudsPerBand; ++i) MakeCloud(band);
}

// One statement per draw: the order of the draws is the layout.
void CloudsHandler::MakeCloud(int band) {
    engine::SceneObject* copy = scene().Instantiate(cloudBase, transform());
    copy->SetActive(true);
    auto* cloud = copy->GetComponent<Cloud>();
    cloud->Init(SeededRandom::RangeFloat(0.3f, 1.0f));

    const int x = SeededRandom::RangeInt(-100, 100);
    // Each band lies 85 above the last: band 0 draws its height between -200 and -170, band 3
    // between 55 and 85.
    const int y = SeededRandom::RangeInt(85 * band - 200, 85 * band - 170);
    // Depth goes in steps of 5, starting at 110.
    const int z = 5 * SeededRandom::RangeInt(0, 13) + 110;
    copy->transform()->SetPosition(engine::Vec3(x, y, z));

    const int pitch = SeededRandom::RangeInt(-10, 10);
    const int yaw = SeededRandom::RangeInt(0, 360);
    const int roll = SeededRandom::RangeInt(-10, 10);
    copy->transform()->SetEulerAngles(engine::Vec3(pitch, yaw, roll));

    const float sx = SeededRandom::RangeFloat(1.0f, 2.2f);
    const float sy = SeededRandom::RangeFloat(1.0f, 1.5f);
    const float sz = SeededRandom::RangeFloat(1.0f, 2.2f);
    copy->transform()->SetLocalScale(engine::Vec3(sx, sy, sz) * 1.3f);
    _clouds.push_back(cloud);
}

engine::Rgba CloudsHandler::CurrentMazeColor() const {
    // Without a game system the level's colour is used, as it is away from the map.
    const bool onMap = gameSystem && gameSystem->GetGameState() == GameState::map;
    return onMap && mapMazeColor ? *mapMazeColor : Palette::mazeColor;
}

void CloudsHandler::Update() {
    const engine::Rgba c = CurrentMazeColor();
    // Alpha is scaled along with the colour, so an opaque maze colour gives 0.7.
    cloudMaterial->SetColor(
        "_SColor", {c.r * kTintFactor, c.g * kTintFactor, c.b * kTintFactor, c.a * kTintFactor});
}
