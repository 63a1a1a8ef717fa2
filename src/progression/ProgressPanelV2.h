#pragma once
// The progress bar at the top of the screen: one checkpoint per sub-level,
// a final marker, and the level numbers at both ends.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "game/LevelProgressDisplay.h"
#include "progression/FinalLevelCheckpoint.h"
#include "progression/LevelCheckpoint.h"

class ProgressPanelV2 : public engine::Component, public LevelProgressDisplay {
public:
    engine::Image* progressFiller = nullptr;
    engine::Text* LevelFromOutput = nullptr;
    engine::Text* LevelToOutput = nullptr;
    FinalLevelCheckpoint* finalLevelCheckpoint = nullptr;
    std::vector<LevelCheckpoint*> levelCheckpoints;

    void Show() override { gameObject()->SetActive(true); }
    void Init(int level, int checkpointsCnt) override;
    void IncProgress() override;
    void ResumeProgress(int passed) override;
    void Update() override;

    int progress() const override { return _progress; }
    float currentProgression() const { return _currentProgression; }
    float targetProgression() const { return _targetProgression; }

private:
    int _checkpointsCnt = 0;
    int _progress = 0;
    float _currentProgression = 0;
    float _targetProgression = 0;
};
