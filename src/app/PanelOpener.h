#pragma once
// Opens one of the game's panels right after start-up, as a player would
// reach it (--show): the start menu's skins button, the upgrade panel and
// offline pop-up of the idle-income cohort, the settings panel, the
// leaderboard.
#include <string>

class GameSession;

class PanelOpener {
public:
    explicit PanelOpener(std::string panel);
    // Call once before the scene is built: the store and the cohort it needs.
    void Prepare() const;
    // Call every frame; acts once the start menu is up.
    void Step(GameSession& session);

private:
    std::string _panel;
    bool _done = false;
};
