// The map's Play button sits on the current level's node and scrolls with
// the map instead of staying over whatever node passes under it.
#include <gtest/gtest.h>

#include "SceneRun.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "progression/MapComponent.h"
#include "progression/MapFeature.h"

namespace {

struct OnScreen {
    float node, button;
};

OnScreen Heights(GameSession& session) {
    auto* map = session.scene().FindObjectOfType<MapFeature>();
    auto* camera = session.scene().FindWithTag("MainCamera")->GetComponent<engine::Camera>();
    const engine::Vec2 screen(engine::Screen::width(), engine::Screen::height());
    const MapComponent* node = map->parts[map->cur() - map->from()];
    const float y = camera->WorldToScreenPoint(node->transform()->position(), screen).y;
    session.scene().Find("GameCanvas")->GetComponent<engine::Canvas>()->Layout(screen);
    auto* play = session.scene().Find("PlayButton")->GetComponent<engine::RectTransform>();
    return {y, play->LocalToScreen(play->rect().center()).y};
}

TEST(MapPlayButton, RidesUnderTheCurrentNodeAsTheMapScrolls) {
    scene_test::SceneRun run(50, "");
    engine::Screen::SetSize(1080, 1920);
    run.Run(4.5f);
    auto* map = run.session.scene().FindObjectOfType<MapFeature>();
    const OnScreen before = Heights(run.session);
    EXPECT_LT(before.button, before.node) << "below the node";
    EXPECT_GT(before.button, before.node - 400) << "on the node, not further down the trail";
    engine::Transform* content = map->mapUIContent->transform();
    content->SetLocalPosition(content->localPosition() - engine::Vec3(0, 800, 0));
    run.Run(0.05f);
    const OnScreen after = Heights(run.session);
    EXPECT_GT(std::abs(after.node - before.node), 100) << "the map scrolled";
    EXPECT_NEAR(after.button - after.node, before.button - before.node, 2);
    engine::Screen::SetSize(540, 960);
}

}  // namespace
