#pragma once
// Opens the leaderboard.
#include "engine/scene/Component.h"

class GameCenterButton : public engine::Component {
public:
    void Start() override;
};
