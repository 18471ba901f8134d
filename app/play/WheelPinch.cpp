// SPDX-License-Identifier: MIT
#include "app/play/WheelPinch.h"

#include <algorithm>

namespace td::play {

// Only sets the goal of the pinch; BeforeFrame turns it into touches, and those are what gets
// recorded.
void WheelPinch::OnWheel(Vector2 at, float notches) {
  if (!(notches != 0)) return;
  if (state_ == State::IDLE || state_ == State::LIFTING) {
    if (state_ == State::LIFTING) return;  // this pinch is ending; the next turn starts a new one
    centre_ = at;
    distance_ = target_ = START_DISTANCE;
    state_ = State::BEGINNING;
  }
  // A turn during the pinch stretches it and gives it its frames again.
  target_ = std::clamp(target_ + notches * STRETCH_PER_NOTCH, 20.0f, 2000.0f);
  // One notch from rest sets the target to 240 with six frames to reach it.
  remaining_ = FRAMES;
}

void WheelPinch::Place(SessionRecorder& input, bool begin) {
  const Vector2 first = centre_ - Vector2(distance_ / 2, 0), second = centre_ + Vector2(distance_ / 2, 0);
  if (begin) {
    input.BeginTouch(0, first);
    input.BeginTouch(1, second);
  } else {
    input.MoveTouch(0, first);
    input.MoveTouch(1, second);
  }
  // The pointer follows the first finger only if this pinch pressed it.
  if (pressedPointer_) input.MovePointer(first);
}

void WheelPinch::BeforeFrame(SessionRecorder& input) {
  switch (state_) {
    case State::IDLE:
      return;
    case State::BEGINNING:
      // Remembered until the lift, so a button the player holds is not released by the pinch.
      pressedPointer_ = !input.PointerDown();
      if (pressedPointer_) input.PressPointer(centre_ - Vector2(distance_ / 2, 0));
      Place(input, true);
      state_ = State::MOVING;
      return;
    case State::MOVING:
      // Dividing by the frames left gives even steps: 200 to 240 moves 40/6 a frame, and the last
      // frame, dividing by 1, closes the remaining gap.
      distance_ += (target_ - distance_) / static_cast<float>(remaining_);
      Place(input, false);
      // The lift waits for the next call, so the final distance gets a frame of its own.
      if (--remaining_ == 0) state_ = State::LIFTING;
      return;
    case State::LIFTING:
      input.EndTouch(0, centre_ - Vector2(distance_ / 2, 0));
      input.EndTouch(1, centre_ + Vector2(distance_ / 2, 0));
      if (pressedPointer_) input.ReleasePointer(centre_ - Vector2(distance_ / 2, 0));
      pressedPointer_ = false;
      state_ = State::IDLE;
      return;
  }
}

}  // namespace td::play
