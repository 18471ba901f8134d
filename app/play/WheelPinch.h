// SPDX-License-Identifier: MIT
#pragma once
// The mouse wheel as a two-finger zoom: each turn of the wheel starts (or stretches) a short
// pinch about the pointer, two touches side by side that move apart for a turn away from
// the player (zoom in) and together for a turn towards, over a few frames, then lift. The
// pointer is pressed with the first touch, as a touch screen reports it, unless a mouse
// button already holds it.

#include "app/play/SessionRecorder.h"
#include "engine/math/Vector2.h"

namespace td::play {

class WheelPinch {
 public:
  static constexpr float START_DISTANCE = 200.0f;
  static constexpr float STRETCH_PER_NOTCH = 40.0f;
  static constexpr int FRAMES = 6;

  // A wheel turn of `notches` (positive away from the player) with the pointer at `at`.
  void OnWheel(Vector2 at, float notches);
  // Reports this frame's touches; call once before each frame.
  void BeforeFrame(SessionRecorder& input);
  bool Active() const { return state_ != State::IDLE; }

 private:
  enum class State { IDLE, BEGINNING, MOVING, LIFTING };
  void Place(SessionRecorder& input, bool begin);

  State state_ = State::IDLE;
  Vector2 centre_;
  float distance_ = START_DISTANCE, target_ = START_DISTANCE;
  int remaining_ = 0;  // moving frames left
  bool pressedPointer_ = false;
};

}  // namespace td::play
