// SPDX-License-Identifier: MIT
#pragma once
// The on-screen steering wheel and its read-out.
//
// SteeringWheel turns with the touch that holds it: the unsigned angle between the screen's
// up direction and the touch (seen from the wheel's centre, taken once at Start) changes
// between frames, and the side of the centre the touch is on gives the sign, so circling
// clockwise on either half winds the wheel clockwise, up to maxAngle either way (more than
// a turn). Touches inside centerDeadZoneRadius do not turn it but still become the angle the
// next turn is measured from. Held starts at pointer down and ends only when a drag ends.
// A released wheel returns toward 0 by wheelFreeSpeed degrees a frame. Each frame it hands
// GetInput() to the vehicle package's driver input as the wheel's steering value (used
// while the steering-wheel control type is chosen) and logs one Debug line.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace td {
class CanvasGroup;
class EventTrigger;
class Image;
class RectTransform;
class Text;
}  // namespace td

namespace game {

class SteeringWheel : public td::Behaviour {
  TD_TYPE(SteeringWheel, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<SteeringWheel>& t);

  // ---- scene values (pixels and degrees)
  td::Ref<td::Image> steeringWheel;  // carries a CanvasGroup and an EventTrigger (added when absent)
  float maxAngle = 500;
  float wheelFreeSpeed = 10;
  float centerDeadZoneRadius = 5;
  float defaultAlpha = 0.5f;
  float activeAlpha = 1;
  bool Interactable = true;

  // ---- runtime
  td::Ref<td::RectTransform> wheelRect;
  td::Ref<td::CanvasGroup> canvasGroup;
  td::Ref<td::EventTrigger> eventTrigger;
  float wheelAngle = 0;
  float wheelTempAngle = 0;
  float wheelNewAngle = 0;
  bool isHold = false;
  td::Vector2 wheelCenter;
  td::Vector2 touchPos;

  // wheelAngle / maxAngle in -1..1, rounded to hundredths with halves to the even one.
  float GetInput() const;
  // wheelAngle rounded down.
  int GetAngle() const;
  bool isPressed() const { return isHold; }

  // The touch handlers (the event trigger's entries call them).
  void PointerDown(td::Vector2 position);
  void Drag(td::Vector2 position);
  void EndDrag();

  // The unsigned angle, 0..180 degrees, between the screen's up and `offset`.
  static float AngleFromUp(td::Vector2 offset);

  void Start() override;
  void Update() override;
};

// Writes the wheel's state into a text every frame.
class DebugInfo : public td::Behaviour {
  TD_TYPE(DebugInfo, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<DebugInfo>& t);

  td::Ref<td::Text> debugText;
  td::Ref<SteeringWheel> steeringWheelController;

  static std::string Describe(const SteeringWheel& wheel);

  void Update() override;
};

}  // namespace game
