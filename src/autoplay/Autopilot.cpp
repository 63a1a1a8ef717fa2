/*
 * Plays the game unattended by choosing one course per Step from the current game state: start a
 * level from the map, steer the maze, or report and continue after a finish. Actions go through
 * Do, which performs them on the session and then passes them to onAction. Play gathers the
 * counters that OnFinish turns into a LevelReport.
 */
#include "autoplay/Autopilot.h"

#include "engine/platform/PublisherService.h"
#include "engine/ui/Button.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "game/LevelMgr.h"
#include "maze/Maze.h"
#include "session/GameSession.h"
#include "ui/SkipLevelButton.h"

void Autopilot::Do(ReplayAction action) {
    Perform(_session, action);
    if (onAction) onAction(action);
}

void Autopilot::Step(float dt) {
    GameSystem* system = _session.gameSystem();
    GameMgr* game = _session.gameMgr();
    if (!system || !game) return;
    // A player answers the consent banner once.
    if (engine::PublisherService::Overlays().privacyBanner) Do({ReplayAction::Kind::answerPrivacy});
    switch (system->GetGameState()) {
        case GameState::map:
            Do({ReplayAction::Kind::startLevel});
            break;
        case GameState::home:
        case GameState::game:
            // Rearmed during play, so the next finish gives one report and one press however many
            // steps it lasts.
            _reported = false;
            _pressed = false;
            Play(dt);
            break;
        case GameState::finish:
            OnFinish();
            break;
    }
}

void Autopilot::Play(float dt) {
    GameMgr* game = _session.gameMgr();
    GameSystem* system = _session.gameSystem();
    LevelMgr* levels = game->levelMgr;
    // Zero in _levelStart means no level is being timed. The snapshot is therefore taken once per
    // level, until OnFinish clears it.
    if (!game->isStarted() && _levelStart <= 0) {
        _levelStart = _session.clock().time();
        _perfectsAtStart = game->perfectCount();
        _skips = 0;
        _subLevels = game->subLevelsCnt();
    }
    if (!game->isActive() || game->isInTransition()) return;
    Maze* maze = game->CurrentMaze();
    if (!maze || !maze->IsActive()) return;
    if (maze != _maze || levels->GetLevel() != _mazeLevel ||
        levels->GetProgress() != game->curMaze()) {
        _maze = maze;
        _mazeLevel = levels->GetLevel();
        _mazeTime = 0;
        _solver.Reset(*maze);
    }
    _mazeTime += dt;
    if (_mazeTime > patience && game->skipLevelButton &&
        game->skipLevelButton->gameObject()->activeInHierarchy()) {
        Do({ReplayAction::Kind::pressSkip});
        ++_skips;
        // The wait starts over, so another skip needs the full patience again.
        _mazeTime = 0;
        return;
    }
    const float delta = _solver.NextDelta(*maze, dt);
    // On the home screen a zero delta is sent as 1e-4, so an action still goes out; in play, zero
    // sends nothing.
    if (delta != 0 || system->GetGameState() == GameState::home)
        Do({ReplayAction::Kind::delta, delta == 0 ? 1e-4f : delta});
}

void Autopilot::OnFinish() {
    GameMgr* game = _session.gameMgr();
    LevelMgr* levels = game->levelMgr;
    if (!_reported) {
        _reported = true;
        ++_levelsDone;
        LevelReport r;
        // The level number has already advanced by now: a current level of 8 reports 7.
        r.level = levels->GetLevel() - 1;
        r.displayLevel = LevelMgr::TransformDispLevel(r.level);
        r.subLevels = _subLevels;
        // The game's count keeps running across levels: 12 at the start and 15 now gives 3.
        r.perfects = game->perfectCount() - _perfectsAtStart;
        r.skips = _skips;
        r.score = levels->GetScore();
        r.bestScore = levels->GetBestScore();
        r.seconds = _session.clock().time() - _levelStart;
        _levelStart = 0;
        _maze = nullptr;
        if (onLevelDone) onLevelDone(r);
    }
    // One press: the interstitial that follows starts the next level.
    engine::SceneObject* next = game->continueButton;
    auto* button = next ? next->GetComponent<engine::Button>() : nullptr;
    // Retried each step until the button is visible and has a listener.
    if (!_pressed && button && next->activeInHierarchy() && button->listenerCount() > 0) {
        _pressed = true;
        Do({ReplayAction::Kind::pressContinue});
    }
}
