/*
 * Drives the progress bar between two levels and the markers along it. Init must come first,
 * because it sets the checkpoint count that the other methods rely on. IncProgress and
 * ResumeProgress only choose a target fill, animated or immediate, and Update moves the visible
 * fill toward it each frame.
 */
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
            // Centres each marker in an equal share of a 360-unit bar: three markers land at -120,
            // 0 and 120.
            const float x = (static_cast<float>(k) + 0.5f) * 360.0f / checkpointsCnt - 180.0f;
            cp->transform()->SetLocalPosition({x, 0, 0});
        }
    }
    if (finalLevelCheckpoint) finalLevelCheckpoint->Init();
}

static float TargetFor(int progress, int checkpointsCnt) {
    // Returning here also keeps a checkpoint count of zero out of the division below.
    if (progress >= checkpointsCnt) return 1;
    // With three checkpoints, one passed gives about 0.24 and two give 0.5. Zero passed would not
    // give an empty bar, so ResumeProgress handles that case itself.
    return (static_cast<float>(progress) - 0.5f) / checkpointsCnt * 0.7659575f + 0.11702126f;
}

void ProgressPanelV2::IncProgress() {
    if (!gameObject()->activeInHierarchy()) return;
    if (_progress < static_cast<int>(levelCheckpoints.size())) levelCheckpoints[_progress]->Show();
    _progress += 1;
    _targetProgression = TargetFor(_progress, _checkpointsCnt);
    // Tests for equality so that further calls do not replay the final marker.
    if (_progress == _checkpointsCnt && finalLevelCheckpoint) finalLevelCheckpoint->Show();
}

void ProgressPanelV2::ResumeProgress(int passed) {
    _progress = std::clamp(passed, 0, _checkpointsCnt);
    for (int k = 0; k < _progress && k < static_cast<int>(levelCheckpoints.size()); ++k)
        levelCheckpoints[static_cast<size_t>(k)]->ShowDone();
    // The fill stands where the player left it rather than gliding there again.
    _targetProgression = _currentProgression =
        _progress > 0 ? TargetFor(_progress, _checkpointsCnt) : 0;
    if (progressFiller) progressFiller->fillAmount = _currentProgression;
}

void ProgressPanelV2::Update() {
    // The fill moves at one full bar per second, and the min and max below stop it exactly on the
    // target.
    const float step = scene().clock().deltaTime();
    if (_currentProgression < _targetProgression)
        _currentProgression = std::min(_targetProgression, _currentProgression + step);
    else
        _currentProgression = std::max(_targetProgression, _currentProgression - step);
    if (progressFiller) progressFiller->fillAmount = _currentProgression;
}
