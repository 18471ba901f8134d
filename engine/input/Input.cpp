// SPDX-License-Identifier: MIT
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Assert.h"

namespace td {
namespace {

// Collects driver reports in queues and turns them into a per-frame snapshot for the game to read.
// The driver methods check a report against the queued state (queuedHeld, queuedFingers_), which
// runs ahead of what the game sees, and append events. BeginFrame then applies the key events, the
// pointer and the touch events in that order. Events that would hide an earlier step of the same
// key or finger go back into the queue for a later frame. The getters read only the applied state.
bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool Contains(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

KeyCode MouseKey(int button) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

bool IsMouseButton(int button) { return button >= 0 && button < Input::MOUSE_BUTTON_COUNT; }

}  // namespace

// ---- Driver side

void Input::PressKey(KeyCode key) { QueueKey(key, true); }
void Input::ReleaseKey(KeyCode key) { QueueKey(key, false); }

void Input::PressPointer(int button) {
  // The range check must come before MouseKey, which only adds to Mouse0: button -1 would land on
  // the enumerator before it, F12.
  if (IsMouseButton(button)) QueueKey(MouseKey(button), true);
}

void Input::ReleasePointer(int button) {
  if (IsMouseButton(button)) QueueKey(MouseKey(button), false);
}

void Input::QueueKey(KeyCode key, bool press) {
  if (!IsValid(key)) return;
  KeyState& state = keys_[static_cast<std::size_t>(key)];
  // Compared with queuedHeld rather than held, since events may still be waiting. This keeps
  // presses and releases of one key strictly alternating in the queue.
  if (state.queuedHeld == press) return;  // a repeat, or a release of a key not held
  // A press dropped here leaves queuedHeld false, so the release that follows it is ignored as
  // well and the pairs stay matched.
  if (press && state.queuedPresses >= MAX_PENDING_PRESSES_PER_KEY) return;
  keyEvents_.push_back({key, press});
  state.queuedHeld = press;
  if (press) ++state.queuedPresses;
}

void Input::SetPointerPosition(Vector2 position) {
  if (!IsFinite(position)) return;
  queuedPointer_ = position;
  pointerMoved_ = true;
}

bool Input::QueuedDown(int fingerId) const { return Contains(queuedFingers_, fingerId); }

void Input::BeginTouch(int fingerId, Vector2 position) {
  if (fingerId < 0 || !IsFinite(position) || QueuedDown(fingerId)) return;
  if (queuedFingers_.size() >= MAX_TOUCHES || touchEvents_.size() >= MAX_PENDING_TOUCH_EVENTS) return;
  touchEvents_.push_back({TouchEventKind::Begin, fingerId, position});
  queuedFingers_.push_back(fingerId);
}

void Input::MoveTouch(int fingerId, Vector2 position) {
  if (!IsFinite(position) || !QueuedDown(fingerId)) return;
  // Only where a finger ends up by the next frame matters: fold into its last move.
  for (auto it = touchEvents_.rbegin(); it != touchEvents_.rend(); ++it) {
    // The search stops at this finger's newest event. If that is a Move it is overwritten, so
    // three moves between frames leave one event; if it is the Begin, a separate Move is queued so
    // that the starting position survives.
    if (it->fingerId != fingerId) continue;
    if (it->kind == TouchEventKind::Move) {
      it->position = position;
      return;
    }
    break;
  }
  if (touchEvents_.size() >= MAX_PENDING_TOUCH_EVENTS) return;
  touchEvents_.push_back({TouchEventKind::Move, fingerId, position});
}

void Input::EndTouch(int fingerId) { QueueTouchEnd(fingerId, TouchEventKind::End); }
void Input::CancelTouch(int fingerId) { QueueTouchEnd(fingerId, TouchEventKind::Cancel); }

void Input::CancelAllTouches() {
  // Iterates over a copy because QueueTouchEnd erases from queuedFingers_.
  const std::vector<int> fingers = queuedFingers_;
  for (int finger : fingers) QueueTouchEnd(finger, TouchEventKind::Cancel);
}

void Input::QueueTouchEnd(int fingerId, TouchEventKind kind) {
  auto it = std::find(queuedFingers_.begin(), queuedFingers_.end(), fingerId);
  if (it == queuedFingers_.end()) return;
  // Always kept, whatever the queue holds, so no finger stays down for ever.
  touchEvents_.push_back({kind, fingerId, Vector2()});
  queuedFingers_.erase(it);
}

// ---- Frame

void Input::BeginFrame(double realtimeSeconds) {
  // Time is clamped so that it never runs backwards, which keeps deltaTime and the tap interval
  // from going negative. A non-finite time repeats the previous frame's.
  const double now = std::isfinite(realtimeSeconds) ? std::max(realtimeSeconds, lastFrameTime_) : lastFrameTime_;
  lastFrameTime_ = now;
  ApplyKeys();
  if (pointerMoved_) {
    pointerPosition_ = queuedPointer_;
    pointerMoved_ = false;
  }
  ApplyTouches(now);
}

void Input::ApplyKeys() {
  // Edges last one frame, while held carries over until an event changes it.
  for (KeyState& state : keys_) state.down = state.up = false;
  // A key gets at most one edge per frame; later events for it wait for later frames.
  std::array<bool, KEY_CODE_COUNT> edged{};
  std::vector<KeyEvent> waiting;
  for (const KeyEvent& event : keyEvents_) {
    const auto index = static_cast<std::size_t>(event.key);
    // Press, release, press reported in one gap gives down in the first frame, up in the second
    // and down in the third. Waiting events keep their order, so the alternation holds.
    if (edged[index]) {
      waiting.push_back(event);
      continue;
    }
    edged[index] = true;
    KeyState& state = keys_[index];
    state.held = event.press;
    if (event.press) {
      state.down = true;
      --state.queuedPresses;
    } else {
      state.up = true;
    }
  }
  keyEvents_.swap(waiting);
}

void Input::ApplyTouches(double now) {
  // Finished touches were shown for one frame and go now, before new events are applied. A finger
  // id that is used again therefore never has two slots.
  std::erase_if(touches_, [](const TouchSlot& slot) {
    return slot.touch.phase == TouchPhase::Ended || slot.touch.phase == TouchPhase::Canceled;
  });
  for (TouchSlot& slot : touches_) {
    slot.frameStart = slot.touch.position;
    slot.touch.phase = TouchPhase::Stationary;
  }

  // A finger that began or finished this frame takes no further step until the next one.
  std::vector<int> settled;
  std::vector<TouchEvent> waiting;
  auto slotOf = [this](int fingerId) -> TouchSlot* {
    for (TouchSlot& slot : touches_) {
      if (slot.touch.fingerId == fingerId) return &slot;
    }
    return nullptr;
  };
  for (const TouchEvent& event : touchEvents_) {
    // Begin and End reported in one gap show as Began in this frame and Ended in the next. A Move
    // does not settle its finger, so a Move and the End after it can share a frame.
    if (Contains(settled, event.fingerId)) {
      waiting.push_back(event);
      continue;
    }
    if (event.kind == TouchEventKind::Begin) {
      TouchSlot slot;
      slot.touch.fingerId = event.fingerId;
      slot.touch.position = event.position;
      slot.touch.phase = TouchPhase::Began;
      // With a tap that ended at 1.0 s with count 1, a begin at 1.25 s and 20 pixels away gets
      // count 2; at 1.4 s it starts again at 1. The times are those of the frames that apply the
      // events, not of the reports.
      const bool repeat = haveLastTap_ && now - lastTapTime_ <= TAP_INTERVAL_SECONDS &&
                          Vector2::Distance(event.position, lastTapPosition_) <= TAP_RADIUS;
      slot.touch.tapCount = repeat ? lastTapCount_ + 1 : 1;
      slot.frameStart = event.position;
      slot.lastChange = now;
      touches_.push_back(slot);
      settled.push_back(event.fingerId);
      continue;
    }
    TouchSlot* slot = slotOf(event.fingerId);
    TD_ASSERT(slot != nullptr, "the touch queue only holds fingers that are down");
    switch (event.kind) {
      case TouchEventKind::Move:
        slot->touch.position = event.position;
        break;
      case TouchEventKind::End:
        slot->touch.phase = TouchPhase::Ended;
        settled.push_back(event.fingerId);
        haveLastTap_ = true;
        lastTapTime_ = now;
        // The End event carries no position of its own, so the last one applied to the slot is
        // used.
        lastTapPosition_ = slot->touch.position;
        lastTapCount_ = slot->touch.tapCount;
        break;
      case TouchEventKind::Cancel:
        slot->touch.phase = TouchPhase::Canceled;
        settled.push_back(event.fingerId);
        // A cancelled touch breaks the tap sequence, so the next begin counts as 1.
        haveLastTap_ = false;
        break;
      case TouchEventKind::Begin:
        break;
    }
  }
  touchEvents_.swap(waiting);

  for (TouchSlot& slot : touches_) {
    Touch& touch = slot.touch;
    if (touch.phase == TouchPhase::Began) {
      touch.deltaPosition = Vector2();
      touch.deltaTime = 0;
      continue;
    }
    touch.deltaPosition = touch.position - slot.frameStart;
    // Taken before lastChange is updated, so it spans the whole rest: a touch that began at 1.0 s
    // and first moves at 1.2 s reads 0.2.
    touch.deltaTime = static_cast<float>(now - slot.lastChange);
    const bool moved = touch.deltaPosition != Vector2();
    if (moved) {
      slot.lastChange = now;
      // Only Stationary is promoted; a touch that moved and ended in this frame must keep Ended.
      if (touch.phase == TouchPhase::Stationary) touch.phase = TouchPhase::Moved;
    }
  }
}

// ---- Game side

bool Input::GetKey(KeyCode key) const {
  return IsValid(key) && keys_[static_cast<std::size_t>(key)].held;
}

bool Input::GetKeyDown(KeyCode key) const {
  return IsValid(key) && keys_[static_cast<std::size_t>(key)].down;
}

bool Input::GetKeyUp(KeyCode key) const {
  return IsValid(key) && keys_[static_cast<std::size_t>(key)].up;
}

bool Input::AnyKey() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& s) { return s.held; });
}

bool Input::AnyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const KeyState& s) { return s.down; });
}

bool Input::GetMouseButton(int button) const { return IsMouseButton(button) && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) const {
  return IsMouseButton(button) && GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) const { return IsMouseButton(button) && GetKeyUp(MouseKey(button)); }

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) return Touch();
  return touches_[static_cast<std::size_t>(index)].touch;
}

float Input::GetAxis(std::string_view axis) const {
  // Two keys for the same direction still count as 1, and opposite directions cancel to 0.
  auto either = [this](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
  if (axis == "Horizontal") {
    return either(KeyCode::RightArrow, KeyCode::D) - either(KeyCode::LeftArrow, KeyCode::A);
  }
  if (axis == "Vertical") {
    return either(KeyCode::UpArrow, KeyCode::W) - either(KeyCode::DownArrow, KeyCode::S);
  }
  return 0.0f;
}

}  // namespace td
