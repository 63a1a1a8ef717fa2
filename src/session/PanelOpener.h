#pragma once
// Brings the game to one of its screens right after start-up, the way a
// player reaches it (--show, and the layout check): the start menu, play, a
// sub-level transition, the finish menus, the map, the panels of the start
// menu and the services' overlays. A screen may name a level ("map:50"),
// stored before the scene is built.
//
// Sub-levels are finished by pouring their balls out below the maze, as a
// perfect player would, so that a finish menu is seconds away, not minutes.
#include <string>
#include <vector>

class GameSession;

class PanelOpener {
public:
    // "name" or "name:level".
    explicit PanelOpener(const std::string& screen);

    static const std::vector<std::string>& Names();
    static bool Knows(const std::string& screen);

    // Call once before the scene is built: the store, cohort and adverts it needs.
    void Prepare() const;
    // Call every frame before the session's frame.
    void Step(GameSession& session);
    // The screen is up (animations may still run).
    bool reached() const { return _reached; }

private:
    void Reach(GameSession& session);
    void PourBalls(GameSession& session);

    std::string _name;
    int _level = 0;
    bool _reached = false;
    bool _acted = false;
};
