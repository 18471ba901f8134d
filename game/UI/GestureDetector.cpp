// SPDX-License-Identifier: MIT
#include "game/UI/GestureDetector.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game::Tarn {
namespace {

// The per-application "static" of the detector.
struct GestureDetectorState final : td::Service {
  td::Ref<GestureDetector> instance;
};

GestureDetectorState& State(td::Application& app) { return app.GetService<GestureDetectorState>(); }

}  // namespace

void GestureDetector::Register(td::TypeBuilder<GestureDetector>& t) {
  t.Field("isPressed", &GestureDetector::isPressed);
  t.Property("prevTouchX", [](const GestureDetector& g) { return g.prevTouchPosition.x; });
  t.Property("prevTouchY", [](const GestureDetector& g) { return g.prevTouchPosition.y; });
}

// Null while no detector is enabled, so callers must check the result.
GestureDetector* GestureDetector::Instance() { return td::Alive(State(td::Application::Current()).instance); }

void GestureDetector::Awake() {
  canvas = GetComponent<td::Canvas>();
  if (!canvas && touchOverlay) GetApplication().GetLog().Warning(NO_CANVAS_WARNING);
}

void GestureDetector::OnEnable() { State(GetApplication()).instance = this; }

void GestureDetector::OnDisable() { State(GetApplication()).instance = nullptr; }

bool GestureDetector::InArea(td::Vector2 m) const {
  td::RectTransform* overlay = touchOverlay.Get();
  if (!overlay || !canvas.Get()) return true;
  const td::Rect area = overlay->GetScreenRect();
  return m.x >= area.x && m.x <= area.x + area.width && m.y >= area.y && m.y <= area.y + area.height;
}

void GestureDetector::Update() {
  const td::Input& input = GetApplication().GetInput();
  const td::Vector2 m = input.MousePosition();
  if (!InArea(m)) {
    // A pointer that leaves the area and returns still held does not resume: a new button-down
    // inside is needed.
    isPressed = false;
    return;
  }
  const td::Vector3 pointer(m.x, m.y, 0);
  // The starting point is recorded at once, so the first onMove of a press reports zero, as does
  // the swipe when press and release fall in one frame.
  if (input.GetMouseButtonDown(0) && !isPressed) {
    isPressed = true;
    prevTouchPosition = pointer;
  }
  if (!input.GetMouseButtonUp(0)) {
    if (!isPressed) return;
    if (input.TouchCount() == 2 && onZoom.ListenerCount() > 0) {
      const td::Touch t0 = input.GetTouch(0);
      const td::Touch t1 = input.GetTouch(1);
      // The previous distance is rebuilt from each finger's own delta. Fingers now at x 100 and
      // 300 with deltas +10 and -10 were at 90 and 310, so onZoom gets 220 - 200 = 20.
      const float before = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).Magnitude();
      const float now = (t0.position - t1.position).Magnitude();
      onZoom(before - now);
    } else if (onMove.ListenerCount() > 0) {
      onMove(td::Vector2(pointer.x - prevTouchPosition.x, pointer.y - prevTouchPosition.y));
    }
    // Recorded after a zoom or with no listener too, so the next onMove covers one frame and does
    // not jump.
    prevTouchPosition = pointer;
    return;
  }
  if (onSwipe.ListenerCount() > 0)
    onSwipe(td::Vector2(pointer.x - prevTouchPosition.x, pointer.y - prevTouchPosition.y));
  isPressed = false;
}

}  // namespace game::Tarn
