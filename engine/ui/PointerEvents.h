// SPDX-License-Identifier: MIT
#pragma once
// Pointer events of the interface and the interfaces that receive them. A component
// receives an event by deriving from the handler interface (beside Behaviour):
//
//   class Wheel : public td::Behaviour, public td::IPointerDownHandler, public td::IDragHandler
//
// Routing (see UiInput): a press goes to the topmost raycast target under the pointer and
// from there up the parents to the first object with a receiver of that event; the object
// that took the press receives the release and, when the release is on it too, the click.
// Dragging starts once the pointer has moved dragThreshold pixels from where it was
// pressed (at once for receivers that switch the threshold off) and goes to the first
// object up from the press that receives drags.
//
// Only components that are active and enabled receive events. Handlers may enable,
// disable or destroy objects; later receivers are checked again before each call.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

namespace td {

struct PointerEventData {
  // -1 the mouse (primary button), 0.. touch finger ids, UiInput::DRIVER_POINTER_ID taps and
  // presses by name.
  int pointerId = -1;
  Vector2 position;       // screen pixels, bottom-left origin
  Vector2 delta;          // movement since the previous frame, pixels
  Vector2 pressPosition;  // where the press began
  bool dragging = false;
  // Cleared when a drag hands the pointer to another object than the pressed one.
  bool eligibleForClick = true;
  // A receiver of InitializePotentialDrag may clear it to start dragging on the first move.
  bool useDragThreshold = true;
  // Set by a receiver that consumed the event (Use()); routing does not depend on it.
  bool used = false;
  // Objects taking part; valid during the call (and, as objects go only at the end of the
  // frame, until then).
  GameObject* pointerCurrentRaycast = nullptr;  // topmost target under the pointer
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;

  void Use() { used = true; }
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

namespace ui_detail {
inline bool ShouldReceive(const Component& c) {
  if (c.IsPendingDestroy() || !c.gameObject() || !c.gameObject()->IsActiveInHierarchy()) return false;
  if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->IsActiveAndEnabled();
  return true;
}
}  // namespace ui_detail

// True when `object` has an active, enabled receiver of interface I.
template <class I>
bool HasEventHandler(const GameObject* object) {
  if (!object || object->IsPendingDestroy() || !object->IsActiveInHierarchy()) return false;
  for (auto& c : object->Components())
    if (dynamic_cast<I*>(c.get()) && ui_detail::ShouldReceive(*c)) return true;
  return false;
}

// The first object from `start` up its parents with a receiver of I, or null.
template <class I>
GameObject* FindEventHandler(GameObject* start) {
  for (Transform* t = start ? start->transform() : nullptr; t; t = t->GetParent())
    if (HasEventHandler<I>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Calls `call(I&)` on every receiver of I on `object`. True when there was one.
template <class I, class Fn>
bool ExecuteEvent(GameObject* object, Fn&& call) {
  if (!HasEventHandler<I>(object)) return false;
  std::vector<Ref<Component>> receivers;
  for (auto& c : object->Components())
    if (dynamic_cast<I*>(c.get())) receivers.emplace_back(c.get());
  for (auto& r : receivers) {
    Component* c = r.Get();
    if (c && ui_detail::ShouldReceive(*c)) call(*dynamic_cast<I*>(c));
  }
  return true;
}

// ExecuteEvent on the first object from `start` up that receives I; returns that object.
template <class I, class Fn>
GameObject* ExecuteEventHierarchy(GameObject* start, Fn&& call) {
  GameObject* target = FindEventHandler<I>(start);
  if (target) ExecuteEvent<I>(target, call);
  return target;
}

}  // namespace td
