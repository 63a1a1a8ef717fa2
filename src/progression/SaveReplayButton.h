#pragma once
// "Save replay" of the developer panel: hands the session's recording to the
// platform (the browser downloads it). Shown only where a platform takes it.
#include <functional>

#include "engine/scene/Component.h"

class SaveReplayButton : public engine::Component {
public:
    // Set by the run mode before the scene is built.
    static inline std::function<void()> onSave;
    void Awake() override;
    void Start() override;
};
