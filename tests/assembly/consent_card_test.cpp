// The consent card waits for its answer, as a platform's own consent screen
// does: while it is up the map holds its opening, its Play button takes no
// press and a drag turns nothing; once answered the map opens, Play starts
// the level and a drag turns the maze. The answer is kept.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneRun.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameMgr.h"
#include "maze/Maze.h"
#include "progression/MapFeature.h"

namespace {

using engine::Input;
using engine::PublisherService;
using engine::Vec2;

Vec2 PlayButtonPoint(GameSession& s) {
    engine::SceneObject* o = s.scene().Find("PlayButton");
    if (!o) return Vec2(-1);
    s.scene()
        .Find("GameCanvas")
        ->GetComponent<engine::Canvas>()
        ->Layout(Vec2(engine::Screen::width(), engine::Screen::height()));
    auto* rt = o->GetComponent<engine::RectTransform>();
    return rt->LocalToScreen(rt->rect().center());
}

void Tap(scene_test::SceneRun& run, Vec2 p) {
    Input::MouseMove(p);
    Input::MouseButton(0, true);
    run.Run(0.05f);
    Input::MouseButton(0, false);
    run.Run(0.05f);
}

// A finger going half a turn around the centre of the screen.
void Drag(scene_test::SceneRun& run) {
    const Vec2 c(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    const float r = engine::Screen::width() * 0.3f;
    for (int i = 0; i <= 30; ++i) {
        const float a = static_cast<float>(i) / 30 * 3.14159f;
        Input::MouseMove(c + r * Vec2(std::sin(a), std::cos(a)));
        if (i == 0) Input::MouseButton(0, true);
        run.Run(1.0f / 60);
    }
    Input::MouseButton(0, false);
    run.Run(0.5f);
}

bool MarblesDropped(GameSession& s) {
    auto* map = s.scene().FindObjectOfType<MapFeature>();
    return map && map->marbles && map->marbles->transform()->childCount() > 0 &&
           map->marbles->transform()->GetChild(0)->gameObject()->activeSelf();
}

TEST(ConsentCard, PlayAndTheMapWaitForItsAnswer) {
    Input::Reset();
    scene_test::SceneRun run(1, "");
    ASSERT_TRUE(PublisherService::Overlays().privacyBanner) << "asked at the first start";
    run.Run(3);
    EXPECT_FALSE(MarblesDropped(run.session)) << "the map holds its opening behind the card";
    // Level 1's node needs no roll: its Play button is on the screen, under the card.
    const Vec2 play = PlayButtonPoint(run.session);
    ASSERT_TRUE(play.x > 0 && play.y > 0 && play.x < engine::Screen::width() &&
                play.y < engine::Screen::height());
    Tap(run, play);
    EXPECT_EQ(run.session.gameSystem()->GetGameState(), GameState::map) << "Play takes no press";

    // The level itself, the card still up (a start menu asks again).
    run.session.gameSystem()->StartLevel();
    run.Run(0.2f);
    ASSERT_TRUE(PublisherService::Overlays().privacyBanner);
    Maze* maze = run.session.gameMgr()->CurrentMaze();
    const float before = maze->currentRotation();
    Drag(run);
    EXPECT_EQ(run.session.gameSystem()->GetGameState(), GameState::home);
    EXPECT_NEAR(maze->currentRotation(), before, 1e-3) << "a drag turns nothing";

    PublisherService::AnswerPrivacyBanner();
    Drag(run);
    EXPECT_EQ(run.session.gameSystem()->GetGameState(), GameState::game);
    EXPECT_GT(std::abs(maze->currentRotation() - before), 20) << "after the answer play goes on";
}

TEST(ConsentCard, OnceAnsweredTheMapOpensAndPlayStarts) {
    Input::Reset();
    scene_test::SceneRun run(4, "");
    run.Run(1);
    PublisherService::AnswerPrivacyBanner();
    run.Run(3);
    EXPECT_TRUE(MarblesDropped(run.session)) << "the map's opening plays after the answer";
    Tap(run, PlayButtonPoint(run.session));
    EXPECT_EQ(run.session.gameSystem()->GetGameState(), GameState::home);
    EXPECT_FALSE(PublisherService::Overlays().privacyBanner) << "the answer is kept";
}

}  // namespace
