/*
 * Keeps one list of screen descriptions for the whole run, finds them by name, and holds the
 * helpers that screens use to set themselves up. The list starts with the entries of
 * MAZE_SHOWN_SCREENS and grows through RegisterShownScreen. It stores pointers, so whatever it
 * lists has to stay at a fixed address.
 */
#include <algorithm>
#include <deque>

#include "engine/platform/PublisherService.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/GameMgr.h"
#include "maze/Ball.h"
#include "maze/Maze.h"
#include "session/screens/ScreenList.h"
#include "session/screens/ShownScreen.h"

namespace {

// Built on the first call, so it is ready even for a call made while other globals are still being
// constructed; only addresses are taken here.
std::vector<const ShownScreen*>& List() {
#define MAZE_SCREEN_ADDRESS(name) &name##Screen,
    static std::vector<const ShownScreen*> list = {MAZE_SHOWN_SCREENS(MAZE_SCREEN_ADDRESS)};
#undef MAZE_SCREEN_ADDRESS
    return list;
}

}  // namespace

const std::vector<const ShownScreen*>& ShownScreens() { return List(); }

// The first match wins: a screen registered later under a name already listed is not found. An
// unknown name gives null.
const ShownScreen* FindShownScreen(const std::string& name) {
    for (const ShownScreen* s : List())
        if (s->name == name) return s;
    return nullptr;
}

void RegisterShownScreen(const ShownScreen& screen) {
    // Kept for the whole run: the list holds their addresses.
    static std::deque<ShownScreen> registered;
    // A deque's push_back leaves its earlier elements where they are; a vector could move them and
    // leave the list with dangling pointers.
    registered.push_back(screen);
    List().push_back(&registered.back());
}

void AddLaunchCohortFlag(const char* flag) {
    const auto launch = engine::PublisherService::RequestCohort().value_or("");
    // Flags are joined by spaces, "A" and then "B" giving "A B"; text already present is not added
    // again.
    if (launch.find(flag) == std::string::npos)
        engine::PublisherService::SetLaunchCohort(launch + (launch.empty() ? "" : " ") + flag);
}

void MakeAdvertsReady() {
    // Starts from the current settings, so that only adsReady changes.
    engine::PublisherSettings s = engine::PublisherService::Settings();
    s.adsReady = true;
    engine::PublisherService::Configure(s);
}

void ScreenReach::PourBalls() const {
    Maze* maze = game.CurrentMaze();
    // Does nothing once the glide has begun, so a screen's enter step can call this repeatedly.
    if (!maze || !maze->IsActive() || game.isInTransition()) return;
    const engine::Vec3 below = maze->transform()->position() - engine::Vec3(0, 200, 0);
    for (Ball* b : maze->ballsList) b->transform()->SetPosition(below);
}

void ScreenReach::Press(engine::SceneObject* o) {
    if (!o) return;
    if (auto* b = o->GetComponent<engine::Button>()) b->Click();
}
