/*
 * Blends the end marker's image away from its original colour once Show is called. Init puts the
 * marker back, and the two can alternate.
 */
#include "progression/FinalLevelCheckpoint.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "progression/LevelCheckpoint.h"

void FinalLevelCheckpoint::Init() {
    // Stopped first, or a blend still under way would recolour the marker after the reset.
    StopAllSequences();
    if (auto* img = gameObject()->GetComponent<engine::Image>())
        img->color = LevelCheckpoint::originalColor;
}

void FinalLevelCheckpoint::Show() { StartSequence(Appear()); }

engine::Sequence FinalLevelCheckpoint::Appear() {
    co_await engine::Seconds(0.5f);
    auto& clock = scene().clock();
    float t = 0;
    do {
        if (auto* img = gameObject()->GetComponent<engine::Image>())
            img->color = LevelCheckpoint::Blend(t);
        co_await engine::NextFrame();
        // At 6 per second the blend takes about a sixth of a second, whatever the frame rate.
        t += 6 * clock.deltaTime();
    } while (t < 1);
}
