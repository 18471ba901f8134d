// SPDX-License-Identifier: MIT
#include "game/Flow/Tutorial.h"

#include "engine/core/Application.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {

// Shows first-run hints and remembers in PlayerPrefs that they were shown. Tutorial only raises an
// event when enabled and leaves the marking to a SetViewed call, whereas HighlightHandleController
// marks its hint itself in Show. The controller switches HighlightHandle components on and off,
// and each handle in turn switches its own renderer and animates the material.
void Tutorial::Register(td::TypeBuilder<Tutorial>& t) {
  t.Method("SetViewed", &Tutorial::SetViewed);
  t.Property("Viewed", [](const Tutorial& tutorial) { return tutorial.Viewed(); });
  t.Field("prefsTag", &Tutorial::prefsTag);
  t.Field("showAlways", &Tutorial::showAlways);
}

bool Tutorial::Viewed() const { return PlayerPrefs::GetInt(prefsTag, 0) == 1; }
void Tutorial::SetViewed(bool viewed) { PlayerPrefs::SetInt(prefsTag, viewed ? 1 : 0); }

void Tutorial::OnEnable() {
  if (!Viewed() || showAlways) onShow.Invoke();
  else onViewed.Invoke();
}

void HighlightHandle::Register(td::TypeBuilder<HighlightHandle>& t) {
  t.Property("rendererEnabled", [](const HighlightHandle& h) {
    td::Renderer* r = h.renderer.Get();
    return r && r->IsEnabled();
  });
}

void HighlightHandle::Awake() { renderer = GetComponent<td::Renderer>(); }

void HighlightHandle::OnEnable() {
  if (td::Renderer* r = renderer.Get()) r->SetEnabled(true);
}

void HighlightHandle::OnDisable() {
  if (td::Renderer* r = renderer.Get()) r->SetEnabled(false);
}

void HighlightHandle::Update() {
  td::Renderer* r = renderer.Get();
  if (!r) return;
  auto material = r->GetMaterial();
  if (!material) return;
  // Half of the game time runs through a ramp of height 0.5: at 1 s alpha is 0.5, at 1.5 s it is
  // 0.25, and at 2 s it is back to 0.
  float alpha = td::Mathf::PingPong(td::Time::GetTime() * 0.5f, 0.5f);
  material->SetColor(COLOR_PROPERTY, td::Color(0, 1, 0, alpha));
}

void HighlightHandleController::Register(td::TypeBuilder<HighlightHandleController>& t) {
  t.Method("Show", &HighlightHandleController::Show);
  t.Method("Hide", &HighlightHandleController::Hide);
  t.Field("firstTimeShow", &HighlightHandleController::firstTimeShow);
  t.Property("IsShown", [](const HighlightHandleController&) { return IsShown(); });
}

bool HighlightHandleController::IsShown() { return PlayerPrefs::GetInt(FIRST_RUN_PREF, -1) == 1; }
void HighlightHandleController::SetIsShown(bool shown) { PlayerPrefs::SetInt(FIRST_RUN_PREF, shown ? 1 : -1); }

void HighlightHandleController::Start() {
  highlightHandles.clear();
  // Passing true includes inactive children, so markers that are hidden at this moment are
  // collected too.
  for (HighlightHandle* h : GetComponentsInChildren<HighlightHandle>(true)) highlightHandles.emplace_back(h);
  if (IsShown()) Hide();
  else Show(firstTimeShow);
}

void HighlightHandleController::Show(float time) {
  StartRoutine(ShowFor(time));
  // Stored at once, not when the time runs out, so a hint that is cut short still counts as shown.
  SetIsShown(true);
}

void HighlightHandleController::Hide() {
  for (auto& h : highlightHandles)
    if (HighlightHandle* handle = h.Get()) handle->SetEnabled(false);
}

void HighlightHandleController::OnDisable() {
  // Stopped before hiding, because a pending ShowFor could otherwise turn the handles on again.
  StopAllRoutines();
  Hide();
}

td::Routine HighlightHandleController::ShowFor(float time) {
  co_await td::NextFrame();
  for (auto& h : highlightHandles)
    if (HighlightHandle* handle = h.Get()) handle->SetEnabled(true);
  co_await td::Seconds(time);
  Hide();
}

}  // namespace game
