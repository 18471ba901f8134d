// SPDX-License-Identifier: MIT
#include "game/UI/PanelMotion.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "platform/tween/Tweens.h"

namespace game {
namespace {

// Vectors closer than this count as equal, the engine's tolerance for positions.
bool NearlyEqual(td::Vector3 a, td::Vector3 b) {
  // Compares the squared distance, which saves a square root: 1e-10 squared units is a gap of 1e-5
  // units.
  const td::Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

}  // namespace

// ---- TranslatingPanel ----------------------------------------------------------------------

void TranslatingPanel::Register(td::TypeBuilder<TranslatingPanel>& t) {
  t.Field("movingImmediatly", &TranslatingPanel::movingImmediatly);
  t.Field("delayBeforeHide", &TranslatingPanel::delayBeforeHide);
  t.Field("speed", &TranslatingPanel::speed);
  t.Field("isMoving", &TranslatingPanel::isMoving);
  t.Field("startTime", &TranslatingPanel::startTime);
  t.Field("journeyLength", &TranslatingPanel::journeyLength);
  t.Property("localY", [](const TranslatingPanel& p) { return p.transform()->GetLocalPosition().y; });
  t.Method("Show", &TranslatingPanel::Show);
}

void TranslatingPanel::OnEnable() {
  myTrans = transform();
  if (movingImmediatly) Show(true);
}

// Either call first cancels a hide that is still waiting, so showing again within delayBeforeHide
// keeps the panel in place, and a second hide restarts the wait. A slide already under way runs on
// during that wait.
void TranslatingPanel::Show(bool show) {
  StopRoutine(hiding_);
  if (show) {
    Slide({0, SLIDE_HEIGHT, 0}, {0, 0, 0});
    return;
  }
  hiding_ = StartRoutine(HideAfterDelay());
}

td::Routine TranslatingPanel::HideAfterDelay() {
  co_await td::Seconds(delayBeforeHide);
  Slide({0, 0, 0}, {0, SLIDE_HEIGHT, 0});
}

// Only records the slide; Update moves the panel. Both ends are fixed, so a slide begun in the
// middle of another starts from its own `from`, not from where the panel stands.
void TranslatingPanel::Slide(td::Vector3 from, td::Vector3 to) {
  start = from;
  end = to;
  startTime = static_cast<float>(GetApplication().GetTime().time);
  journeyLength = SLIDE_HEIGHT;
  isMoving = true;
}

void TranslatingPanel::Update() {
  if (!isMoving) return;
  td::Transform* t = myTrans.Get();
  if (!t) return;
  const float now = static_cast<float>(GetApplication().GetTime().time);
  // With speed 100 and length 60, 0.3 s gives 0.3 * 100 / 60 = 0.5, so y is 30 on the way down
  // from 60. A length of zero goes straight to the end.
  const float fraction = journeyLength > 0 ? (now - startTime) * speed / journeyLength : 1.0f;
  t->SetLocalPosition(td::Vector3::Lerp(start, end, fraction));
  if (NearlyEqual(t->GetLocalPosition(), end)) isMoving = false;
}

// ---- GuiDoScale ----------------------------------------------------------------------------

void GuiDoScale::Register(td::TypeBuilder<GuiDoScale>& t) { t.Method("Pause", &GuiDoScale::Pause); }

void GuiDoScale::Start() {
  rectTransform = GetComponent<td::RectTransform>();
  auto& tweens = td::tween::Tweens::Of(GetApplication());
  const td::tween::TweenId id = tweens.ScaleBy(*gameObject(), scale, 1.0f);
  tweens.SetLoops(id, td::tween::Tweens::LOOP_FOREVER, td::tween::LoopType::YOYO);
}

// Pauses by object, which is why Start keeps no tween id.
void GuiDoScale::Pause() { td::tween::Tweens::Of(GetApplication()).Pause(*gameObject()); }

// ---- BringToTop ----------------------------------------------------------------------------

void BringToTop::OnEnable() { transform()->SetAsLastSibling(); }

}  // namespace game
