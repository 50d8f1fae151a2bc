#pragma once
// The Bullet world of one engine, and the rule of which pairs it looks at.
#include "engine/bullet_parts.hpp"

namespace zd::bullet {

// A pair is worth looking at only when something of it moves under physics,
// and never when both belong to the same moving thing (a car's own parts).
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    const Entry* ea = entry_of(static_cast<const btCollisionObject*>(a->m_clientObject));
    const Entry* eb = entry_of(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!ea || !eb || ea->object == eb->object) return false;
    if (!ea->spec.moving && !eb->spec.moving) return false;
    return ea->spec.owner == 0 || ea->spec.owner != eb->spec.owner;
  }
};

struct Simulation {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  Simulation() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
  }
};

}  // namespace zd::bullet
