// SPDX-License-Identifier: MIT
#pragma once
// The on-foot first-person kit: the walking player's movement (FirstPersonController), the
// HUD's touch zones (TouchPad: the move pad, the jump button) and FPSInputController, which
// hands their input to the controller each frame.
//
// FirstPersonController (on the walking player): walks along the player's heading by
// inputMoveDirection (x right, z forward; its length up to 1) x speed metres a second of
// game time, stopped by a solid collider in the way (not triggers, not its own); jumps at
// jumpSpeed while inputJump is set and it stands on its ground height (where it started),
// falling back under gravity. Aim turns the player's yaw by x and the eyes' pitch by -y
// (held to ±maxPitch), in degrees.
//
// TouchPad (on a HUD picture): held from pointer down to up. A MOVE pad's Direction is the
// touch's offset from the pad's centre over half the pad's width, held to length 1; a
// button pad only reports IsHeld.
//
// FPSInputController (beside the controller): every frame the move pad's direction
// (x, 0, y) becomes the controller's move input (the arrow or W/A/S/D keys when the pad is
// not held), and the jump input is the jump pad's held state (or Space). OnDrag (bound to
// the look surface's drag) hands the pointer's delta x TouchSensMult / zoomFactorSensMult
// to the controller's aim; UpdateAimPosition hands an aim pad's direction, y inverted,
// x TouchSensMult.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace td {
class Transform;
struct PointerEventData;
}  // namespace td

namespace game {

class FirstPersonController : public td::Behaviour {
  TD_TYPE(FirstPersonController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<FirstPersonController>& t);

  float speed = 4;        // metres a second
  float jumpSpeed = 4.5f;  // metres a second upwards
  float gravity = 9.81f;
  float maxPitch = 80;
  float radius = 0.4f;    // kept from walls, metres
  td::Ref<td::Transform> eyes;  // pitched by Aim; the first child when unset
  td::Vector3 inputMoveDirection;
  bool inputJump = false;

  void Aim(td::Vector2 degrees);
  bool IsGrounded() const { return height_ <= 0; }
  float Pitch() const { return pitch_; }

  void Start() override;
  void Update() override;

 private:
  float groundY_ = 0;
  float height_ = 0;
  float rise_ = 0;
  float pitch_ = 0;
};

class TouchPad : public td::Behaviour {
  TD_TYPE(TouchPad, td::Behaviour)

 public:
  enum class Kind { MOVE, BUTTON };
  static void Register(td::TypeBuilder<TouchPad>& t);

  Kind kind = Kind::MOVE;

  bool IsHeld() const { return held_; }
  td::Vector2 Direction() const { return held_ ? direction_ : td::Vector2::Zero(); }
  // Engine side: the pad's event trigger entries.
  void Press(td::Vector2 screenPoint);
  void Move(td::Vector2 screenPoint);
  void Release();

  void Start() override;
  void OnDisable() override { Release(); }

 private:
  td::Vector2 direction_;
  bool held_ = false;
};

class FPSInputController : public td::Behaviour {
  TD_TYPE(FPSInputController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<FPSInputController>& t);

  td::Ref<FirstPersonController> FPSmotor;
  td::Ref<TouchPad> touchMove;
  td::Ref<TouchPad> touchAim;
  td::Ref<TouchPad> touchJump;
  float TouchSensMult = 0.05f;
  float zoomFactorSensMult = 1;

  void OnDrag(td::PointerEventData& data);
  void UpdateAimPosition();
  void SwitchGun() {}

  void Awake() override;
  void Update() override;
};

}  // namespace game
