/*
 * Builds a cloud once in Awake, as scaled copies of one shared sphere mesh parented to the cloud's
 * object. Afterwards Update moves only that parent, and the puffs follow as its children.
 */
#include "scenery/Cloud.h"

#include <array>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace {

struct Puff {
    engine::Vec3 centre;
    float diameter;
};

// A flat-bottomed heap: a big middle, smaller shoulders, one puff behind for depth.
constexpr std::array<Puff, Cloud::kPuffCount> kPuffs{{
    {{0.0f, 0.6f, 0.0f}, 10.0f},
    {{-5.2f, -0.6f, 0.9f}, 7.4f},
    {{5.4f, -0.4f, -0.6f}, 7.0f},
    {{-9.6f, -1.8f, 0.2f}, 4.6f},
    {{9.8f, -1.7f, 0.4f}, 4.8f},
    {{1.8f, 2.6f, -2.0f}, 6.2f},
}};
constexpr float kFlatten = 0.8f;  // puffs a little lower than wide

}  // namespace

void Cloud::Awake() {
    if (!puffMesh) return;
    for (size_t i = 0; i < kPuffs.size(); ++i) {
        engine::SceneObject* o = scene().CreateObject("Puff" + std::to_string(i), transform());
        o->transform()->SetLocalPosition(kPuffs[i].centre);
        const float d = kPuffs[i].diameter;
        // The mesh is one unit wide, so the scale is the size: the middle puff comes out 10 wide
        // and 8 high.
        o->transform()->SetLocalScale({d, d * kFlatten, d});
        auto* renderer = o->AddComponent<engine::MeshRenderer>();
        renderer->mesh = puffMesh;
        renderer->SetSharedMaterial(puffMaterial);
        renderer->castShadows = false;
        renderer->receiveShadows = false;
    }
}

void Cloud::Update() {
    engine::Vec3 p = transform()->localPosition();
    p.x += _speed * scene().clock().deltaTime();
    // Subtracting the whole span keeps the overshoot, so 200.3 becomes -199.7 and the drift stays
    // even.
    if (p.x > offsetX) p.x -= 2 * offsetX;
    transform()->SetLocalPosition(p);
}
