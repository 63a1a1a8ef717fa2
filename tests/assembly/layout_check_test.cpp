// The layout check: the real scene brought to every screen a player meets,
// under the cohorts that change the interface, looked at on a 9:16 phone, a
// tall 9:19.5 phone and a 3:4 tablet (large and small). On each: every button a player may
// press is on the screen and nothing (the advert banner included) lies over
// it; every text fits its box (one line unless the box is tall enough for
// more), lies on the screen and is not covered; every hint the flow turns
// on stays on the screen all through its animation; every character of a
// text is one the font draws; on the map no button
// covers the current or the next level's node.
//
// Positions are read in the interface's own layout at each screen size, so
// the check does not depend on how the picture is scaled into a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Backdrop.h"
#include "LayoutProbe.h"
#include "SceneRun.h"
#include "common/Pool.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PublisherService.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "maze/Maze.h"
#include "progression/IncrementalFeature.h"
#include "progression/MapComponent.h"
#include "progression/MapFeature.h"
#include "session/GameSession.h"
#include "session/PanelOpener.h"
#include "storage/LongValue.h"
#include "support/Services.h"

namespace {

using engine::Vec2;
using layout::Drawn;
using layout::Probe;

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape kShapes[] = {
    {"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"3:4", 1440, 1920}, {"3:4 small", 900, 1200}};

struct Screen {
    const char* name;
    const char* show;  // PanelOpener screen
    float settle;      // seconds after the screen is up
};

// Finish menus at levels whose menus differ: a plain one, the "+10 balls"
// offer beside the continue button, the "+20 balls" label with its "+40"
// offer (and the continue button that follows it).
const Screen kScreens[] = {
    {"start", "start", 0.3f},
    {"consent", "consent", 0.3f},
    {"play", "play", 0.5f},
    {"play_skip_offer", "play", 10.5f},
    {"boss_play", "play:10", 1.0f},
    {"transition", "transition", 0.5f},
    {"finish", "finish:1", 0.5f},
    {"finish_offer", "finish:2", 0.5f},
    {"finish_balls", "finish:5", 1.0f},
    {"finish_balls_continue", "finish:5", 3.4f},
    {"alt_finish", "altfinish:3", 0.3f},
    {"interstitial", "interstitial:1", 0.3f},
    {"rewarded", "rewarded:5", 0.3f},
    {"map_1", "map:1", 4.5f},
    {"map_10", "map:10", 4.5f},
    {"map_50", "map:50", 4.5f},
    {"map_101", "map:101", 4.5f},
    {"map_1000", "map:1000", 4.5f},
    {"skins", "skins", 0.5f},
    {"upgrades", "upgrades", 0.3f},
    {"offline", "offline", 0.3f},
    {"settings", "settings", 0.3f},
    {"leaderboard", "leaderboard", 0.3f},
    {"privacy", "privacy", 0.3f},
};

const char* const kCohorts[] = {"", "New Style", "BSkins Incremental", "HelperV2", "FinishFX"};

constexpr float kFrame = 1.0f / 60.0f;

std::string Name(const Drawn& d) { return Probe::PathOf(d.rt->gameObject()); }

// Every check of one screen size; failures name the element and the shape.
class Checker {
public:
    Checker(engine::Scene& scene, const Shape& shape)
        : _shape(shape), _probe(scene, Vec2(shape.width, shape.height)) {}

    void Buttons() {
        const auto& all = _probe.drawn();
        for (size_t i = _probe.firstInReach(); i < all.size(); ++i) {
            const Drawn& d = all[i];
            engine::SceneObject* o = d.rt->gameObject();
            auto* button = o->GetComponent<engine::Button>();
            if (!button || !button->interactable || d.text) continue;
            EXPECT_TRUE(_probe.OnScreen(d.bounds)) << Where() << Name(d) << " is off the screen";
            for (float fx : {0.2f, 0.5f, 0.8f})
                for (float fy : {0.2f, 0.5f, 0.8f}) {
                    const engine::Rect& r = d.rt->rect();
                    const Vec2 p = d.rt->LocalToScreen(r.min + (r.max - r.min) * Vec2(fx, fy));
                    if (!_probe.OnScreen({p, p}, 0)) continue;
                    const Drawn* top = _probe.TopAt(p);
                    EXPECT_TRUE(top && Probe::Within(top->rt->gameObject(), o))
                        << Where() << Name(d) << " is covered at (" << fx << ", " << fy << ") by "
                        << (top ? Name(*top) : "nothing");
                }
        }
    }

    void Texts() {
        const auto& all = _probe.drawn();
        for (size_t i = _probe.firstInReach(); i < all.size(); ++i) {
            const Drawn& d = all[i];
            if (!d.text || Probe::Passing(d.rt->gameObject())) continue;
            const engine::Rect& box = d.rt->rect();
            const auto& g = d.glyphs;
            float left = 1e30f, right = -1e30f;
            for (const auto& q : g.quads) {
                left = std::min(left, q.box.min.x);
                right = std::max(right, q.box.max.x);
            }
            EXPECT_LE(right - left, box.size().x + 2)
                << Where() << Name(d) << " \"" << d.text->text << "\" is wider than its box";
            EXPECT_LE(g.lineHeight * static_cast<float>(g.lines), box.size().y + 2)
                << Where() << Name(d) << " \"" << d.text->text << "\" takes " << g.lines
                << " lines, its box holds " << std::floor(box.size().y / g.lineHeight);
            for (std::uint32_t cp : engine::DecodeUtf8(d.text->text))
                EXPECT_TRUE(cp == ' ' || cp == '\n' || engine::Font::Default()->Find(cp))
                    << Where() << Name(d) << " \"" << d.text->text << "\" has a character " << cp
                    << " the font lacks";
            // Labels that follow a map node leave the screen with it.
            if (Probe::UnderNamed(d.rt->gameObject(), "NodeLabel") && !_probe.OnScreen(d.bounds))
                continue;
            EXPECT_TRUE(_probe.OnScreen(d.bounds))
                << Where() << Name(d) << " \"" << d.text->text << "\" is cut by the screen edge";
            // Five points of every glyph; one report per text.
            std::string cover;
            for (const auto& q : g.quads)
                for (Vec2 f : {Vec2(0.5f, 0.5f), Vec2(0.25f, 0.25f), Vec2(0.75f, 0.25f),
                               Vec2(0.25f, 0.75f), Vec2(0.75f, 0.75f)}) {
                    const Vec2 p = d.rt->LocalToScreen(q.box.min + q.box.size() * f);
                    if (!cover.empty() || !_probe.OnScreen({p, p}, 0)) continue;
                    const Drawn* top = _probe.TopAt(p);
                    if (!top || !Probe::Within(top->rt->gameObject(), d.rt->gameObject()))
                        cover = top ? Name(*top) : "nothing";
                }
            EXPECT_TRUE(cover.empty())
                << Where() << Name(d) << " \"" << d.text->text << "\" is covered by " << cover;
        }
    }

    // Every text stands out from what is drawn behind it by 4.5:1 at least,
    // counting its shadow where it has one; one report per text.
    void Contrast(const layout::Backdrop& backdrop) {
        const auto& all = _probe.drawn();
        for (size_t i = _probe.firstInReach(); i < all.size(); ++i) {
            const Drawn& d = all[i];
            if (!d.text || Probe::Passing(d.rt->gameObject())) continue;
            const engine::Rgba c = d.text->color, sc = d.text->shadowColor;
            const layout::Colour ink{c.r, c.g, c.b}, shade{sc.r, sc.g, sc.b};
            float worst = 1e9f;
            for (const auto& q : d.glyphs.quads)
                for (Vec2 f : {Vec2(0.5f, 0.5f), Vec2(0.25f, 0.25f), Vec2(0.75f, 0.25f),
                               Vec2(0.25f, 0.75f), Vec2(0.75f, 0.75f)}) {
                    const Vec2 p = d.rt->LocalToScreen(q.box.min + q.box.size() * f);
                    if (!_probe.OnScreen({p, p}, 0)) continue;
                    const layout::Colour behind = backdrop.At(p);
                    const layout::Colour drawn = layout::Mix(ink, c.a, behind);
                    const layout::Colour edge = layout::Mix(shade, sc.a, behind);
                    worst = std::min(worst, std::max(layout::Contrast(drawn, behind),
                                                     layout::Contrast(drawn, edge)));
                }
            EXPECT_GE(worst, 4.5f)
                << Where() << Name(d) << " \"" << d.text->text
                << "\" stands out from what is behind it by only " << worst << ":1";
        }
    }

    // The maze turned any way (its walls' reach round its centre) lies on the
    // screen, above the banner, and no button or text lies over it.
    void MazeClear(const Maze& maze, const engine::Camera& camera) {
        const engine::Transform& frame = *maze.transform();
        float reach = 0, front = 0;
        for (const Pool* pool : {maze.mazeParts, maze.cylindersParts, maze.cornersParts})
            for (const IPoolable* piece : pool->used) {
                auto* r = piece->gameObject()->GetComponent<engine::MeshRenderer>();
                if (!r || !r->mesh) continue;
                const scene_test::Box b = scene_test::BoxIn(*r->mesh, *piece->transform(), frame);
                for (Vec2 c : {Vec2(b.min.x, b.min.y), Vec2(b.max.x, b.min.y),
                               Vec2(b.min.x, b.max.y), Vec2(b.max.x, b.max.y)})
                    reach = std::max(reach, glm::length(c));
                front = std::max(front, -b.min.z);
            }
        const Vec2 screen = _probe.screen();
        const engine::Vec3 centre = frame.position() - engine::Vec3(0, 0, front);
        const engine::Vec3 p = camera.WorldToScreenPoint(centre, screen);
        const engine::Vec3 q =
            camera.WorldToScreenPoint(centre + engine::Vec3(reach, 0, 0), screen);
        const float r = std::abs(q.x - p.x);
        const Vec2 c(p.x, p.y);
        EXPECT_TRUE(c.x - r >= -1 && c.x + r <= screen.x + 1 && c.y + r <= screen.y + 1)
            << Where() << "the maze turned 45 degrees leaves the screen";
        const auto& all = _probe.drawn();
        for (size_t i = _probe.firstInReach(); i < all.size(); ++i) {
            const Drawn& d = all[i];
            engine::SceneObject* o = d.rt->gameObject();
            const bool button = o->GetComponent<engine::Button>() != nullptr;
            // The hints and the boss announcement play over the maze on purpose.
            if ((!button && !d.text) || Probe::Passing(o) || Probe::UnderNamed(o, "HelperV1") ||
                Probe::UnderNamed(o, "HelperHand") || o->name == "BossLabel")
                continue;
            const Vec2 nearest = glm::clamp(c, d.bounds.min, d.bounds.max);
            EXPECT_GT(glm::length(nearest - c), r)
                << Where() << Name(d) << (d.text ? " \"" + d.text->text + "\"" : std::string())
                << " lies over the maze when it turns";
        }
    }

    // No text of a panel lies over a text dimmed behind the panel's shade,
    // unless an opaque part of the panel hides the dimmed one there.
    void OverDimmedTexts() {
        const auto& all = _probe.drawn();
        const size_t reach = _probe.firstInReach();
        for (size_t i = reach; i < all.size(); ++i) {
            if (!all[i].text || Probe::Passing(all[i].rt->gameObject())) continue;
            for (size_t j = 0; j < reach; ++j) {
                if (!all[j].text) continue;
                const engine::Rect overlap{glm::max(all[i].bounds.min, all[j].bounds.min),
                                           glm::min(all[i].bounds.max, all[j].bounds.max)};
                if (overlap.min.x >= overlap.max.x || overlap.min.y >= overlap.max.y) continue;
                bool hidden = false;
                for (size_t k = reach + 1; k < i && !hidden; ++k)
                    hidden = !all[k].text && all[k].graphic->color.a >= 0.9f &&
                             all[k].bounds.min.x <= overlap.min.x &&
                             all[k].bounds.min.y <= overlap.min.y &&
                             all[k].bounds.max.x >= overlap.max.x &&
                             all[k].bounds.max.y >= overlap.max.y;
                EXPECT_TRUE(hidden) << Where() << Name(all[i]) << " \"" << all[i].text->text
                                    << "\" lies over the dimmed " << Name(all[j]) << " \""
                                    << all[j].text->text << "\"";
            }
        }
    }

    // A panel that shades the screen dims everything under it, the
    // publisher's promotion tile included.
    void NothingBrightOverAShade() {
        const auto& all = _probe.drawn();
        if (_probe.firstInReach() == 0) return;
        for (size_t i = _probe.firstInReach(); i < all.size(); ++i)
            EXPECT_FALSE(Probe::UnderNamed(all[i].rt->gameObject(), "CrossPromotion"))
                << Where() << Name(all[i]) << " stays bright over the shade";
    }

    // The graphics of the active hints lie on the screen.
    void Hints() {
        for (const Drawn& d : _probe.drawn()) {
            if (Probe::UnderNamed(d.rt->gameObject(), "HelperV1") ||
                Probe::UnderNamed(d.rt->gameObject(), "HelperHand")) {
                EXPECT_TRUE(_probe.OnScreen(d.bounds))
                    << Where() << Name(d) << " is off the screen";
            }
        }
    }

    size_t elementsSeen() const { return _probe.drawn().size(); }

    bool AnyHint() const {
        return std::any_of(_probe.drawn().begin(), _probe.drawn().end(), [](const Drawn& d) {
            return Probe::UnderNamed(d.rt->gameObject(), "HelperV1") ||
                   Probe::UnderNamed(d.rt->gameObject(), "HelperHand");
        });
    }

    // No button lies over the current node or the next one.
    void MapNodes(const MapFeature& map, const engine::Camera& camera) {
        const Vec2 screen = _probe.screen();
        for (int level : {map.cur(), map.cur() + 1}) {
            const int index = level - std::max(1, map.cur() - 37);
            if (index < 0 || index >= static_cast<int>(map.parts.size())) continue;
            const MapComponent* node = map.parts[index];
            const engine::Vec3 c = node->transform()->position();
            const float radius = 0.66f * node->unlockedBackground->transform()->localScale().x;
            const engine::Vec3 p = camera.WorldToScreenPoint(c, screen);
            const engine::Vec3 q =
                camera.WorldToScreenPoint(c + engine::Vec3(radius, 0, 0), screen);
            const float r = std::abs(q.x - p.x) * 0.9f;
            if (p.y + r < 0 || p.y - r > screen.y) continue;
            const auto& all = _probe.drawn();
            for (size_t i = _probe.firstInReach(); i < all.size(); ++i) {
                const Drawn& d = all[i];
                if (d.text || !d.rt->gameObject()->GetComponent<engine::Button>()) continue;
                const Vec2 nearest = glm::clamp(Vec2(p.x, p.y), d.bounds.min, d.bounds.max);
                EXPECT_GT(glm::length(nearest - Vec2(p.x, p.y)), r)
                    << Where() << Name(d) << " covers the node of level " << level;
            }
        }
    }

private:
    std::string Where() const { return std::string("[") + _shape.name + "] "; }
    const Shape& _shape;
    Probe _probe;
};

struct Case {
    const char* cohort;
    Screen screen;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << "cohort \"" << c.cohort << "\", screen " << c.screen.name;
}

class LayoutCheck : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        engine::Preferences::Open(":memory:");
        engine::PublisherSettings settings;
        settings.adsReady = true;
        testing_support::ResetServices(settings);
        engine::PublisherService::SetLaunchCohort(std::string(GetParam().cohort));
        if (!engine::Font::Default()) {
            std::string error;
            engine::Font::SetDefault(engine::Font::LoadDefault(error));
            ASSERT_TRUE(engine::Font::Default()) << error;
        }
        engine::Screen::SetSize(kShapes[0].width, kShapes[0].height);
        // A balance of eleven digits: the longest shown anywhere must fit.
        storage::WriteLong(IncrementalFeature::TotalMoney, 12345678901LL);
    }
    void TearDown() override { engine::Preferences::Open(":memory:"); }
};

TEST_P(LayoutCheck, EverythingAPlayerMeetsIsOnScreenAndUncovered) {
    const Case& c = GetParam();
    PanelOpener opener(c.screen.show);
    opener.Prepare();
    GameSession session;
    session.Start();
    for (int i = 0; i < 60 * 30 && !opener.reached(); ++i) {
        opener.Step(session);
        session.Frame(kFrame);
    }
    ASSERT_TRUE(opener.reached()) << c.screen.show << " never came up";
    for (float t = 0; t < c.screen.settle; t += kFrame) session.Frame(kFrame);

    MapFeature* map = session.scene().FindObjectOfType<MapFeature>();
    auto* camera = session.scene().FindWithTag("MainCamera")->GetComponent<engine::Camera>();
    const bool onMap = session.gameSystem()->GetGameState() == GameState::map;
    layout::Backdrop backdrop;
    if (const std::string error = backdrop.Open(); !error.empty()) {
        if (backdrop.noContext()) GTEST_SKIP() << "no offscreen drawing here: " << error;
        FAIL() << error;
    }
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        engine::Screen::SetSize(shape.width, shape.height);
        session.Frame(kFrame);  // the camera fit and the map's labels follow the shape
        Checker check(session.scene(), shape);
        ASSERT_GT(check.elementsSeen(), 0u) << "nothing drawn";
        check.Buttons();
        check.Texts();
        check.OverDimmedTexts();
        check.NothingBrightOverAShade();
        backdrop.Draw(session.scene(), Vec2(shape.width, shape.height));
        check.Contrast(backdrop);
        if (onMap) check.MapNodes(*map, *camera);
        const std::string name = c.screen.name;
        if (name == "start" || name == "upgrades" || name.find("play") != std::string::npos)
            check.MazeClear(*session.gameMgr()->CurrentMaze(), *camera);
        if (std::string(c.screen.name) == "start") {
            EXPECT_TRUE(check.AnyHint()) << "the start menu shows no hint";
            // The hints move: look at them over a whole cycle.
            for (int step = 0; step < 26; ++step) {
                for (int f = 0; f < 6; ++f) session.Frame(kFrame);
                Checker(session.scene(), shape).Hints();
            }
        }
    }
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const char* cohort : kCohorts)
        for (const Screen& s : kScreens) cases.push_back({cohort, s});
    // Every flag at once: the longest cohort text in the developer panel's field.
    cases.push_back(
        {"Follow Filled Corners Backsides No Deadend New Style Fog Incremental BSkins "
         "FinishFX HelperV2 Bowl Ending Scales Ending",
         {"settings_long_cohort", "settings", 0.3f}});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string cohort = info.param.cohort;
    if (cohort.size() > 40) cohort = "all flags";
    std::string name = (cohort.empty() ? "no_cohort" : cohort) + "_" + info.param.screen.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutCheck, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
