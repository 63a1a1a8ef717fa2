#pragma once
// One cloud: a few overlapping soft spheres that drift along +x and wrap
// around at offsetX, so the sky never runs empty.
//
// The puffs are child objects made at creation from puffMesh (a sphere of
// diameter 1 centred on its origin) and puffMaterial, both set on the
// template; the layout is fixed and draws nothing from the shared random
// generator, so the clouds' seeded layout stays as it is.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Material.h"
#include "engine/scene/Mesh.h"

class Cloud : public engine::Component {
public:
    static constexpr float offsetX = 200;  // wrap limit of the local x
    static constexpr int kPuffCount = 6;

    std::shared_ptr<engine::Mesh> puffMesh;
    // The clouds' shared material (CloudsHandler::cloudMaterial), so that one
    // tint colours them all.
    std::shared_ptr<engine::Material> puffMaterial;

    // Builds the puffs (none without a mesh).
    void Awake() override;
    void Init(float speed) { _speed = speed; }
    // Drifts and wraps.
    void Update() override;

    float speed() const { return _speed; }

private:
    float _speed = 0;  // units per second along +x
};
