/*
 * Carries out one recorded action on the live session by calling the game's own objects directly,
 * without going through touch input. An action whose target is absent is dropped, not kept for
 * later.
 */
#include "session/ReplayAction.h"

#include "engine/platform/PublisherService.h"
#include "engine/ui/Button.h"
#include "game/GameMgr.h"
#include "game/GameSystem.h"
#include "maze/Maze.h"
#include "session/GameSession.h"
#include "ui/SkipLevelButton.h"

namespace {

// A missing or hidden button is passed over, so a press that comes when the button isn't shown has
// no effect.
void Press(engine::SceneObject* o) {
    if (!o || !o->activeInHierarchy()) return;
    if (auto* b = o->GetComponent<engine::Button>()) b->Click();
}

}  // namespace

void Perform(GameSession& session, const ReplayAction& action) {
    GameSystem* system = session.gameSystem();
    GameMgr* game = session.gameMgr();
    if (!system || !game) return;
    using K = ReplayAction::Kind;
    switch (action.kind) {
        case K::delta:
            system->HandleDelta(action.value);
            break;
        case K::mazeDelta:
            // Turns just the first maze and leaves system out, unlike the delta case above. With
            // no maze there is nothing to turn.
            if (!game->mazes.empty()) game->mazes.front()->HandleDelta(action.value);
            break;
        case K::startLevel:
            system->StartLevel();
            break;
        case K::answerPrivacy:
            engine::PublisherService::AnswerPrivacyBanner();
            break;
        case K::pressSkip:
            if (game->skipLevelButton) Press(game->skipLevelButton->gameObject());
            break;
        case K::pressContinue:
            Press(game->continueButton);
            break;
    }
}
