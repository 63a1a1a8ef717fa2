#pragma once
// Opens the consent settings. Hides itself once the publisher's service
// answers that consent does not apply to this player; stays when no answer
// comes.
#include "engine/scene/Component.h"
#include "engine/scene/Lifetime.h"

class GDPROpenButton : public engine::Component {
public:
    void Start() override;

private:
    engine::Lifetime _lifetime;
};
