// New contacts of the last step, for the sounds of impacts. A point that
// Bullet has just added to a manifold has a lifetime of at most one step
// (the manifold refresh may already have counted it); a ball resting or
// rolling keeps its points, so only impacts pass. The solver's impulse at
// the point says how hard the hit was.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

RigidBody* BodyOf(const btCollisionObject* o) {
    const btRigidBody* body = btRigidBody::upcast(o);
    return body ? static_cast<RigidBody*>(body->getUserPointer()) : nullptr;
}

}  // namespace

int PhysicsWorld::NewContacts(float minImpulse, Contact* out, int capacity) {
    if (capacity <= 0) return 0;
    btDispatcher& dispatcher = *bullet().getDispatcher();
    int count = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btManifoldPoint* best = nullptr;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.m_lifeTime > 1 || p.m_appliedImpulse < minImpulse) continue;
            if (!best || p.m_appliedImpulse > best->m_appliedImpulse) best = &p;
        }
        if (!best) continue;
        // Keep the strongest `capacity`, sorted: insert, dropping the weakest.
        const float impulse = best->m_appliedImpulse;
        if (count == capacity && out[count - 1].impulse >= impulse) continue;
        int at = std::min(count, capacity - 1);
        while (at > 0 && out[at - 1].impulse < impulse) {
            out[at] = out[at - 1];
            --at;
        }
        out[at] = {BodyOf(m->getBody0()), BodyOf(m->getBody1()), impulse,
                   ToWorldPoint(bt::FromBt(best->getPositionWorldOnB()))};
        count = std::min(count + 1, capacity);
    }
    return count;
}

}  // namespace engine
