#pragma once
// One sub-level marker of the progress bar: fills, shows a tick, turns blue.
#include "engine/scene/SceneObject.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class LevelCheckpoint : public engine::Component {
public:
    engine::Image* filler = nullptr;
    engine::Image* checkIcon = nullptr;
    static const engine::Rgba originalColor;
    static const engine::Rgba finalColor;

    void Init();
    void Show();
    // At once where Show's sequence ends: filled, ticked, blue.
    void ShowDone();

    // Colour at fraction t from originalColor to finalColor, clamped to 0..1.
    static engine::Rgba Blend(float t);

private:
    engine::Image* Own() const { return gameObject()->GetComponent<engine::Image>(); }
    engine::Sequence Appear();
};
