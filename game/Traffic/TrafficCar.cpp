// SPDX-License-Identifier: MIT
#include "game/Traffic/TrafficCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "platform/spline/SplineMove.h"

namespace game {

using td::spline::SplineMove;

// ---- TrafficWheel ------------------------------------------------------------------------

void TrafficWheel::Register(td::TypeBuilder<TrafficWheel>& t) {
  t.Field("Stoped", &TrafficWheel::Stoped);
  t.Field("speed", &TrafficWheel::speed);
  t.Property("hasMover", [](const TrafficWheel& w) { return static_cast<bool>(td::Alive(w.m_splineMove)); });
}

void TrafficWheel::Awake() {
  // A renderer on the wheel's own object is preferred to one below it.
  td::Renderer* renderer = GetComponent<td::Renderer>();
  if (!renderer) renderer = gameObject()->GetComponentInChildren<td::Renderer>(true);
  if (!renderer) return;
  watched_ = renderer;
  // The listener holds a reference checked at each call instead of a bare this, so a call after
  // the wheel is gone does nothing.
  td::Ref<TrafficWheel> self(this);
  watchId_ = renderer->AddVisibilityListener([self](bool visible) {
    if (TrafficWheel* w = td::Alive(self)) w->SetEnabled(visible);
  });
  // Sets the starting state directly, without waiting for the first visibility change to be
  // reported.
  SetEnabled(renderer->IsVisible());
}

void TrafficWheel::Start() {
  // The search begins at the parent, so a mover on the wheel's own object is not considered.
  if (td::Transform* parent = transform()->GetParent()) m_splineMove = parent->gameObject()->GetComponentInParent<SplineMove>();
  // Copied once: a later change of the mover's speed does not reach the wheel.
  if (SplineMove* mover = td::Alive(m_splineMove)) speed = mover->speed;
}

void TrafficWheel::Update() {
  SplineMove* mover = td::Alive(m_splineMove);
  if (!mover || !mover->IsMoving()) return;
  // At speed 2 and a frame of 0.02 s this is 0.02 x 2 x 50 = 2 degrees.
  const float degrees = td::Time::DeltaTime() * speed * DEGREES_PER_SPEED;
  // The turn is multiplied on the right, so wheelDirection is taken in the wheel's own axes,
  // already turned by the rotation so far.
  transform()->SetLocalRotation(transform()->GetLocalRotation() * td::Quaternion::AngleAxis(degrees, wheelDirection));
}

void TrafficWheel::OnDestroy() {
  // The renderer may be destroyed before the wheel, and a wheel without one never registered; both
  // cases give null here.
  if (td::Renderer* r = watched_.Get()) r->RemoveVisibilityListener(watchId_);
}

// ---- TrafficCollision --------------------------------------------------------------------

void TrafficCollision::Register(td::TypeBuilder<TrafficCollision>& t) {
  t.Field("collisionMask", &TrafficCollision::collisionMask);
  t.Property("IsResumePending", [](const TrafficCollision& c) { return c.IsResumePending(); });
  t.Property("hasMover", [](const TrafficCollision& c) { return static_cast<bool>(td::Alive(c.splineMove)); });
}

void TrafficCollision::Start() {
  // Looks at the direct parent alone, unlike TrafficWheel, which searches further up.
  if (td::Transform* parent = transform()->GetParent()) splineMove = parent->gameObject()->GetComponent<SplineMove>();
}

bool TrafficCollision::Counts(const td::Collider* other) const {
  // collisionMask starts at 0, which matches no layer, so nothing stops the car until a mask is
  // set.
  return other && td::Physics::IsMaskContainsLayer(collisionMask, other->gameObject()->GetLayer());
}

void TrafficCollision::SetWheelsStoped(bool stoped) {
  for (const auto& ref : trafficWheels)
    if (TrafficWheel* w = td::Alive(ref)) w->Stoped = stoped;
}

void TrafficCollision::OnTriggerStay(td::Collider* other) {
  SplineMove* mover = td::Alive(splineMove);
  if (!mover || !Counts(other)) return;
  // Something is in the way: a resume still waiting would drive into it.
  if (resume_.IsRunning()) StopRoutine(resume_);
  // Runs again at each stay, so the car is paused anew even if something else resumed it while the
  // blocker is inside.
  mover->Pause();
  SetWheelsStoped(true);
}

void TrafficCollision::OnTriggerExit(td::Collider* other) {
  if (!td::Alive(splineMove) || !Counts(other)) return;
  // The delay runs from the last leave.
  if (resume_.IsRunning()) StopRoutine(resume_);
  // Started at each counted leave, even with another blocker still inside; that one's next
  // OnTriggerStay cancels the wait.
  resume_ = StartRoutine(ResumeLater());
}

td::Routine TrafficCollision::ResumeLater() {
  // Stopping the routine during this wait drops everything below, so mover and wheels stay as
  // OnTriggerStay left them.
  co_await td::Seconds(RESUME_DELAY);
  // Checked again because the mover may have been destroyed during the wait.
  if (SplineMove* mover = td::Alive(splineMove)) mover->Resume();
  SetWheelsStoped(false);
}

}  // namespace game
