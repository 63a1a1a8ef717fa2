#pragma once
// Under the cohort field of the developer panel: says whether a saved cohort
// override is in force (it outlasts restarts and beats the cohort the game
// was launched with), and its button clears the override and reloads.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

class CohortOverrideNote : public engine::Component {
public:
    engine::Text* note = nullptr;
    // Shown only while an override is stored.
    engine::SceneObject* clearButton = nullptr;

    void Start() override;
    void OnEnable() override { Refresh(); }
    void Refresh();
    void Clear();
};
