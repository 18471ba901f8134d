// SPDX-License-Identifier: MIT
#pragma once
// Turns the pointer (the mouse, or the first touch, which the engine reports as the
// pointer) and two-finger touches into gesture events:
//   onMove(delta)     every frame while a press that began inside the area is held: the
//                     pointer's movement since the previous frame, screen pixels;
//   onZoom(delta)     instead of onMove while exactly two touches are down and someone
//                     listens: previous distance between the fingers minus the current one
//                     (positive when they come together, negative when they spread);
//   onSwipe(delta)    on release: the movement since the last recorded frame (not since
//                     the press), raised even when no press is in progress.
// With a touchOverlay and a canvas on the detector's own object, only the overlay's
// screen area counts (its rectangle as drawn, so the canvas scale applies): a pointer
// outside it ends the press without a swipe. An overlay without a canvas is logged once,
// when the detector wakes, and gestures count anywhere.
//
// Instance() is the enabled detector of the current application: set when one is
// enabled, cleared when any is disabled (even if another set it since).

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace td {
class Canvas;
class RectTransform;
}  // namespace td

namespace game::Tarn {

class GestureDetector : public td::Behaviour {
  TD_TYPE(GestureDetector, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<GestureDetector>& t);
  static GestureDetector* Instance();

  using SwipeDelegate = td::Event<td::Vector2>;
  using MoveDelegate = td::Event<td::Vector2>;
  using ZoomDelegate = td::Event<float>;

  SwipeDelegate onSwipe;
  MoveDelegate onMove;
  ZoomDelegate onZoom;

  td::Ref<td::RectTransform> touchOverlay;  // optional: the area in which gestures count
  td::Ref<td::Canvas> canvas;               // the canvas on the detector's object
  td::Vector3 prevTouchPosition;            // pointer at the last handled frame
  bool isPressed = false;

  static constexpr const char* NO_CANVAS_WARNING =
      "GestureDetector have to be a child of Canvas for access to extended touch functionality.";

  // True when the screen point lies in the overlay's area (always, without an overlay or
  // a canvas); edges count as inside.
  bool InArea(td::Vector2 screenPoint) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace game::Tarn
