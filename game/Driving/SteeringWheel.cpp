// SPDX-License-Identifier: MIT
#include "game/Driving/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Format.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/vehicle/DriverInput.h"

namespace game {

// Turns touches on a wheel picture into a steering value for the vehicle package. Start finds the
// picture's parts and adds listeners, which only record the touch point and the held flag. Update
// does the turning once a frame: it adds the touch's movement around the centre to wheelAngle, or
// lets the wheel run back when not held, then rotates the picture and hands over GetInput. A
// second behaviour prints the same state to a text.
void SteeringWheel::Register(td::TypeBuilder<SteeringWheel>& t) {
  t.Method("GetInput", &SteeringWheel::GetInput);
  t.Method("GetAngle", &SteeringWheel::GetAngle);
  t.Method("isPressed", &SteeringWheel::isPressed);
  t.Field("maxAngle", &SteeringWheel::maxAngle);
  t.Field("wheelFreeSpeed", &SteeringWheel::wheelFreeSpeed);
  t.Field("centerDeadZoneRadius", &SteeringWheel::centerDeadZoneRadius);
  t.Field("defaultAlpha", &SteeringWheel::defaultAlpha);
  t.Field("activeAlpha", &SteeringWheel::activeAlpha);
  t.Field("Interactable", &SteeringWheel::Interactable);
  t.Field("wheelAngle", &SteeringWheel::wheelAngle);
  t.Field("wheelTempAngle", &SteeringWheel::wheelTempAngle);
  t.Field("isHold", &SteeringWheel::isHold);
  t.Property("input", [](const SteeringWheel& w) { return w.GetInput(); });
}

// The angle as a share of maxAngle in steps of 0.01, positive to the right: 250 of 500 gives 0.5.
// A maxAngle that is zero, negative or NaN gives 0 and avoids the division.
float SteeringWheel::GetInput() const {
  if (!(maxAngle > 0)) return 0;
  // In hundredths first, in double, so that 12.5 of 500 is exactly 2.5 hundredths and the
  // tie goes to the even one (the default rounding mode).
  const double hundredths = static_cast<double>(wheelAngle) * 100.0 / static_cast<double>(maxAngle);
  return static_cast<float>(std::nearbyint(hundredths) / 100.0);
}

// Floor, not truncation: -0.5 reads as -1.
int SteeringWheel::GetAngle() const { return static_cast<int>(std::floor(wheelAngle)); }

// The angle has no sign, 0 to 180 on either side, so callers must take the side from the x offset.
float SteeringWheel::AngleFromUp(td::Vector2 offset) { return td::Vector2::Angle(td::Vector2(0, 1), offset); }

void SteeringWheel::Start() {
  td::Image* picture = td::Alive(steeringWheel);
  // Without a picture no listener is added and the references set below stay empty; Update checks
  // them before use.
  if (!picture) {
    GetApplication().GetLog().Warning("SteeringWheel: no wheel picture on " + gameObject()->GetName());
    return;
  }
  td::GameObject* go = picture->gameObject();
  wheelRect = go->GetComponent<td::RectTransform>();
  td::CanvasGroup* group = go->GetComponent<td::CanvasGroup>();
  if (!group) group = go->AddComponent<td::CanvasGroup>();
  canvasGroup = group;
  if (td::RectTransform* rect = td::Alive(wheelRect)) {
    const td::Rect r = rect->GetScreenRect();
    // The middle of the picture on screen, the point that touch positions are measured from.
    wheelCenter = td::Vector2(r.x + r.width / 2, r.y + r.height / 2);
  }
  group->SetAlpha(defaultAlpha);
  td::EventTrigger* trigger = go->GetComponent<td::EventTrigger>();
  if (!trigger) trigger = go->AddComponent<td::EventTrigger>();
  eventTrigger = trigger;
  // The listeners belong to the picture's object, so they check that this behaviour still lives
  // before calling it.
  td::Ref<SteeringWheel> self(this);
  trigger->AddListener(td::EventTriggerType::POINTER_DOWN, [self](td::PointerEventData& e) {
    e.Use();
    if (SteeringWheel* w = td::Alive(self)) w->PointerDown(e.position);
  });
  trigger->AddListener(td::EventTriggerType::DRAG, [self](td::PointerEventData& e) {
    e.Use();
    if (SteeringWheel* w = td::Alive(self)) w->Drag(e.position);
  });
  trigger->AddListener(td::EventTriggerType::END_DRAG, [self](td::PointerEventData&) {
    if (SteeringWheel* w = td::Alive(self)) w->EndDrag();
  });
}

void SteeringWheel::PointerDown(td::Vector2 position) {
  isHold = true;
  touchPos = position;
  // Records where the wheel was grabbed, so the first held frame adds no turn and the wheel does
  // not jump to the finger.
  wheelTempAngle = AngleFromUp(touchPos - wheelCenter);
}

// Several drags within one frame leave just the last point, which Update then turns into a single
// step.
void SteeringWheel::Drag(td::Vector2 position) { touchPos = position; }

void SteeringWheel::EndDrag() { isHold = false; }

void SteeringWheel::Update() {
  GetApplication().GetLog().Debug(td::Format("Current input value: {0:F1}  Current angle value: {1} Is Pressed: {2}",
                                             GetInput(), GetAngle(), isHold));
  td::CanvasGroup* group = td::Alive(canvasGroup);
  if (!isHold) {
    if (group) group->SetAlpha(defaultAlpha);
    if (std::fabs(wheelAngle) > 1e-5f) {
      // The run back is a fixed step per frame, and a step larger than what is left lands on 0
      // instead of swinging past it. From 12 with a step of 5 the angle goes 7, 2, 0.
      if (std::fabs(wheelFreeSpeed) > std::fabs(wheelAngle))
        wheelAngle = 0;
      else
        wheelAngle += wheelAngle > 0 ? -wheelFreeSpeed : wheelFreeSpeed;
    }
  } else if (Interactable) {
    if (group) group->SetAlpha(activeAlpha);
    wheelNewAngle = AngleFromUp(touchPos - wheelCenter);
    // Close to the centre a tiny movement swings the angle widely, so it adds no turn there.
    if (td::Vector2::Distance(touchPos, wheelCenter) > centerDeadZoneRadius) {
      const float turn = wheelNewAngle - wheelTempAngle;
      // The angle grows clockwise on the right half and anticlockwise on the left. Going from 30
      // to 40 therefore adds 10 on the right and takes 10 off on the left.
      wheelAngle += touchPos.x > wheelCenter.x ? turn : -turn;
    }
    // Keeps the input within -1 to 1, and lets a turn back from full lock take effect at once,
    // with no surplus to unwind.
    wheelAngle = std::clamp(wheelAngle, -maxAngle, maxAngle);
    // Updated inside the dead zone too, so leaving it does not add the whole change of angle in
    // one step.
    wheelTempAngle = wheelNewAngle;
  }
  if (td::RectTransform* rect = td::Alive(wheelRect)) rect->transform()->SetLocalEulerAngles(td::Vector3(0, 0, -wheelAngle));
  // Written every frame, held or not, so the car follows the wheel as it runs back.
  GetApplication().GetService<td::vehicle::DriverInput>().steeringWheel = GetInput();
}

void DebugInfo::Register(td::TypeBuilder<DebugInfo>& t) {
  t.Property("text", [](const DebugInfo& d) {
    td::Text* text = d.debugText.Get();
    return text ? text->text : std::string();
  });
}

// Shows the values as the getters give them, the input rounded to hundredths and the angle floored
// to whole degrees.
std::string DebugInfo::Describe(const SteeringWheel& wheel) {
  return td::Format("Input value: {0} Angle value: {1} Pressed: {2}", wheel.GetInput(), wheel.GetAngle(),
                    wheel.isPressed());
}

void DebugInfo::Update() {
  td::Text* text = td::Alive(debugText);
  SteeringWheel* wheel = td::Alive(steeringWheelController);
  if (text && wheel) text->text = Describe(*wheel);
}

}  // namespace game
