// SPDX-License-Identifier: MIT
#include "platform/spline/SplineMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace td::spline {

// Moves a transform along a list of points at a set speed. StartMove copies the points into path_,
// jumps to the start point and picks the first target; Update walks towards target_, and Arrive
// picks the next one or ends the move. CreateMovement marks the move as running and turns to the
// target, so facing is set at starts, arrivals, resumes and speed changes, not on every frame.
void SplineMove::Register(TypeBuilder<SplineMove>& t) {
  t.Method("StartMove", &SplineMove::StartMove);
  t.Method("Stop", &SplineMove::Stop);
  t.Method("Pause", &SplineMove::Pause);
  t.Method("Resume", &SplineMove::Resume);
  t.Method("ChangeSpeed", &SplineMove::ChangeSpeed);
  t.Field("speed", &SplineMove::speed);
  t.Property("IsMoving", [](const SplineMove& m) { return m.IsMoving(); });
  t.Property("IsPaused", [](const SplineMove& m) { return m.IsPaused(); });
  t.Property("currentPoint", [](const SplineMove& m) { return m.CurrentPoint(); });
}

void SplineMove::Start() {
  if (onStart) StartMove();
}

// Takes a snapshot: container children that move later count only from the next StartMove.
void SplineMove::ReadPath() {
  path_.clear();
  if (Transform* container = Alive(pathContainer)) {
    for (Transform* child : container->Children()) path_.push_back(child->GetPosition());
  } else {
    path_ = points;
  }
}

void SplineMove::SetPath(std::vector<Vector3> newPoints, LoopType loop) {
  points = std::move(newPoints);
  // Must be cleared, since ReadPath prefers a live container to points. A running move keeps its
  // old path_ until StartMove.
  pathContainer = nullptr;
  loopType = loop;
}

void SplineMove::StartMove() {
  ReadPath();
  moving_ = false;
  paused_ = false;
  if (path_.size() < 2) return;
  int start = std::clamp(startPoint, 0, static_cast<int>(path_.size()) - 1);
  transform()->SetPosition(path_[static_cast<size_t>(start)]);
  // With 4 points and start 3, PING_PONG heads back to 2. Otherwise the target becomes 4, past the
  // end: LOOP wraps it to 0, and NONE leaves the object standing on the last point.
  direction_ = start == static_cast<int>(path_.size()) - 1 && loopType == LoopType::PING_PONG ? -1 : 1;
  target_ = start + direction_;
  if (target_ >= static_cast<int>(path_.size())) {
    if (loopType == LoopType::NONE) return;
    target_ = 0;
  }
  CreateMovement();
}

void SplineMove::CreateMovement() {
  if (path_.size() < 2) return;
  moving_ = true;
  if (faceDirection) {
    Vector3 to = path_[static_cast<size_t>(target_)];
    // A target at the current position gives no direction to look in, so the rotation is kept.
    if (Vector3::Distance(transform()->GetPosition(), to) > 1e-4f) transform()->LookAt(to);
  }
}

void SplineMove::Stop() {
  moving_ = false;
  paused_ = false;
}

void SplineMove::Pause() {
  if (moving_) paused_ = true;
}

void SplineMove::Resume() {
  if (!paused_) return;
  paused_ = false;
  CreateMovement();
}

void SplineMove::ChangeSpeed(float value) {
  if (!std::isfinite(value) || value < 0) return;
  speed = value;
  if (moving_ && !paused_) CreateMovement();
}

void SplineMove::Update() {
  if (!IsMoving()) return;
  float step = speed * Time::DeltaTime();
  // A fast mover may pass several points in one frame.
  for (int guard = 0; guard <= static_cast<int>(path_.size()) && step > 0 && moving_; ++guard) {
    Vector3 at = transform()->GetPosition();
    Vector3 to = path_[static_cast<size_t>(target_)];
    float left = Vector3::Distance(at, to);
    if (step < left) {
      transform()->SetPosition(Vector3::MoveTowards(at, to, step));
      return;
    }
    transform()->SetPosition(to);
    step -= left;
    Arrive();
  }
}

void SplineMove::Arrive() {
  int last = static_cast<int>(path_.size()) - 1;
  int next = target_ + direction_;
  if (next < 0 || next > last) {
    switch (loopType) {
      case LoopType::NONE:
        moving_ = false;
        return;
      case LoopType::LOOP:
        next = 0;
        break;
      case LoopType::PING_PONG:
        // With 4 points, arriving at 3 gives next 4, so the direction flips and next becomes 2.
        // StartMove's minimum of two points keeps this in range.
        direction_ = -direction_;
        next = target_ + direction_;
        break;
    }
  }
  target_ = next;
  CreateMovement();
}

void RegisterSplineTypes() { RegisterType<SplineMove>(); }

}  // namespace td::spline
