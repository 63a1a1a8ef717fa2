#pragma once
// One screen that --show brings up the way a player reaches it, and the
// pictures of it that docs/screens/make.sh draws. Each screen is one file of
// this folder and one line of ScreenList.h.
#include <functional>
#include <string>
#include <vector>

#include "session/screens/ScreenList.h"

class GameSession;
class GameSystem;
class GameMgr;
class UIMgr;
namespace engine {
class SceneObject;
}

// What a screen's steps work with once the game runs.
struct ScreenReach {
    GameSession& session;
    GameSystem& system;
    GameMgr& game;
    UIMgr& ui;
    bool& acted;  // the screen's one action was taken (an advert pressed)

    // Ends the current sub-level as a perfect player would: every ball of the
    // maze in play is put below it.
    void PourBalls() const;
    // Clicks the button of `o`, if it has one.
    static void Press(engine::SceneObject* object);
};

struct ShownScreen {
    // A picture: its file name without .png, the second it is taken at, the
    // --show value and any further flags.
    struct Picture {
        std::string file = {};
        float at = 1;
        std::string show = {};
        std::string flags = {};
    };
    enum class Where {
        map,    // the map itself: up as soon as the game starts
        menu,   // opened from the start menu
        level,  // reached by playing the level
    };

    std::string name = {};
    Where where = Where::menu;
    // The consent card stays up (every other screen answers it).
    bool keepsConsent = false;
    // Before the scene is built: the store, cohort and adverts it needs.
    std::function<void()> prepare = {};
    // Every frame until it returns true: the screen is up. A menu's is
    // called once, on the start menu; a level's once the level is under way.
    std::function<bool(ScreenReach&)> enter = {};
    std::vector<Picture> pictures = {};
};

// Every screen: the game's own (ScreenList.h) and any registered since.
const std::vector<const ShownScreen*>& ShownScreens();
const ShownScreen* FindShownScreen(const std::string& name);
// Adds a screen at run time (a test's throwaway one).
void RegisterShownScreen(const ShownScreen& screen);

// Adds `flag` to the launch cohort unless it is there.
void AddLaunchCohortFlag(const char* flag);
// The simulated publisher has an advert ready whenever one is asked for.
void MakeAdvertsReady();

// The game's screens, each defined in its own file of this folder.
#define MAZE_DECLARE_SCREEN(name) extern const ShownScreen name##Screen;
MAZE_SHOWN_SCREENS(MAZE_DECLARE_SCREEN)
#undef MAZE_DECLARE_SCREEN
