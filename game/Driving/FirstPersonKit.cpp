// SPDX-License-Identifier: MIT
#include "game/Driving/FirstPersonKit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"

namespace game {

// ---- FirstPersonController ---------------------------------------------------------------

void FirstPersonController::Register(td::TypeBuilder<FirstPersonController>& t) {
  t.Field("speed", &FirstPersonController::speed);
  t.Field("jumpSpeed", &FirstPersonController::jumpSpeed);
  t.Field("inputJump", &FirstPersonController::inputJump);
  t.Property("IsGrounded", [](const FirstPersonController& c) { return c.IsGrounded(); });
  t.Property("pitch", [](const FirstPersonController& c) { return c.Pitch(); });
  t.Property("moveX", [](const FirstPersonController& c) { return c.inputMoveDirection.x; });
  t.Property("moveZ", [](const FirstPersonController& c) { return c.inputMoveDirection.z; });
}

void FirstPersonController::Start() {
  // The starting height serves as the ground for good: Update sets y from it plus the jump height,
  // so the walker does not follow slopes or steps.
  groundY_ = transform()->GetPosition().y;
  // Falls back to the first child as the eyes. With no child either, Aim still turns the body but
  // has nothing to tilt.
  if (!td::Alive(eyes) && transform()->GetChildCount() > 0) eyes = transform()->GetChild(0);
}

void FirstPersonController::Aim(td::Vector2 degrees) {
  // A NaN let through here would stay in pitch_, since each later pitch is computed from the last
  // one.
  if (!std::isfinite(degrees.x) || !std::isfinite(degrees.y)) return;
  transform()->Rotate(td::Vector3(0, degrees.x, 0), td::Space::WORLD);
  // Turning goes to the whole body and tilting to the eyes alone, so walking direction depends
  // only on yaw. The tilt is kept as a running angle and clamped: with maxPitch 60, a pitch of 50
  // and degrees.y of -20 give 60, not 70.
  pitch_ = std::clamp(pitch_ - degrees.y, -maxPitch, maxPitch);
  if (td::Transform* e = td::Alive(eyes)) e->SetLocalEulerAngles(td::Vector3(pitch_, 0, 0));
}

void FirstPersonController::Update() {
  const float dt = td::Time::DeltaTime();
  td::Vector3 move = inputMoveDirection;
  if (!std::isfinite(move.x) || !std::isfinite(move.z)) move = td::Vector3::Zero();
  move.y = 0;
  // Only longer inputs are cut to length 1. Two keys at once give (1, 1), length 1.41, and would
  // walk faster than one; a half-pushed pad keeps its 0.5 and walks at half speed.
  if (move.Magnitude() > 1) move = move.Normalized();
  const float yaw = transform()->GetEulerAngles().y;
  const td::Vector3 step = td::Quaternion::Euler(td::Vector3(0, yaw, 0)) * move * (speed * dt);
  td::Vector3 at = transform()->GetPosition();
  if (step.SqrMagnitude() > 0) {
    const float length = step.Magnitude();
    bool blocked = false;
    // Looks ahead from one unit above the position, past the step by radius, so the walker stops
    // short of a wall. Triggers and the walker's own collider do not block. A blocked step is
    // dropped whole, without sliding along the obstacle.
    for (const td::RaycastHit& hit : td::Physics::RaycastAll(at + td::Vector3(0, 1, 0), step, length + radius,
                                                            td::Physics::DEFAULT_RAYCAST_LAYERS)) {
      if (!hit.collider || hit.collider->IsTrigger() || hit.collider->gameObject() == gameObject()) continue;
      blocked = true;
      break;
    }
    if (!blocked) at = at + step;
  }
  if (inputJump && IsGrounded()) rise_ = jumpSpeed;
  // The rise_ test lets a jump leave the ground in the frame it begins. With jumpSpeed 5, gravity
  // 10 and steps of 0.1 s, height_ goes 0.5, 0.9, 1.2 as rise_ falls to 4, 3, 2. Reaching zero or
  // below clears both, which ends the fall.
  if (!IsGrounded() || rise_ > 0) {
    height_ += rise_ * dt;
    rise_ -= gravity * dt;
    if (height_ <= 0) height_ = rise_ = 0;
  }
  at.y = groundY_ + height_;
  transform()->SetPosition(at);
}

// ---- TouchPad ----------------------------------------------------------------------------

void TouchPad::Register(td::TypeBuilder<TouchPad>& t) {
  t.Property("IsHeld", [](const TouchPad& p) { return p.IsHeld(); });
  t.Property("directionX", [](const TouchPad& p) { return p.Direction().x; });
  t.Property("directionY", [](const TouchPad& p) { return p.Direction().y; });
}

void TouchPad::Start() {
  td::EventTrigger* trigger = GetComponent<td::EventTrigger>();
  if (!trigger) trigger = gameObject()->AddComponent<td::EventTrigger>();
  // The listeners hold a reference rather than a bare pointer and check it on each event, so one
  // that arrives after the pad is gone does nothing.
  td::Ref<TouchPad> self(this);
  trigger->AddListener(td::EventTriggerType::POINTER_DOWN, [self](td::PointerEventData& e) {
    if (TouchPad* p = td::Alive(self)) p->Press(e.position);
  });
  // Without the drag threshold, small finger movements count at once instead of being swallowed at
  // the start.
  trigger->AddListener(td::EventTriggerType::INITIALIZE_POTENTIAL_DRAG,
                       [](td::PointerEventData& e) { e.useDragThreshold = false; });
  trigger->AddListener(td::EventTriggerType::DRAG, [self](td::PointerEventData& e) {
    if (TouchPad* p = td::Alive(self)) p->Move(e.position);
  });
  trigger->AddListener(td::EventTriggerType::POINTER_UP, [self](td::PointerEventData&) {
    if (TouchPad* p = td::Alive(self)) p->Release();
  });
}

void TouchPad::Press(td::Vector2 screenPoint) {
  held_ = true;
  // Direction is set on the press itself, so touching the pad off-centre moves the walker before
  // any drag.
  Move(screenPoint);
}

void TouchPad::Move(td::Vector2 screenPoint) {
  // A pad of another kind works as a plain button: it reports being held, and its direction stays
  // zero.
  if (!held_ || kind != Kind::MOVE) return;
  td::RectTransform* rect = GetComponent<td::RectTransform>();
  if (!rect) return;
  const td::Rect r = rect->GetScreenRect();
  // Half the width scales both axes, and the floor of 1 avoids dividing by zero on a collapsed
  // rectangle. On a pad 200 wide, a touch 50 right of the centre gives 0.5; one 300 away is cut to
  // 1.
  const float half = std::max(r.width / 2, 1.0f);
  direction_ = td::Vector2::ClampMagnitude((screenPoint - r.Center()) / half, 1);
}

void TouchPad::Release() {
  held_ = false;
  direction_ = td::Vector2::Zero();
}

// ---- FPSInputController ------------------------------------------------------------------

void FPSInputController::Register(td::TypeBuilder<FPSInputController>& t) {
  t.Method("UpdateAimPosition", &FPSInputController::UpdateAimPosition);
  t.Method("SwitchGun", &FPSInputController::SwitchGun);
  t.Field("TouchSensMult", &FPSInputController::TouchSensMult);
  t.Field("zoomFactorSensMult", &FPSInputController::zoomFactorSensMult);
}

void FPSInputController::Awake() {
  if (!td::Alive(FPSmotor)) FPSmotor = GetComponent<FirstPersonController>();
}

void FPSInputController::OnDrag(td::PointerEventData& data) {
  FirstPersonController* motor = td::Alive(FPSmotor);
  // The zoom factor divides the drag, so 0 is refused. A drag of 10 with TouchSensMult 0.5 and a
  // factor of 2 turns by 2.5 degrees.
  if (!motor || !(zoomFactorSensMult != 0)) return;
  motor->Aim(data.delta * TouchSensMult / zoomFactorSensMult);
}

void FPSInputController::UpdateAimPosition() {
  FirstPersonController* motor = td::Alive(FPSmotor);
  TouchPad* aim = td::Alive(touchAim);
  if (!motor || !aim) return;
  const td::Vector2 d = aim->Direction();
  motor->Aim(td::Vector2(d.x, -d.y) * TouchSensMult);
}

void FPSInputController::Update() {
  FirstPersonController* motor = td::Alive(FPSmotor);
  if (!motor) return;
  const td::Input& input = GetApplication().GetInput();
  TouchPad* pad = td::Alive(touchMove);
  // A held pad replaces the axes completely, even when the finger rests at its centre; the two are
  // not added.
  td::Vector2 move = pad && pad->IsHeld() ? pad->Direction()
                                          : td::Vector2(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
  motor->inputMoveDirection = td::Vector3(move.x, 0, move.y);
  TouchPad* jump = td::Alive(touchJump);
  // Written anew each frame, so letting go of both the pad and the key clears the jump request.
  motor->inputJump = (jump && jump->IsHeld()) || input.GetKey(td::KeyCode::Space);
  UpdateAimPosition();
}

}  // namespace game
