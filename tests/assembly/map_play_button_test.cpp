// The map's Play button sits on the current level's node and scrolls with
// the map instead of staying over whatever node passes under it.
#include <gtest/gtest.h>

#include <string>

#include "SceneRun.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "progression/MapComponent.h"
#include "progression/MapFeature.h"

namespace {

// Heights in screen pixels, with y growing upwards, so a button under its node has the smaller
// value.
struct OnScreen {
    float node, button;
};

// Brings a world-space node and a canvas button into the same pixel coordinates: the camera
// projects the node, and the canvas is laid out for the same screen size. The map must already be
// in the scene, since the lookups are used unchecked.
OnScreen Heights(GameSession& session) {
    auto* map = session.scene().FindObjectOfType<MapFeature>();
    auto* camera = session.scene().FindWithTag("MainCamera")->GetComponent<engine::Camera>();
    const engine::Vec2 screen(engine::Screen::width(), engine::Screen::height());
    // The parts start at level from(), so the current level's node is at the difference of the
    // two, not at cur().
    const MapComponent* node = map->parts[map->cur() - map->from()];
    const float y = camera->WorldToScreenPoint(node->transform()->position(), screen).y;
    // Laid out before the button is read, so its rectangle belongs to this screen size.
    session.scene().Find("GameCanvas")->GetComponent<engine::Canvas>()->Layout(screen);
    auto* play = session.scene().Find("PlayButton")->GetComponent<engine::RectTransform>();
    return {y, play->LocalToScreen(play->rect().center()).y};
}

// Compares the gap between button and node before and after the map's content is shifted.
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
    // Without real movement of the node, the equal gaps checked next would prove nothing.
    EXPECT_GT(std::abs(after.node - before.node), 100) << "the map scrolled";
    // With a node going from 900 to 300 and a button starting at 750, the button must end within 2
    // pixels of 150.
    EXPECT_NEAR(after.button - after.node, before.button - before.node, 2);
    engine::Screen::SetSize(540, 960);
}

// On a phone with a notch and a home indicator, at the insets the browser
// test emulates and others: the button stays clear of its node's plate and
// just under it.
TEST(MapPlayButton, ClearsItsNodeAtEveryInset) {
    const struct {
        int w, h;
        engine::ScreenInsets insets;  // top, right, bottom, left, in frame pixels
    } cases[] = {{780, 1688, {}},
                 {780, 1688, {118, 0, 68, 0}},    // 59 / 34 CSS px at 2x
                 {1170, 2532, {141, 0, 102, 0}},  // 47 / 34 at 3x
                 {1080, 2340, {0, 0, 68, 0}},
                 {1080, 2340, {150, 0, 0, 0}}};
    // One scene serves all the cases of a level, so each case sets both size and insets and then
    // runs some frames before measuring.
    for (int level : {1, 10, 50}) {
        scene_test::SceneRun run(level, "");
        engine::PublisherService::AnswerPrivacyBanner();
        run.Run(4.5f);  // the map rolls to the level and comes to rest
        for (const auto& c : cases) {
            SCOPED_TRACE("level " + std::to_string(level) + " " + std::to_string(c.h) + " inset " +
                         std::to_string(c.insets.top) + "/" + std::to_string(c.insets.bottom));
            engine::Screen::SetSize(c.w, c.h);
            engine::Screen::SetSafeInsets(c.insets);
            run.Run(0.1f);
            auto* map = run.session.scene().FindObjectOfType<MapFeature>();
            auto* camera =
                run.session.scene().FindWithTag("MainCamera")->GetComponent<engine::Camera>();
            const engine::Vec2 screen(c.w, c.h);
            const MapComponent* node = map->parts[map->cur() - map->from()];
            const engine::Vec3 at = node->transform()->position();
            const float plate = 0.66f * node->unlockedBackground->transform()->localScale().x;
            const engine::Vec3 centre = camera->WorldToScreenPoint(at, screen);
            // The plate's radius in pixels, from projecting its centre and its lowest point.
            const float radius =
                centre.y - camera->WorldToScreenPoint(at - engine::Vec3(0, plate, 0), screen).y;
            run.session.scene().Find("GameCanvas")->GetComponent<engine::Canvas>()->Layout(screen);
            auto* play =
                run.session.scene().Find("PlayButton")->GetComponent<engine::RectTransform>();
            const engine::Vec2 lo = play->LocalToScreen(play->rect().min);
            const engine::Vec2 hi = play->LocalToScreen(play->rect().max);
            // Clamping the centre to the button's rectangle gives the button's closest point. For
            // a centre at (390, 800) and a button from (290, 600) to (490, 700) that is (390,
            // 700), 100 pixels away, which clears a radius of 90; the lower edge at 600 is also
            // above the limit of 800 - 270 = 530. A centre inside the button gives distance 0 and
            // fails.
            const engine::Vec2 nearest = glm::clamp(engine::Vec2(centre), lo, hi);
            EXPECT_GT(glm::length(nearest - engine::Vec2(centre)), radius) << "over the node";
            EXPECT_GT(lo.y, centre.y - 3 * radius) << "just under the node";
        }
    }
    // Insets and size are set through static calls and outlive the scene, so they are put back for
    // the tests that follow.
    engine::Screen::SetSafeInsets({});
    engine::Screen::SetSize(540, 960);
}

}  // namespace
