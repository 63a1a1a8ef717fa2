#pragma once
// The end marker of the progress bar: turns blue after the last sub-level.
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"

class FinalLevelCheckpoint : public engine::Component {
public:
    void Init();
    void Show();

private:
    engine::Sequence Appear();
};
