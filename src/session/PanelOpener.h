#pragma once
// Brings the game to one of its screens right after start-up, the way a
// player reaches it (--show, and the layout check): the start menu, play, a
// sub-level transition, the finish menus, the map, the panels of the start
// menu and the services' overlays. A screen may name a level ("map:50"),
// stored before the scene is built.
//
// Sub-levels are finished by pouring their balls out below the maze, as a
// perfect player would, so that a finish menu is seconds away, not minutes.
// The screens and how each is reached are the table of session/screens/.
#include <string>
#include <vector>

#include "session/screens/ShownScreen.h"

class GameSession;

class PanelOpener {
public:
    // "name" or "name:level".
    explicit PanelOpener(const std::string& screen);

    // `--show list` prints PictureList() instead of showing a screen.
    static constexpr const char* kPictureListName = "list";

    static std::vector<std::string> Names();
    static bool Knows(const std::string& screen);
    // One line a picture of docs/screens/: file, second, --show value, flags.
    static std::string PictureList();

    // Call once before the scene is built: the store, cohort and adverts it needs.
    void Prepare() const;
    // Call every frame before the session's frame.
    void Step(GameSession& session);
    // The screen is up (animations may still run).
    bool reached() const { return _reached; }

private:
    std::string _name;
    const ShownScreen* _screen = nullptr;
    int _level = 0;
    bool _reached = false;
    bool _acted = false;
};
