// SPDX-License-Identifier: MIT
#include "platform/vehicle/ComputerDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarWheel.h"

namespace td::vehicle {
namespace {

// Height above the car's origin of the look-ahead ray, metres: above a flat road.
constexpr float LOOK_HEIGHT = 0.6f;
// Physics steps between two look-ahead rays.
constexpr int LOOK_EVERY = 3;

}  // namespace

// The waypoint list and the container are not registered as fields; a container comes in through
// SetWaypointsContainer, which also rereads the route.
void ComputerDriver::Register(TypeBuilder<ComputerDriver>& t) {
  t.Field("loopRoute", &ComputerDriver::loopRoute);
  t.Field("maximumSpeed", &ComputerDriver::maximumSpeed);
  t.Field("nextWaypointPassRadius", &ComputerDriver::nextWaypointPassRadius);
  t.Field("comfortDeceleration", &ComputerDriver::comfortDeceleration);
  t.Field("obstacleLayers", &ComputerDriver::obstacleLayers);
  t.Field("obstacleMinDistance", &ComputerDriver::obstacleMinDistance);
  t.Field("obstacleGap", &ComputerDriver::obstacleGap);
  t.Field("currentWaypoint", &ComputerDriver::currentWaypoint);
  t.Field("routeFinished", &ComputerDriver::routeFinished);
  t.Field("obstacleDistance", &ComputerDriver::obstacleDistance);
  t.Property("waypointCount", [](const ComputerDriver& d) { return d.WaypointCount(); });
  t.Method("ResetRoute", &ComputerDriver::ResetRoute);
  t.Method("SetWaypointsContainer", &ComputerDriver::SetWaypointsContainer);
}

// Builds the private route that driving uses, so later edits to waypoints take effect only after a
// reset. Empty references are dropped first, so a list holding nothing else also falls back to the
// container's children.
void ComputerDriver::CollectRoute() {
  route_.clear();
  for (const auto& w : waypoints)
    if (w) route_.push_back(w);
  if (route_.empty())
    if (Transform* c = waypointsContainer.Get())
      for (Transform* child : c->Children()) route_.emplace_back(child);
}

void ComputerDriver::ResetRoute() {
  CollectRoute();
  currentWaypoint = 0;
  routeFinished = false;
}

void ComputerDriver::SetWaypointsContainer(Transform* container) {
  waypointsContainer = container;
  ResetRoute();
}

int ComputerDriver::WaypointCount() const { return static_cast<int>(route_.size()); }

// Null when the index is outside the route, and also when the waypoint there no longer exists.
Transform* ComputerDriver::CurrentTarget() const {
  if (currentWaypoint < 0 || currentWaypoint >= WaypointCount()) return nullptr;
  return route_[static_cast<size_t>(currentWaypoint)].Get();
}

void ComputerDriver::Awake() {
  car_ = GetComponent<CarController>();
  if (!car_) GetApplication().GetLog().Warning(GetName() + ": computer driver without a car controller");
  CollectRoute();
}

void ComputerDriver::OnEnable() {
  // Drivers look ahead in different steps, so a street of cars spreads its rays.
  stepsToLook_ = static_cast<int>(GetInstanceID() % LOOK_EVERY);
  if (CarController* car = car_.Get()) car->externalController = true;
}

void ComputerDriver::OnDisable() {
  CarController* car = car_.Get();
  if (!car) return;
  car->externalController = false;
  // Clears the pedals and steering so the car does not go on driving with the last commands.
  car->gasInput = car->brakeInput = car->steerInput = car->handbrakeInput = 0;
}

// Takes the furthest point forward of the wheels and the box colliders on the car's object, plus
// 0.1 m. A wheel at z 1.3 with radius 0.34 reaches 1.64 and a centred box 4.2 long reaches 2.1,
// giving 2.2; with neither, 2.5 is used. The result is cached, so later changes to the car's shape
// are not seen.
float ComputerDriver::FrontExtent(const CarController& car) {
  if (front_ >= 0) return front_;
  float front = 0;
  for (const auto& ref : car.Wheels())
    if (const CarWheel* w = ref.Get()) front = std::max(front, w->restPosition.z + w->radius);
  for (const BoxCollider* box : car.GetComponents<BoxCollider>())
    front = std::max(front, box->GetCenter().z + box->GetSize().z * 0.5f);
  front_ = front > 0 ? front + 0.1f : 2.5f;
  return front_;
}

// Returns metres from the car's front to the obstacle, 0 at the least, or -1 for none. FixedUpdate
// stores the result in obstacleDistance, which the calls between two rays read back.
float ComputerDriver::LookAhead(const CarController& car, float reach) {
  const float dt = GetApplication().GetTime().fixedDeltaTime;
  // A cast sets the counter to 3, so the next two calls estimate and the third casts again. At 36
  // km/h and a 0.02 s step, an obstacle at 10 m is taken to be at 9.8 m.
  if (--stepsToLook_ > 0) {
    if (obstacleDistance < 0) return -1;
    return std::max(0.0f, obstacleDistance - std::max(0.0f, car.speed / CarController::KMH_PER_MPS) * dt);
  }
  stepsToLook_ = LOOK_EVERY;
  const Transform* self = car.transform();
  const float front = FrontExtent(car);
  const Vector3 origin = self->GetPosition() + self->GetUp() * LOOK_HEIGHT;
  RaycastHit hit;
  // The ray starts above the car's origin, not at its front, so the front is added to the reach
  // here and taken off the hit distance below.
  if (!car.CastIgnoringSelf(origin, self->GetForward(), reach + front, obstacleLayers, hit)) return -1;
  return std::max(0.0f, hit.distance - front);
}

// Works in three stages: advance the waypoint, derive a steering value and a wanted speed from it,
// then turn the speed error into pedals. Each limit can only lower the wanted speed, so their
// order does not matter.
void ComputerDriver::FixedUpdate() {
  CarController* car = Alive(car_);
  if (!car || !car->canControl) return;
  car->externalController = true;
  // Picks up waypoints added after Awake; a finished route stays finished until ResetRoute.
  if (route_.empty() && !routeFinished) CollectRoute();

  const int count = WaypointCount();
  const Transform* self = car->transform();
  const Vector3 position = self->GetPosition();
  // Skip reached and vanished waypoints (at most one lap, so a route whose points are
  // all within reach cannot hold the step). The waypoint kept is where the loop found it.
  const Transform* kept = nullptr;
  Vector3 keptPosition;
  if (!routeFinished && count > 0) {
    if (currentWaypoint < 0 || currentWaypoint >= count) currentWaypoint = 0;
    for (int tries = 0; tries <= count; ++tries) {
      const Transform* target = route_[static_cast<size_t>(currentWaypoint)].Get();
      const Vector3 at = target ? target->GetPosition() : Vector3::Zero();
      Vector3 flat = target ? at - position : Vector3::Zero();
      // Height is ignored, so a waypoint above or below the road can still be reached.
      flat.y = 0;
      if (target && flat.Magnitude() >= nextWaypointPassRadius) {
        kept = target;
        keptPosition = at;
        break;
      }
      if (currentWaypoint + 1 < count) {
        ++currentWaypoint;
      } else if (loopRoute) {
        currentWaypoint = 0;
      } else {
        routeFinished = true;
        break;
      }
    }
  }

  const float speed = car->speed;
  if (car->currentGear == CarController::REVERSE_GEAR && std::fabs(speed) < CarController::STANDSTILL_KMH)
    car->ChangeGear(0);

  float desired = 0;
  float steer = 0;
  const Transform* target = routeFinished ? nullptr : CurrentTarget();
  if (target) {
    // kept is null when a whole lap lay within reach; the position is then read from the current
    // target.
    const Vector3 delta = (target == kept ? keptPosition : target->GetPosition()) - position;
    const Vector3 local = self->InverseTransformDirection(delta);
    const float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    const float lock = std::max(1.0f, car->EffectiveHandling().steerAngle);
    // Full steering once the target is a full lock away: 17.5 degrees off with a lock of 35 gives
    // 0.5. The lock is held to at least 1, which avoids dividing by zero.
    steer = Mathf::Clamp(angle / lock, -1.0f, 1.0f);
    // With a maximum of 60 km/h, a target 45 degrees off allows 39 km/h, and 90 degrees or more
    // allows 18.
    desired = std::max(0.0f, maximumSpeed) * Mathf::Clamp(1.0f - std::fabs(angle) / 90.0f * 0.7f, 0.3f, 1.0f);
    const float decel = std::max(0.5f, comfortDeceleration);
    if (!loopRoute && currentWaypoint == count - 1) {
      Vector3 flat = delta;
      flat.y = 0;
      // Aims to stop half the pass radius from the point, so the car is still rolling when it
      // enters the radius and finishes the route. With radius 6 and deceleration 4, it may still
      // do about 17.6 km/h at 6 m.
      const float remaining = std::max(0.0f, flat.Magnitude() - nextWaypointPassRadius * 0.5f);
      desired = std::min(desired, std::sqrt(2.0f * decel * remaining) * CarController::KMH_PER_MPS);
    }
    const float v = std::max(0.0f, speed) / CarController::KMH_PER_MPS;
    // Looks as far as the stopping distance plus the gap: at 60 km/h with the default values about
    // 38.7 m.
    obstacleDistance = LookAhead(*car, std::max(obstacleMinDistance, v * v / (2.0f * decel) + obstacleGap));
    // Speed from which the car can stop at the gap: an obstacle 10 m ahead allows about 25 km/h by
    // default, one at 4 m or nearer allows 0.
    if (obstacleDistance >= 0)
      desired = std::min(desired,
                         std::sqrt(2.0f * decel * std::max(0.0f, obstacleDistance - obstacleGap)) * CarController::KMH_PER_MPS);
  } else {
    // Forgets the last obstacle, so it cannot be carried into a new route.
    obstacleDistance = -1;
  }

  car->steerInput = steer;
  car->handbrakeInput = 0;
  if (desired < 1.0f) {
    // Stopping: brake while rolling, then hold with the handbrake (a brake held at a
    // standstill would engage automatic reverse).
    car->gasInput = 0;
    const bool rolling = speed > CarController::STANDSTILL_KMH;
    car->brakeInput = rolling ? 1.0f : 0.0f;
    car->handbrakeInput = rolling ? 0.0f : 1.0f;
    return;
  }
  const float error = desired - speed;
  if (error > 0) {
    // 5 km/h too slow gives half gas; the floor of 0.15 keeps the car gaining when the error is
    // small.
    car->gasInput = Mathf::Clamp(error / 10.0f, 0.15f, 1.0f);
    car->brakeInput = 0;
  } else if (error < -5.0f && speed > CarController::STANDSTILL_KMH + 1.0f) {
    car->gasInput = 0;
    car->brakeInput = Mathf::Clamp(-error / 20.0f, 0.1f, 1.0f);
  } else {
    car->gasInput = car->brakeInput = 0;
  }
}

}  // namespace td::vehicle
