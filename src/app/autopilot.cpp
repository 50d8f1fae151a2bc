#include "app/autopilot.hpp"

#include <algorithm>
#include <cmath>

namespace zd {

namespace {

constexpr float kFullLock = 0.6f;       // radians of heading error that ask for full steering
constexpr float kFullLockBacking = 0.3f;
constexpr float kPedalGain = 0.6f;      // pedal per m/s of speed error
constexpr float kCarHalfWidth = 1.0f;
// Room kept between the car's centre line and a point the casts found on
// something solid: half the car and a margin to steer in.
constexpr float kClearance = 1.7f;
constexpr float kBrakeClearance = 1.15f;
constexpr float kOffsetRate = 0.06f;    // metres per frame the aim moves sideways
constexpr float kBraking = 3.5f;        // m/s² the driver plans to brake with
constexpr float kRoomToDetour = 3.5f;   // metres to each side of the line before coins and traffic move the aim
// Slower than this with a pedal pressed the car takes itself for stuck and
// puts itself back; the driver keeps above it unless it means to stop.
constexpr float kCreep = 1.0f;
constexpr float kRearAxle = 1.3f;  // metres behind the car's centre

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

float flat_length(Vec3 v) { return std::hypot(v.x, v.z); }

Vec3 right_of(Vec3 forward) { return Vec3{forward.z, 0, -forward.x}; }

struct Projection {
  size_t segment = 0;  // index of the segment's end point
  float t = 0;         // 0 at its start, 1 at its end (unclamped)
  float along = 0;     // metres from the segment's start
  float lateral = 0;   // metres to the right of the segment
  float distance = 0;  // from the segment, clamped
};

Projection project(const std::vector<PathPoint>& path, size_t end, Vec3 p) {
  const Vec3 a = flat(path[end - 1].position), b = flat(path[end].position);
  const Vec3 ab = b - a;
  const float len = std::max(flat_length(ab), 1e-3f);
  const Vec3 dir = ab / len;
  const Vec3 ap = flat(p) - a;
  Projection r;
  r.segment = end;
  r.along = dot(ap, dir);
  r.t = r.along / len;
  r.lateral = dot(ap, right_of(dir));
  const float clamped = std::clamp(r.along, 0.0f, len);
  r.distance = flat_length(ap - dir * clamped);
  return r;
}

}  // namespace

Autopilot::Autopilot(std::vector<PathPoint> path, float room) : path_(std::move(path)), room_(room) {
  if (path_.size() == 1) path_.insert(path_.begin(), path_.front());
  float s = 0;
  for (size_t k = 0; k < path_.size(); ++k) {
    if (k > 0) s += flat_length(flat(path_[k].position - path_[k - 1].position));
    start_of_.push_back(s);
  }
}

std::pair<float, float> Autopilot::station(Vec3 p) const {
  const size_t first = target_ > 1 ? target_ - 1 : 1;
  const size_t last = std::min(path_.size(), target_ + 12);
  Projection best = project(path_, first, p);
  for (size_t k = first + 1; k < last; ++k) {
    const Projection pr = project(path_, k, p);
    if (pr.distance < best.distance) best = pr;
  }
  return {start_of_[best.segment - 1] + best.along, best.lateral};
}

Obstacle Autopilot::place(const CarView& car, Vec3 p) const {
  if (path_.size() < 2) return {};
  const auto [s, lateral] = station(p);
  return {s - station(car.position).first, lateral};
}

void Autopilot::rejoin(const CarView& car) {
  size_t best = 1;
  float best_d = 1e9f;
  for (size_t k = 1; k < path_.size(); ++k) {
    const float d = project(path_, k, car.position).distance;
    if (d < best_d) {
      best = k;
      best_d = d;
    }
  }
  target_ = best;
  done_ = false;
  stopping_for_turn_ = false;
  offset_ = 0;
}

float Autopilot::steer_toward(float right, float ahead, bool reverse) {
  if (reverse) ahead = -ahead;
  const float angle = std::atan2(right, std::max(ahead, 0.05f));
  // Backing up, the tail answers the wheel later; it takes a firmer hand.
  return std::clamp(angle / (reverse ? kFullLockBacking : kFullLock), -1.0f, 1.0f);
}

float Autopilot::pedal(float speed, float wanted) {
  if (std::abs(wanted) < 0.05f && std::abs(speed) < 0.2f) return 0;
  return std::clamp((wanted - speed) * kPedalGain, -1.0f, 1.0f);
}

void Autopilot::advance(const CarView& car) {
  if (path_.size() < 2) {
    done_ = true;
    return;
  }
  // A car pushed on, put back on the road or cutting a bend picks the path
  // up where it is, within the stretch driven the same way.
  size_t best = target_;
  float best_d = project(path_, target_, car.position).distance;
  const bool way = path_[target_].reverse;
  for (size_t k = target_ + 1; k < std::min(path_.size(), target_ + 6); ++k) {
    if (path_[k].reverse != way) break;
    const float d = project(path_, k, car.position).distance;
    if (d + 0.5f < best_d) {
      best = k;
      best_d = d;
    }
  }
  for (size_t k = target_; k > 1 && k + 20 > target_; --k) {
    if (path_[k - 1].reverse != way) break;
    const float d = project(path_, k - 1, car.position).distance;
    if (d + 3.0f < best_d) {
      best = k - 1;
      best_d = d;
    }
  }
  target_ = best;
  while (true) {
    const Projection pr = project(path_, target_, car.position);
    const float to_end = flat_length(flat(path_[target_].position - car.position));
    const bool last = target_ + 1 >= path_.size();
    const bool turns = !last && path_[target_ + 1].reverse != path_[target_].reverse;
    const bool reached = pr.t >= 1 || to_end < (turns || last ? 0.8f : 1.5f);
    if (!reached) {
      stopping_for_turn_ = false;
      return;
    }
    if (last) {
      done_ = true;
      return;
    }
    if (turns && std::abs(car.speed) > 0.3f) {
      // The way on starts in the other direction: stop here first.
      stopping_for_turn_ = true;
      return;
    }
    stopping_for_turn_ = false;
    ++target_;
  }
}

Vec3 Autopilot::lookahead(const CarView& car, float distance) const {
  const Projection pr = project(path_, target_, car.position);
  size_t end = target_;
  Vec3 a = flat(path_[end - 1].position), b = flat(path_[end].position);
  float len = std::max(flat_length(b - a), 1e-3f);
  float at = std::clamp(pr.along, 0.0f, len) + distance;
  // The aim never crosses into a part of the path driven the other way.
  while (at > len && end + 1 < path_.size() && path_[end + 1].reverse == path_[end].reverse) {
    at -= len;
    ++end;
    a = flat(path_[end - 1].position);
    b = flat(path_[end].position);
    len = std::max(flat_length(b - a), 1e-3f);
  }
  at = std::min(at, len);
  const Vec3 dir = (b - a) / len;
  return a + dir * at + right_of(dir) * offset_;
}

float Autopilot::wanted_offset(const CarView& car, const std::vector<Vec3>& coins,
                               const std::vector<Obstacle>& obstacles) {
  // A narrow line (into a parking bay) is itself the way between the
  // obstacles: leaving it for them would only scrape the neighbours.
  if (room_ < kRoomToDetour) return 0;
  const float limit = room_ - kCarHalfWidth - 0.4f;
  auto blocked = [&](float lateral, float until) {
    for (const auto& o : obstacles)
      if (o.ahead > -3 && o.ahead < until && std::abs(o.lateral - lateral) < kClearance) return true;
    return false;
  };
  const float look = 25 + std::max(car.speed, 0.0f) * 2.5f;
  // A coin close ahead and within reach, unless something stands in its lane.
  float best_ahead = 1e9f;
  float want = 0;
  bool coin = false;
  const float car_at = station(car.position).first;
  for (const Vec3& c : coins) {
    const auto [s, lateral_of_coin] = station(c);
    const Obstacle at{s - car_at, lateral_of_coin};
    const float ahead = at.ahead;
    if (ahead < 2 || ahead > 30 || std::abs(at.lateral) > limit + 1.0f || ahead >= best_ahead) continue;
    const float lateral = std::clamp(at.lateral, -limit, limit);
    if (blocked(lateral, ahead + look)) continue;
    best_ahead = ahead;
    want = lateral;
    coin = true;
  }
  if (!coin && !blocked(0, look)) return 0;
  if (!blocked(want, look)) return want;
  // Something is in the way: the side of the road with more room.
  float best = want;
  float best_gap = -1;
  for (float cand = -limit; cand <= limit + 1e-3f; cand += 0.5f) {
    float gap = 1e9f;
    for (const auto& o : obstacles)
      if (o.ahead > -3 && o.ahead < look) gap = std::min(gap, std::abs(o.lateral - cand));
    if (gap > best_gap + 0.2f || (std::abs(gap - best_gap) <= 0.2f && std::abs(cand) < std::abs(best))) {
      best_gap = gap;
      best = cand;
    }
  }
  return best;
}

Controls Autopilot::drive(const CarView& seen, const std::vector<Vec3>& coins,
                          const std::vector<Obstacle>& obstacles) {
  Controls out;
  // Backing up, the point that follows the line is the rear axle: the car
  // turns about it, so aiming it keeps the tail on the line.
  CarView car = seen;
  if (target_ < path_.size() && path_[target_].reverse) car.position = car.position - car.forward * kRearAxle;
  advance(car);
  if (target_ < path_.size() && path_[target_].reverse) car.position = seen.position - seen.forward * kRearAxle;
  else car.position = seen.position;
  if (done_) {
    out.vertical = pedal(car.speed, 0);
    out.handbrake = std::abs(car.speed) < 1.0f;
    return out;
  }
  const bool reverse = path_[target_].reverse;
  const float want = wanted_offset(car, coins, obstacles);
  offset_ += std::clamp(want - offset_, -kOffsetRate, kOffsetRate);

  const float v = std::abs(car.speed);
  const float reach = reverse ? 3.0f : std::clamp(3.0f + 0.5f * v, 4.0f, 11.0f);
  const Vec3 aim = lookahead(car, reach);
  const Vec3 to = aim - flat(car.position);
  const Vec3 fwd = flat(car.forward);
  out.horizontal = steer_toward(dot(to, right_of(fwd)), dot(to, fwd), reverse);

  // The speed to hold: what the path asks for here and, braking in time,
  // for what comes within stopping distance.
  float wanted = path_[target_].speed;
  float ahead = flat_length(flat(path_[target_].position - car.position));
  for (size_t k = target_; k < path_.size() && ahead < 60; ++k) {
    if (path_[k].reverse != reverse) {
      wanted = std::min(wanted, std::sqrt(2 * kBraking * std::max(0.0f, ahead - 0.5f)));
      break;
    }
    wanted = std::min(wanted, std::sqrt(path_[k].speed * path_[k].speed + 2 * kBraking * ahead));
    if (k + 1 < path_.size()) ahead += flat_length(flat(path_[k + 1].position - path_[k].position));
  }
  if (target_ + 1 >= path_.size())
    wanted = std::min(wanted, std::max(kCreep, std::sqrt(2 * kBraking * std::max(0.0f, ahead - 0.3f))));
  // Hard steering means a tighter line than the path: slow for it.
  wanted = std::max(kCreep, wanted * (1.0f - 0.35f * std::abs(out.horizontal)));
  for (const auto& o : obstacles)
    if (o.ahead > 0 && std::abs(o.lateral - offset_) < kBrakeClearance)
      wanted = std::min(wanted, std::sqrt(2 * kBraking * std::max(0.0f, o.ahead - 3.0f)));
  if (stopping_for_turn_) wanted = 0;
  out.vertical = pedal(car.speed, reverse ? -wanted : wanted);
  return out;
}

}  // namespace zd
