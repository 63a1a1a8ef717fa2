/*
 * Ties the leaderboard to clicks on the Button that must share this scene object.
 */
#include "ui/GameCenterButton.h"

#include "engine/platform/LeaderboardService.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

void GameCenterButton::Start() {
    gameObject()->GetComponent<engine::Button>()->AddListener(
        [] { engine::LeaderboardService::OpenLeaderboard(); });
}
