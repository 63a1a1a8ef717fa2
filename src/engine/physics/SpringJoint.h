#pragma once
// A loose spring between this object's body and `connectedBody`, from
// centre to centre. Between `minDistance` and `maxDistance` it exerts
// nothing; outside that band it pulls (or pushes) with `stiffness` per unit
// of distance beyond the band, damped by `damping` per unit of speed along
// the line. A chain of them keeps neighbours together without making the
// cloud rigid. `connectedBody` may change at any time (nullptr: no force).
// Applied as forces each step, which measured cheaper than a Bullet spring
// constraint and leaves the solver's iterations to the contacts.
#include "engine/scene/Component.h"

class btRigidBody;

namespace engine {

class RigidBody;
class PhysicsWorld;

class SpringJoint : public Component {
public:
    RigidBody* connectedBody = nullptr;
    float stiffness = 10;
    float damping = 0.2f;
    float minDistance = 0;
    float maxDistance = 1;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // Adds the spring's force to both bodies for the coming step.
    void Apply() const;
    PhysicsWorld* _world = nullptr;
    RigidBody* _self = nullptr;
};

}  // namespace engine
