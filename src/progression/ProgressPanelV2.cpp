#include "progression/ProgressPanelV2.h"

#include <algorithm>
#include <string>

#include "engine/scene/Scene.h"

void ProgressPanelV2::Init(int level, int checkpointsCnt) {
    _checkpointsCnt = checkpointsCnt;
    _progress = 0;
    _currentProgression = 0;
    _targetProgression = 0;
    if (progressFiller) progressFiller->fillAmount = 0;
    if (LevelFromOutput) LevelFromOutput->text = std::to_string(level);
    if (LevelToOutput) LevelToOutput->text = std::to_string(level - 1);
    for (size_t k = 0; k < levelCheckpoints.size(); ++k) {
        LevelCheckpoint* cp = levelCheckpoints[k];
        cp->gameObject()->SetActive(false);
        if (static_cast<int>(k) < checkpointsCnt) {
            cp->gameObject()->SetActive(true);
            cp->Init();
            const float x = (static_cast<float>(k) + 0.5f) * 360.0f / checkpointsCnt - 180.0f;
            cp->transform()->SetLocalPosition({x, 0, 0});
        }
    }
    if (finalLevelCheckpoint) finalLevelCheckpoint->Init();
}

void ProgressPanelV2::IncProgress() {
    if (!gameObject()->activeInHierarchy()) return;
    if (_progress < static_cast<int>(levelCheckpoints.size())) levelCheckpoints[_progress]->Show();
    _progress += 1;
    if (_progress == _checkpointsCnt) {
        _targetProgression = 1;
        if (finalLevelCheckpoint) finalLevelCheckpoint->Show();
    } else {
        _targetProgression =
            (static_cast<float>(_progress) - 0.5f) / _checkpointsCnt * 0.7659575f + 0.11702126f;
    }
}

void ProgressPanelV2::Update() {
    const float step = scene().clock().deltaTime();
    if (_currentProgression < _targetProgression)
        _currentProgression = std::min(_targetProgression, _currentProgression + step);
    else
        _currentProgression = std::max(_targetProgression, _currentProgression - step);
    if (progressFiller) progressFiller->fillAmount = _currentProgression;
}
