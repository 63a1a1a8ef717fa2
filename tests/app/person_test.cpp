// The person-like player in the game the program builds: it sees only what
// the screen shows, acts a reaction after it saw, and turns the maze with a
// finger no faster than its speed, through the touch path.
#include "autoplay/Person.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "app/HeadlessRun.h"
#include "autoplay/MazeSolver.h"
#include "autoplay/ScreenView.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/LeaderboardService.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "maze/Maze.h"
#include "session/GameSession.h"
#include "session/Options.h"
#include "session/SolverRegistry.h"
#include "storage/PrefKeys.h"

using engine::Vec2;

namespace {

constexpr float kFrame = 1.0f / 60;

// One maze of a level as a one-maze run on the touch path makes it.
struct OneMaze {
    GameSession session;
    Maze* maze = nullptr;
    OneMaze(int level, int sublevel) {
        engine::Preferences::Open(":memory:");
        engine::PublisherService::ResetForTests();
        engine::LeaderboardService::ResetForTests();
        engine::Preferences::WriteInt(keys::Level, level);
        engine::Input::Reset();
        engine::Screen::SetSize(540, 960);
        engine::Application::SetEditor(false);
        session.Start();
        maze = PrepareOneMaze(session, level, sublevel, true);
    }
    ~OneMaze() {
        engine::Input::Reset();
        engine::Application::SetEditor(true);
        engine::Preferences::Close();
    }
};

struct Frame {
    Look look;
    std::optional<Vec2> finger;
    double end;  // game time at the frame's end
};

// The person plays the maze for `seconds`, its finger fed to the engine's
// touch input; every look and finger point kept.
std::vector<Frame> Play(OneMaze& m, const PersonLimits& limits, float seconds) {
    ScreenView view(m.session.scene(), *m.maze);
    Person person(limits);
    person.Start(view.Walls());
    std::vector<Frame> frames;
    bool down = false;
    Vec2 at{0};
    while (m.session.clock().time() < seconds && m.maze->IsActive()) {
        const double now = m.session.clock().time();
        Frame f{view.See(now), std::nullopt, now + kFrame};
        person.See(f.look);
        f.finger = person.Finger(f.end, kFrame);
        if (f.finger && !down) engine::Input::FingerDown(1, *f.finger);
        if (f.finger && down) engine::Input::FingerMove(1, *f.finger);
        if (!f.finger && down) engine::Input::FingerUp(1, at);
        down = f.finger.has_value();
        if (f.finger) at = *f.finger;
        frames.push_back(std::move(f));
        m.session.Frame(kFrame);
    }
    return frames;
}

// The turn a drag from a to b asks, as the touch listener reckons it.
float AskedTurn(Vec2 a, Vec2 b) {
    const Vec2 c{270, 480};
    const Vec2 p = a - c, q = b - c;
    float d = std::atan2(p.x, p.y) - std::atan2(q.x, q.y);
    if (std::abs(d + 2 * glm::pi<float>()) < std::abs(d)) d += 2 * glm::pi<float>();
    if (std::abs(d - 2 * glm::pi<float>()) < std::abs(d)) d -= 2 * glm::pi<float>();
    return 90 * d * (glm::length(q) / 480 * 3 + 1);
}

}  // namespace

TEST(Person, OnlyWhatItSawMovesItsFinger) {
    PersonLimits limits;
    std::vector<Frame> played;
    float turned = 0;
    {
        OneMaze m(3, 0);
        played = Play(m, limits, 6);
        turned = m.maze->targetRotation();
    }
    // The same looks with no game behind them give the same finger.
    OneMaze walls(3, 0);
    ScreenView view(walls.session.scene(), *walls.maze);
    Person again(limits);
    again.Start(view.Walls());
    float asked = 0;
    for (size_t i = 0; i < played.size(); ++i) {
        again.See(played[i].look);
        const std::optional<Vec2> f = again.Finger(played[i].end, kFrame);
        ASSERT_EQ(f.has_value(), played[i].finger.has_value()) << "frame " << i;
        if (f) {
            EXPECT_EQ(*f, *played[i].finger) << "frame " << i;
        }
        if (i > 0 && f && played[i - 1].finger) asked += AskedTurn(*played[i - 1].finger, *f);
    }
    // Its drags reached the maze through the touch path, and nothing else did.
    EXPECT_GT(std::abs(turned), 30);
    EXPECT_NEAR(turned, asked, 1);
}

TEST(Person, ItsFingerNeverAsksMoreThanItsSpeed) {
    for (float speed : {120.0f, 540.0f, 1500.0f}) {
        SCOPED_TRACE(speed);
        PersonLimits limits;
        limits.fingerSpeed = speed;
        OneMaze m(6, 1);
        const std::vector<Frame> played = Play(m, limits, 8);
        float fastest = 0;
        for (size_t i = 1; i < played.size(); ++i)
            if (played[i].finger && played[i - 1].finger)
                fastest = std::max(
                    fastest,
                    std::abs(AskedTurn(*played[i - 1].finger, *played[i].finger)) / kFrame);
        EXPECT_LE(fastest, speed * 1.001f);
        EXPECT_GT(fastest, speed * 0.5f) << "it never hurried";
    }
}

// The consent card waits for its answer and its shade covers the game: the
// person sees no ball until it has tapped the card's OK, as a player does.
TEST(Person, AnswersTheConsentCardWithATapFirst) {
    OneMaze m(3, 0);
    m.session.Frame(kFrame);
    ScreenView view(m.session.scene(), *m.maze);
    const Look carded = view.See(0);
    ASSERT_TRUE(engine::PublisherService::Overlays().privacyBanner);
    EXPECT_EQ(carded.balls.size(), 0u);
    ASSERT_EQ(carded.presses.size(), 1u);
    EXPECT_EQ(carded.presses[0].caption, "OK");
    Play(m, PersonLimits{}, 1.5f);
    EXPECT_FALSE(engine::PublisherService::Overlays().privacyBanner);
    EXPECT_GT(view.See(2).balls.size(), 20u);
}

TEST(Person, ActsNoSoonerThanItsReactionAfterItSaw) {
    OneMaze m(3, 0);
    engine::PublisherService::AnswerPrivacyBanner();
    m.session.Frame(kFrame);
    ScreenView view(m.session.scene(), *m.maze);
    const Look seen = view.See(0);
    ASSERT_GT(seen.balls.size(), 20u);
    constexpr double kAppears = 1.0;  // the balls come into sight
    for (float reaction : {0.1f, 0.25f, 0.6f}) {
        SCOPED_TRACE(reaction);
        PersonLimits limits;
        limits.reaction = reaction;
        limits.liftFrom = limits.liftTo = 0;
        Person person(limits);
        person.Start(view.Walls());
        double touched = -1, moved = -1;
        std::optional<Vec2> last;
        for (int f = 0; f < 150 && moved < 0; ++f) {
            Look look = seen;
            look.time = f * kFrame;
            if (look.time < kAppears) look.balls.clear();
            person.See(look);
            const double end = (f + 1) * kFrame;
            const std::optional<Vec2> finger = person.Finger(end, kFrame);
            if (finger && touched < 0) touched = end;
            if (finger && last && *finger != *last) moved = end;
            last = finger;
        }
        EXPECT_GE(touched, reaction - 1e-6);
        ASSERT_GT(moved, 0) << "it never acted on the balls";
        EXPECT_GE(moved, kAppears + reaction - 1e-6);
        EXPECT_LT(moved, kAppears + reaction + 0.5);
    }
}

TEST(ScreenView, ABallHiddenByWhatIsDrawnOverItIsNotSeen) {
    OneMaze m(3, 0);
    engine::PublisherService::AnswerPrivacyBanner();
    for (int f = 0; f < 60; ++f) m.session.Frame(kFrame);
    ScreenView view(m.session.scene(), *m.maze);
    const Look open = view.See(1);
    ASSERT_GT(open.balls.size(), 20u);
    const auto count = [](const Look& l, auto&& where) {
        return std::count_if(l.balls.begin(), l.balls.end(), where);
    };
    const auto right = [](Vec2 p) { return p.x >= 270; };
    const auto left = [](Vec2 p) { return p.x < 270; };
    ASSERT_GT(count(open, left), 5);
    ASSERT_GT(count(open, right), 5);

    // A pane of the interface over the left half of the screen.
    engine::Canvas* canvas = engine::Canvas::Active(m.session.scene()).back();
    engine::SceneObject* pane = m.session.scene().CreateObject("Pane", canvas->transform());
    auto* rt = pane->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0.5f, 1};
    rt->sizeDelta = {0, 0};
    auto* image = pane->AddComponent<engine::Image>();
    image->color = {0.2f, 0.2f, 0.2f, 1};
    const Look paned = view.See(1);
    EXPECT_EQ(count(paned, left), 0);
    EXPECT_EQ(count(paned, right), count(open, right));
    // A faint one hides nothing.
    image->color.a = 0.2f;
    EXPECT_EQ(view.See(1).balls.size(), open.balls.size());
    pane->SetActive(false);

    // A solid thing between the camera and the maze's right half.
    const engine::Camera* camera = engine::Camera::Main(m.session.scene());
    engine::SceneObject* block = m.session.scene().CreateObject("Block");
    auto* r = block->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::meshes::Box({20, 40, 0.1f});
    r->SetSharedMaterial(std::make_shared<engine::Material>());
    const engine::Vec3 centre = m.maze->transform()->position();
    const engine::Vec3 eye = camera->transform()->position();
    block->transform()->SetPosition(eye + (centre - eye) * 0.5f +
                                    camera->transform()->right() * 10.0f);
    const Look blocked = view.See(1);
    EXPECT_EQ(count(blocked, right), 0);
    EXPECT_EQ(count(blocked, left), count(open, left));
}

// Every name --solver takes makes a solver, and the person's limits reach a
// sweep's workers as the flags that set them.
TEST(SolverRegistry, EveryNameMakesASolverAndThePersonsLimitsTravel) {
    EXPECT_TRUE(EverySolverIsMade());
    for (const SolverInfo& s : Solvers()) {
        SCOPED_TRACE(s.name);
        const ParseResult r = ParseOptions({"--sweep", "1-2", "--solver", s.name});
        EXPECT_EQ(r.error, "");
    }
    EXPECT_NE(ParseOptions({"--solver", "nobody"}).error, "");
    EXPECT_NE(ParseOptions({"--solver", "person"}).error, "") << "one maze or a sweep";
    const ParseResult r =
        ParseOptions({"--level", "4", "--solver", "person", "--reaction", "0.4", "--finger-speed",
                      "360", "--lifts", "2-5", "--lift-seed", "3"});
    ASSERT_EQ(r.error, "");
    const ParseResult again = ParseOptions(PersonArgs(r.options));
    ASSERT_EQ(again.error, "");
    EXPECT_FLOAT_EQ(again.options.person.reaction, 0.4f);
    EXPECT_FLOAT_EQ(again.options.person.fingerSpeed, 360);
    EXPECT_FLOAT_EQ(again.options.person.liftFrom, 2);
    EXPECT_FLOAT_EQ(again.options.person.liftTo, 5);
    EXPECT_EQ(again.options.person.seed, 3);
    for (const char* bad : {"5-2", "0-3", "x"})
        EXPECT_NE(ParseOptions({"--lifts", bad}).error, "") << bad;
}
