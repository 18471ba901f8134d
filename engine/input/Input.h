// SPDX-License-Identifier: MIT
#pragma once
// The input state of one application. The driver (a scenario, a test, a window) reports
// what happened between frames; the engine calls BeginFrame() once per frame, and only
// then do those changes become what the game reads. Everything the game reads is constant
// for the rest of the frame.
//
// No edge is ever lost: a key pressed and released between two frames reads as down in
// the next frame and as up in the frame after; a touch that begins and ends between two
// frames shows Began, then Ended. Repeated reports (a press of a held key, a key-repeat)
// are ignored.
//
// Single-threaded: a driver on another thread must hand its events to the main thread.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace td {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;         // -1 only in the value GetTouch returns for a bad index
  Vector2 position;          // screen pixels
  Vector2 deltaPosition;     // since the previous frame; zero in the Began frame
  float deltaTime = 0;       // seconds since this touch last began or moved; 0 when Began
  TouchPhase phase = TouchPhase::Canceled;
  int tapCount = 0;          // 1 for a single tap, 2 for a quick second tap at the spot, ...
};

class Input {
 public:
  static constexpr int MOUSE_BUTTON_COUNT = 3;
  static constexpr std::size_t MAX_TOUCHES = 10;
  // A touch beginning within this long after the previous one ended, and within
  // TAP_RADIUS pixels of where it ended, counts as a further tap.
  static constexpr double TAP_INTERVAL_SECONDS = 0.3;
  static constexpr float TAP_RADIUS = 40.0f;
  // Presses (and touch begins) waiting for later frames, per key and overall for touches.
  // Beyond these a further press between frames is dropped (a driver gone wild must not
  // grow memory without bound); a release of a key that reads as held is always kept.
  static constexpr int MAX_PENDING_PRESSES_PER_KEY = 32;
  static constexpr std::size_t MAX_PENDING_TOUCH_EVENTS = 256;

  // ---- Driver side: take effect at the next BeginFrame.

  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  // Screen pixels. Non-finite positions are ignored.
  void SetPointerPosition(Vector2 position);
  // Button 0..MOUSE_BUTTON_COUNT-1; the same state as KeyCode::Mouse0 + button. Others
  // are ignored.
  void PressPointer(int button);
  void ReleasePointer(int button);
  // Finger ids are >= 0 and unique among the touches down. A begin for a finger already
  // down, beyond MAX_TOUCHES fingers, or at a non-finite position is ignored; so are
  // moves, ends and cancels for a finger that is not down.
  void BeginTouch(int fingerId, Vector2 position);
  void MoveTouch(int fingerId, Vector2 position);
  void EndTouch(int fingerId);
  // The system took the touch away (a call, a gesture): phase Canceled, no tap counted.
  void CancelTouch(int fingerId);
  void CancelAllTouches();

  // Makes the changes reported since the last call visible. `realtimeSeconds` is the
  // unscaled time of this frame; touches' deltaTime and tap counting are measured in it.
  // It must not go back (a step back reads as no time passing). A driver with no clock may
  // leave it at 0: deltaTime then reads 0 and quick taps at one spot all count as repeats.
  void BeginFrame(double realtimeSeconds = 0.0);

  // ---- Game side: this frame's state.

  // Held this frame (down included).
  bool GetKey(KeyCode key) const;
  // Went down this frame / went up this frame.
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  // Any key or pointer button held / gone down this frame.
  bool AnyKey() const;
  bool AnyKeyDown() const;

  Vector2 MousePosition() const { return pointerPosition_; }
  // As GetKey(KeyCode::Mouse0 + button); false for a button outside 0..2.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  // Touches of this frame in the order they began, including those that ended or were
  // cancelled this frame (shown once more with that phase, then gone).
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // A bad index gives a default Touch (fingerId -1).
  Touch GetTouch(int index) const;

  // "Horizontal": right arrow or D minus left arrow or A; "Vertical": up arrow or W minus
  // down arrow or S; -1, 0 or 1. Any other name reads 0.
  float GetAxis(std::string_view axis) const;

 private:
  struct KeyState {
    bool held = false;  // as the game sees it this frame
    bool down = false;
    bool up = false;
    bool queuedHeld = false;  // after every reported event, as the driver sees it
    int queuedPresses = 0;
  };
  struct KeyEvent {
    KeyCode key;
    bool press;
  };
  enum class TouchEventKind { Begin, Move, End, Cancel };
  struct TouchEvent {
    TouchEventKind kind;
    int fingerId;
    Vector2 position;
  };
  struct TouchSlot {
    Touch touch;
    Vector2 frameStart;       // position when the frame began
    double lastChange = 0.0;  // realtime of the last frame it began or moved
  };

  void QueueKey(KeyCode key, bool press);
  void QueueTouchEnd(int fingerId, TouchEventKind kind);
  bool QueuedDown(int fingerId) const;
  void ApplyKeys();
  void ApplyTouches(double now);

  std::array<KeyState, KEY_CODE_COUNT> keys_{};
  std::vector<KeyEvent> keyEvents_;
  Vector2 pointerPosition_;
  Vector2 queuedPointer_;
  bool pointerMoved_ = false;

  std::vector<TouchSlot> touches_;
  std::vector<TouchEvent> touchEvents_;
  std::vector<int> queuedFingers_;  // fingers down after every reported event
  double lastFrameTime_ = 0.0;
  // The last touch that ended, for tap counting.
  bool haveLastTap_ = false;
  double lastTapTime_ = 0.0;
  Vector2 lastTapPosition_;
  int lastTapCount_ = 0;
};

}  // namespace td
