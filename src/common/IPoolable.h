#pragma once
// Base of every pooled piece: it tells its pool when it may be taken back.
#include "engine/scene/Component.h"

class IPoolable : public engine::Component {
public:
    virtual bool CanRemove() = 0;
};
