#pragma once
// The Bullet world of one engine, and the rules of which pairs it looks at
// and how their contacts are kept.
#include "engine/bullet_parts.hpp"

namespace zd::bullet {

// Filter groups: scenery never meets scenery, so the broad phase does not
// even pair it up; everything else may meet everything.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
// Added to the group of trigger volumes, so that rays of their own (a
// vehicle's wheels) can leave them out by mask.
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
// (Without the trigger bit, which a static trigger's group carries too.)
constexpr int kStaticMask = btBroadphaseProxy::AllFilter & ~(kStaticGroup | kTriggerGroup);
constexpr int kMovingMask = btBroadphaseProxy::AllFilter;

// A pair is worth looking at only when something of it moves under physics,
// and never when both belong to the same moving thing (a car's own parts).
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const Entry* ea = entry_of(static_cast<const btCollisionObject*>(a->m_clientObject));
    const Entry* eb = entry_of(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!ea || !eb || ea->object == eb->object) return false;
    if (!ea->spec.moving && !eb->spec.moving) return false;
    return ea->spec.owner == 0 || ea->spec.owner != eb->spec.owner;
  }
};

// Contacts are read from the step's own manifolds. Bullet keeps a
// manifold's points from step to step for the solver; a pair the solver
// does not push apart (a trigger, anything without a dynamic body) starts
// each step afresh instead, so a point left from an earlier step never
// passes for touching. A pair that Bullet skips because nothing of it is
// awake keeps what it last found: nothing of it moved.
inline void near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  if (pair.m_algorithm) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool solved = a->hasContactResponse() && b->hasContactResponse() &&
                        (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject());
    if (!solved && dispatcher.needsCollision(a, b)) {
      thread_local btManifoldArray manifolds;
      manifolds.resize(0);
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct Simulation {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  Simulation() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // The solver stops iterating once no contact changes any speed by more
    // than a tenth of a millimetre per second: a car resting on the road is
    // settled after a pass or two rather than ten.
    world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-8f;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bounds of objects that sleep stay as they were placed; the backend
    // updates them itself when it moves one.
    world.setForceUpdateAllAabbs(false);
    // A moving object's bounds in the broad phase reach ahead of it by part
    // of its own size, so that traffic driving along renews its place in
    // the tree every few steps rather than every step. Fatter bounds only
    // make more pairs worth a look; what touches is still decided exactly.
    broadphase.m_prediction = 0.5f;
    dispatcher.setNearCallback(&near_callback);
    // A kinematic car touching the road is a pair of two non-dynamic
    // objects on purpose: its events count. Bullet would print a warning.
    dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() |
                                  btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
  }
};

}  // namespace zd::bullet
