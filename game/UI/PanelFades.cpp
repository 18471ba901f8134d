// SPDX-License-Identifier: MIT
#include "game/UI/PanelFades.h"

#include <limits>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "game/UI/DelayedCalls.h"

namespace game {

// ---- GUIGroup ------------------------------------------------------------------------------

void GUIGroup::Register(td::TypeBuilder<GUIGroup>& t) {
  t.Field("autoShow", &GUIGroup::autoShow);
  t.Field("fade", &GUIGroup::fade);
  t.Field("fadeDuration", &GUIGroup::fadeDuration);
  t.Field("realTime", &GUIGroup::realTime);
  t.Property("IsShown", [](const GUIGroup& g) { return g.IsShown(); });
  // Without an argument at once; with a number of seconds, after that delay.
  t.CallAny("Show", [](GUIGroup& g, const td::Value& v) {
    if (v.IsNumber()) g.Show(static_cast<float>(v.AsFloat()));
    else g.Show();
  });
  t.CallAny("Hide", [](GUIGroup& g, const td::Value& v) {
    if (v.IsNumber()) g.Hide(static_cast<float>(v.AsFloat()));
    else g.Hide();
  });
  t.Method("SetVisible", &GUIGroup::SetVisible);
}

td::CanvasGroup* GUIGroup::Group() {
  // Looked up on first need and kept. Without a CanvasGroup it stays null, and SetAlpha then
  // changes nothing.
  if (!group) group = GetComponent<td::CanvasGroup>();
  return group.Get();
}

// Tells the object's own flag, not its parents': a panel under an inactive parent can count as
// shown, and so does one still fading out.
bool GUIGroup::IsShown() const { return gameObject()->IsActiveSelf(); }

void GUIGroup::SetAlpha(float alpha) {
  if (td::CanvasGroup* g = Group()) g->SetAlpha(alpha);
}

void GUIGroup::OnEnable() {
  if (autoShow) Show();
}

void GUIGroup::Show() {
  gameObject()->SetActive(true);
  // Under an inactive parent the object is still not active here and could not run a routine, so
  // the fade is skipped.
  if (!fade || !IsActiveAndEnabled()) return;
  // Stops a hide in progress, which would otherwise go on to deactivate the panel just shown.
  StopAllRoutines();
  StartRoutine(Fade(fadeDuration, 0, 1, nullptr));
}

void GUIGroup::Hide() {
  StopAllRoutines();
  if (!fade || !IsActiveAndEnabled()) {
    gameObject()->SetActive(false);
    return;
  }
  td::Ref<GUIGroup> self(this);
  // The object stays active until the fade is over, since its own routine drives the fade; the
  // callback then deactivates it.
  StartRoutine(Fade(fadeDuration, 1, 0, [self] {
    if (GUIGroup* g = td::Alive(self)) {
      g->StopAllRoutines();
      g->gameObject()->SetActive(false);
    }
  }));
}

void GUIGroup::Show(float delay) {
  td::Ref<GUIGroup> self(this);
  // The wait runs on the DelayedCalls host, so StopAllRoutines here does not cancel it: a later
  // Hide() leaves this Show pending. The Ref covers a panel destroyed meanwhile.
  DelayedCalls::After(GetApplication(), delay, [self] {
    if (GUIGroup* g = td::Alive(self)) g->Show();
  });
}

void GUIGroup::Hide(float delay) {
  td::Ref<GUIGroup> self(this);
  DelayedCalls::After(GetApplication(), delay, [self] {
    if (GUIGroup* g = td::Alive(self)) g->Hide();
  });
}

void GUIGroup::SetVisible(bool visible) {
  if (visible) Show();
  else Hide();
}

td::Routine GUIGroup::Fade(float /*diration*/, float fromAlpha, float toAlpha, Delegate end) {
  float timer = 0;
  SetAlpha(fromAlpha);
  co_await td::NextFrame();
  const float step = GetApplication().GetTime().fixedDeltaTime;
  // Testing before stepping overshoots by up to a step: with a step of 0.25 and a duration of 1,
  // the fifth pass ends at 1.25. The end value is therefore set exactly after the loop.
  while (timer <= fadeDuration) {
    if (realTime) co_await td::RealSeconds(step);
    else co_await td::Seconds(step);
    timer += step;
    SetAlpha(td::Mathf::Lerp(fromAlpha, toAlpha, timer / fadeDuration));
  }
  // A negative duration skips the loop; the panel still ends at the end value.
  SetAlpha(toAlpha);
  // Leaves the end value in place for a frame before the callback, which for Hide deactivates the
  // panel.
  co_await td::NextFrame();
  if (end) end();
}

// ---- CanvasGroupFader ----------------------------------------------------------------------

void CanvasGroupFader::Register(td::TypeBuilder<CanvasGroupFader>& t) {
  t.Field("type", &CanvasGroupFader::type);
  t.Field("fadeDuration", &CanvasGroupFader::fadeDuration);
  t.Field("delayTime", &CanvasGroupFader::delayTime);
  t.Field("value", &CanvasGroupFader::value);
}

void CanvasGroupFader::UpdateFade(float /*bias*/) {
  td::CanvasGroup* g = group.Get();
  if (!g) return;
  g->SetAlpha(type == FadeType::FADE_IN ? td::Mathf::Lerp(0, 1, value) : td::Mathf::Lerp(1, 0, value));
}

void CanvasGroupFader::Awake() { group = GetComponent<td::CanvasGroup>(); }

void CanvasGroupFader::OnEnable() {
  // Every enable replays the fade from its start, delay included.
  value = 0;
  StartRoutine(FadeRoutine());
}

void CanvasGroupFader::OnDisable() { StopAllRoutines(); }

td::Routine CanvasGroupFader::FadeRoutine() {
  // Applied before the delay, so a panel fading in is already transparent while it waits and one
  // fading out is fully opaque.
  UpdateFade(0);
  co_await td::Seconds(delayTime);
  for (;;) {
    UpdateFade(0);
    // Checked after the alpha is applied, so the value that passes 1 is still used once. With a
    // duration of 2 and frames of 0.5 s the value goes 0, 0.25 and so on to 1, then 1.25, and the
    // routine ends. Written as a negation, it also ends on NaN.
    if (!(value >= 0 && value <= 1)) co_return;
    co_await td::NextFrame();
    const float dt = GetApplication().GetTime().deltaTime;
    // No duration: the fade jumps to its end.
    value += fadeDuration > 0 ? dt / fadeDuration : std::numeric_limits<float>::infinity();
  }
}

// ---- CanvasGroupShower ---------------------------------------------------------------------

void CanvasGroupShower::Register(td::TypeBuilder<CanvasGroupShower>& t) {
  t.Field("durationTime", &CanvasGroupShower::durationTime);
  t.Field("startValue", &CanvasGroupShower::startValue);
  t.Field("endValue", &CanvasGroupShower::endValue);
  t.Field("velocity", &CanvasGroupShower::velocity);
  t.Field("currentValue", &CanvasGroupShower::currentValue);
}

void CanvasGroupShower::UpdateGroup() {
  if (td::CanvasGroup* g = group.Get()) g->SetAlpha(currentValue);
}

void CanvasGroupShower::OnEnable() {
  group = GetComponent<td::CanvasGroup>();
  currentValue = startValue;
  UpdateGroup();
}

void CanvasGroupShower::Update() {
  // velocity carries the speed of change from one frame to the next, so it must persist between
  // calls; the infinite limit leaves that speed uncapped.
  currentValue = td::Mathf::SmoothDamp(currentValue, endValue, velocity, durationTime,
                                       std::numeric_limits<float>::infinity(), GetApplication().GetTime().deltaTime);
  UpdateGroup();
}

void CanvasGroupShower::OnDisable() {
  // Back to the start value while disabled, so the panel does not reappear with the alpha it had
  // reached.
  currentValue = startValue;
  UpdateGroup();
}

}  // namespace game
