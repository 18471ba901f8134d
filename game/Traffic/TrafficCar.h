// SPDX-License-Identifier: MIT
#pragma once
// What makes a traffic car stop and go. The car's object carries the path mover
// (td::spline::SplineMove); a trigger volume in front of it carries TrafficCollision, and
// each wheel a TrafficWheel.
//
// TrafficCollision: every physics step a collider of a collisionMask layer is inside the
// trigger, the mover is paused and the wheels are Stoped; each time such a collider leaves,
// the mover resumes (and the wheels turn) RESUME_DELAY seconds of game time later. Only the
// last leave counts: a later leave restarts the delay, and a blocker inside cancels a
// resume still waiting, so a car never drives on into a blocker that came back.
//
// TrafficWheel: turns the wheel about wheelDirection (local axes) by frame time x speed x 50
// degrees a frame, unless the car's mover is paused or stopped. `speed` is the mover's
// when the wheel starts. It is enabled only while a renderer on its object (or below it)
// is visible to some camera, so hidden wheels cost nothing; a wheel without a renderer
// stays as it is.
//
// Either without a mover above it does nothing.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace td {
class Renderer;
}
namespace td::spline {
class SplineMove;
}

namespace game {

class TrafficWheel : public td::Behaviour {
  TD_TYPE(TrafficWheel, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<TrafficWheel>& t);
  static constexpr float DEGREES_PER_SPEED = 50;

  bool Stoped = false;
  td::Vector3 wheelDirection = td::Vector3(1, 0, 0);
  float speed = 1;
  td::Ref<td::spline::SplineMove> m_splineMove;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  td::Ref<td::Renderer> watched_;
  td::Event<bool>::Id watchId_ = 0;
};

class TrafficCollision : public td::Behaviour {
  TD_TYPE(TrafficCollision, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<TrafficCollision>& t);
  static constexpr float RESUME_DELAY = 2.1f;

  std::vector<td::Ref<TrafficWheel>> trafficWheels;
  int collisionMask = 0;
  td::Ref<td::spline::SplineMove> splineMove;

  bool IsResumePending() const { return resume_.IsRunning(); }

  void Start() override;
  void OnTriggerStay(td::Collider* other) override;
  void OnTriggerExit(td::Collider* other) override;

 private:
  bool Counts(const td::Collider* other) const;
  void SetWheelsStoped(bool stoped);
  td::Routine ResumeLater();

  td::RoutineHandle resume_;
};

}  // namespace game
