/*
 * Looks a screen up in the table of screens and then moves the running game towards it, by small
 * moves spread over frames. The constructor finds the entry and an optional level, Prepare stores
 * what the entry needs before the scene exists, and Step reads the current game state to choose
 * its next move. A move that changes the state returns at once, so the next frame starts from the
 * state it led to. An unknown screen leaves no entry, and Step then does nothing.
 */
#include "session/PanelOpener.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "assembly/BuiltParts.h"
#include "engine/platform/PublisherService.h"
#include "game/GameSystem.h"
#include "session/GameSession.h"
#include "storage/StoredValues.h"

using engine::PublisherService;

// "map:50" gives the name "map" and level 50. Without a colon, find returns npos, substr takes the
// whole text and the level stays 0, which stands for none named.
PanelOpener::PanelOpener(const std::string& screen) {
    const auto colon = screen.find(':');
    _name = screen.substr(0, colon);
    _screen = FindShownScreen(_name);
    if (colon == std::string::npos) return;
    // A level part that is no level in range makes the screen unknown.
    const char* from = screen.data() + colon + 1;
    const char* end = screen.data() + screen.size();
    int level = 0;
    const auto [p, ec] = std::from_chars(from, end, level);
    // The number must fill the rest of the text, so "map:" and "map:50x" fail just as "map:0"
    // does.
    if (ec == std::errc() && p == end && level >= 1 && level <= storage::kMaxLevel)
        _level = level;
    else
        _screen = nullptr;
}

std::vector<std::string> PanelOpener::Names() {
    std::vector<std::string> names;
    for (const ShownScreen* s : ShownScreens()) names.push_back(s->name);
    return names;
}

// Runs the constructor on a throwaway object, so this check and a real start accept the same
// texts. The list name is let through apart, as it prints instead of opening a screen.
bool PanelOpener::Knows(const std::string& screen) {
    return screen == kPictureListName || PanelOpener(screen)._screen;
}

std::string PanelOpener::PictureList() {
    std::string out;
    char at[32];
    for (const ShownScreen* s : ShownScreens())
        for (const ShownScreen::Picture& p : s->pictures) {
            std::snprintf(at, sizeof at, "%.1f", static_cast<double>(p.at));
            out += p.file + " " + at + " " + p.show + (p.flags.empty() ? "" : " " + p.flags) + "\n";
        }
    return out;
}

void PanelOpener::Prepare() const {
    // Level 50 is stored with 49 as the one passed. This comes before the entry's own prepare,
    // which may therefore build on it or replace it.
    if (_level > 0) storage::StoreLevelAndPassed(_level, _level - 1);
    if (_screen && _screen->prepare) _screen->prepare();
}

void PanelOpener::Step(GameSession& session) {
    GameSystem* system = session.gameSystem();
    // Start-up opens the map during the first frame; act after it.
    if (_reached || !_screen || !system || session.clock().frameCount() < 2) return;
    // Answering the banner doesn't end the step: the moves below still run in the same frame.
    if (!_screen->keepsConsent && PublisherService::Overlays().privacyBanner)
        PublisherService::AnswerPrivacyBanner();
    if (_screen->where == ShownScreen::Where::map) {
        _reached = true;
        return;
    }
    // The other screens lie beyond the map, so the level is started first and the state is looked
    // at again next frame.
    if (system->GetGameState() == GameState::map) {
        system->StartLevel();
        return;
    }
    if (_screen->where == ShownScreen::Where::level && system->GetGameState() == GameState::home) {
        system->HandleDelta(0.001f);  // the first touch of the maze starts the level
        return;
    }
    ScreenReach reach{session, *system, *session.gameMgr(), *BuiltUIMgr(*system), _acted};
    // An entry without an enter function is reached as soon as the game gets here. Otherwise enter
    // is called again each frame until it returns true.
    _reached = !_screen->enter || _screen->enter(reach);
    // A menu's screen is up once its one action is taken.
    if (_screen->where == ShownScreen::Where::menu) _reached = true;
}
