#pragma once
// The level map. For now only the operations the game flow calls; the map
// work completes the class.
#include "engine/scene/Component.h"

class MapFeature : public engine::Component {
public:
    virtual void Init();
    // The map is always enabled once initialised.
    virtual bool IsEnabled() const;
    // Builds and shows the map around the given level.
    virtual void Construct(int level);
    virtual void Hide();
};
