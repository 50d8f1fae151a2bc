// What touches after a step, read from the contact manifolds the step
// itself computed, and the trigger and collision events that follow from
// how that differs from the step before.
#include <algorithm>
#include <tuple>

#include "engine/bullet_physics.hpp"
#include "engine/bullet_simulation.hpp"

namespace zd {

using bullet::Entry;
using bullet::object_key;

namespace {

// Solids count as touching within this distance: a car standing on the road
// touches it, one a millimetre above does not.
constexpr float kTouchDistance = 1e-3f;

bool touching(const btPersistentManifold& m) {
  for (int i = 0; i < m.getNumContacts(); ++i)
    if (m.getContactPoint(i).getDistance() <= kTouchDistance) return true;
  return false;
}

template <class List>
auto find_key(List& list, const auto& key) {
  const auto it = std::lower_bound(list.begin(), list.end(), key,
                                   [](const auto& item, const auto& k) { return item.first < k; });
  return it != list.end() && it->first == key ? it : list.end();
}

// Events of a step go out exits first, so that leaving one zone and
// entering the next in the same step ends inside the next; within a kind,
// by the scene order of the volume (or the first object), then the other.
// No two events of a step share all three.
template <class Event>
auto order(const Event& e) {
  const bool v_first = e.type == Event::Type::Begin || e.contact.first_is_volume;
  return std::tuple(e.type, v_first ? e.contact.first_rank : e.contact.second_rank,
                    v_first ? e.contact.second_rank : e.contact.first_rank);
}

}  // namespace

void BulletPhysics::find_contacts() {
  found_.clear();
  btCollisionDispatcher& dispatcher = sim_->dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (!touching(*m)) continue;
    const Entry* ea = bullet::entry_of(m->getBody0());
    const Entry* eb = bullet::entry_of(m->getBody1());
    if (!ea || !eb) continue;
    if (eb->rank < ea->rank) std::swap(ea, eb);
    Contact c;
    c.first = ea->object;
    c.second = eb->object;
    c.first_rank = ea->rank;
    c.second_rank = eb->rank;
    c.trigger = ea->spec.trigger || eb->spec.trigger;
    c.first_is_volume = !c.trigger || ea->spec.trigger;
    c.solid = !c.trigger;
    found_.push_back({{object_key(ea->object), object_key(eb->object)}, c});
  }
  // An object with both a collider and a mover meets another object as one:
  // its pairs merge, a trigger overlap deciding which is the volume.
  std::sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    if (a.second.trigger != b.second.trigger) return a.second.trigger;
    return a.second.first_is_volume && !b.second.first_is_volume;
  });
  auto out = found_.begin();
  for (auto it = found_.begin(); it != found_.end(); ++it) {
    if (out != found_.begin() && std::prev(out)->first == it->first) {
      Contact& kept = std::prev(out)->second;
      kept.trigger = kept.trigger || it->second.trigger;
      kept.solid = kept.solid || it->second.solid;
      continue;
    }
    *out++ = *it;
  }
  found_.erase(out, found_.end());
}

bool BulletPhysics::doomed(const SceneObject& o) const {
  for (SceneObject cur = o; cur; cur = cur.parent())
    if (world_.record(cur)->pending_removal) return true;
  return false;
}

bool BulletPhysics::live(const SceneObject& o) const {
  return o.valid() && o.active_in_hierarchy() && !doomed(o);
}

void BulletPhysics::deliver() {
  // An object marked for removal stays out of the events until it is gone;
  // its overlaps then end with an exit that only the other object hears.
  next_.clear();
  events_.clear();
  auto now = found_.begin();
  for (const auto& [key, was] : contacts_) {
    while (now != found_.end() && now->first < key) ++now;
    const bool still = now != found_.end() && now->first == key;
    if (doomed(was.first) || doomed(was.second)) {
      next_.push_back({key, was});
      continue;
    }
    if (was.trigger && (!still || !now->second.trigger)) events_.push_back({Event::Type::Exit, key, was});
  }
  const size_t kept = next_.size();
  auto before = contacts_.begin();
  for (const auto& [key, c] : found_) {
    if (doomed(c.first) || doomed(c.second)) continue;
    while (before != contacts_.end() && before->first < key) ++before;
    const Contact* was = before != contacts_.end() && before->first == key ? &before->second : nullptr;
    if (c.trigger) {
      if (!was || !was->trigger) events_.push_back({Event::Type::Enter, key, c});
      events_.push_back({Event::Type::Stay, key, c});
    }
    if (c.solid && (!was || !was->solid)) events_.push_back({Event::Type::Begin, key, c});
    next_.push_back({key, c});
  }
  // Contacts kept for doomed objects and this step's own are two sorted
  // runs; no key is in both, since a doomed object's pairs are not taken
  // from this step.
  if (kept > 0)
    std::sort(next_.begin(), next_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return order(a) < order(b); });
  contacts_.swap(next_);

  // Handlers may switch objects off or remove them as the events go out;
  // what they switch off hears nothing more in this step.
  auto forget = [this](const PairKey& key, bool Contact::*flag) {
    const auto it = find_key(contacts_, key);
    if (it == contacts_.end()) return;
    it->second.*flag = false;
    if (!it->second.trigger && !it->second.solid) contacts_.erase(it);
  };
  for (const Event& e : events_) {
    const SceneObject volume = e.contact.first_is_volume ? e.contact.first : e.contact.second;
    const SceneObject other = e.contact.first_is_volume ? e.contact.second : e.contact.first;
    switch (e.type) {
      case Event::Type::Exit:
        if (doomed(volume) || doomed(other)) {
          auto it = std::lower_bound(contacts_.begin(), contacts_.end(), e.key,
                                     [](const auto& item, const PairKey& k) { return item.first < k; });
          if (it == contacts_.end() || it->first != e.key) it = contacts_.insert(it, {e.key, Contact{}});
          const bool solid = it->second.solid;
          it->second = e.contact;
          it->second.solid = solid;
        } else {
          world_.deliver_trigger(volume, other, World::TriggerPhase::Exit);
        }
        break;
      case Event::Type::Enter:
        if (!live(volume) || !live(other)) forget(e.key, &Contact::trigger);
        else world_.deliver_trigger(volume, other, World::TriggerPhase::Enter);
        break;
      case Event::Type::Stay: {
        const auto it = find_key(contacts_, e.key);
        if (it != contacts_.end() && it->second.trigger && live(volume) && live(other))
          world_.deliver_trigger(volume, other, World::TriggerPhase::Stay);
        break;
      }
      case Event::Type::Begin:
        if (!live(e.contact.first) || !live(e.contact.second)) forget(e.key, &Contact::solid);
        else world_.deliver_collision(e.contact.first, e.contact.second);
        break;
    }
  }
}

}  // namespace zd
