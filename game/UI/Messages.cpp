// SPDX-License-Identifier: MIT
#include "game/UI/Messages.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

// ---- TimedPopup ----------------------------------------------------------------------------

void TimedPopup::Register(td::TypeBuilder<TimedPopup>& t) {
  t.Field("durationSeconds", &TimedPopup::durationSeconds);
  t.Field("fadeTime", &TimedPopup::fadeTime);
  t.Field("timer", &TimedPopup::timer);
}

void TimedPopup::OnEnable() { StartRoutine(ProcessPopup()); }

// Ends a cycle under way, so enabling again starts a single new one from the beginning.
void TimedPopup::OnDisable() { StopAllRoutines(); }

void TimedPopup::SetAlpha() {
  td::CanvasGroup* g = group.Get();
  if (!g) return;
  // Without a fade time the popup is either fully shown or gone.
  g->SetAlpha(fadeTime > 0 ? td::Mathf::Clamp01(timer / fadeTime) : (timer > 0 ? 1.0f : 0.0f));
}

td::Routine TimedPopup::ProcessPopup() {
  group = GetComponent<td::CanvasGroup>();
  co_await td::NextFrame();
  const float step = GetApplication().GetTime().fixedDeltaTime;
  timer = 0;
  // The test precedes the step, so the timer ends just past fadeTime: with a step of 0.25 and a
  // fade of 1 it stops at 1.25. SetAlpha clamps the excess.
  while (timer <= fadeTime) {
    timer += step;
    SetAlpha();
    co_await td::NextFixedStep();
  }
  co_await td::Seconds(durationSeconds);
  // Counts down from where the fade-in stopped until the timer is below zero, so the last alpha
  // set is 0.
  while (timer >= 0) {
    timer -= step;
    SetAlpha();
    co_await td::NextFixedStep();
  }
  gameObject()->SetActive(false);
}

// ---- the messages --------------------------------------------------------------------------

void TransientMessage::Register(td::TypeBuilder<TransientMessage>& t) {
  t.Field("speed", &TransientMessage::speed);
  t.Field("lifeTime", &TransientMessage::lifeTime);
  t.Field("alpha", &TransientMessage::alpha);
}

void TransientMessage::Start() {
  myRectTransform = GetComponent<td::RectTransform>();
  myText = GetComponent<td::Text>();
  // The message starts at its parent's origin, so its place on screen is decided by the object it
  // is put under.
  transform()->SetLocalPosition(td::Vector3(0, 0, 0));
  StartRoutine(Live());
}

td::Routine TransientMessage::Live() {
  co_await td::Seconds(lifeTime);
  GetApplication().Destroy(gameObject());
}

void TransientMessage::SetTextColor(td::Color rgb) {
  // alpha keeps falling after the text has faded: with the defaults a floating message reaches
  // about -1 by the end of its life, hence the clamp.
  if (td::Text* text = myText.Get()) text->color = td::Color(rgb.r, rgb.g, rgb.b, td::Mathf::Clamp01(alpha));
}

void FloatingMessages::Update() {
  const float dt = GetApplication().GetTime().deltaTime;
  td::Vector3 p = transform()->GetLocalPosition();
  p.y += dt * speed;
  transform()->SetLocalPosition(p);
  // One unit per second from 1, so the fade takes a second whatever lifeTime is.
  alpha -= dt;
  SetTextColor(td::Color::White());
}

void ExpandingMessages::Register(td::TypeBuilder<ExpandingMessages>&) {}

void ExpandingMessages::Update() {
  const float dt = GetApplication().GetTime().deltaTime;
  const float grow = dt * speed;
  const td::Vector3 s = transform()->GetLocalScale();
  transform()->SetLocalScale(td::Vector3(s.x + grow, s.y + grow, s.z + grow));
  // Half a unit per second, so 1 reaches 0 after two seconds.
  alpha -= dt * 0.5f;
  SetTextColor(color);
}

void MessageHolder::LateUpdate() {
  // The messages remove themselves in the frame's routines, before this runs.
  for (td::Transform* child : transform()->Children())
    if (!child->gameObject()->IsPendingDestroy()) return;
  // Also reached when there are no children at all, so a message must be placed under the holder
  // before its first LateUpdate.
  GetApplication().Destroy(gameObject());
}

}  // namespace game
