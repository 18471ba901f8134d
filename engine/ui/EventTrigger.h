// SPDX-License-Identifier: MIT
#pragma once
// Pointer events as lists of callbacks set up by code or a scene, for objects that have no
// control of their own (an on-screen steering wheel, a touch pad). It receives every kind
// of pointer event, so it takes presses, clicks and drags whether or not entries exist for
// them; an entry list may be empty.

#include <array>
#include <cstddef>
#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace td {

enum class EventTriggerType {
  POINTER_DOWN,
  POINTER_UP,
  POINTER_CLICK,
  INITIALIZE_POTENTIAL_DRAG,
  BEGIN_DRAG,
  DRAG,
  END_DRAG,
};

class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  TD_TYPE(EventTrigger, Behaviour)

 public:
  static void Register(TypeBuilder<EventTrigger>& t);
  static constexpr std::size_t TYPE_COUNT = 7;
  using Callback = std::function<void(PointerEventData&)>;

  // Returns an id for RemoveListener.
  int AddListener(EventTriggerType type, Callback callback);
  bool RemoveListener(EventTriggerType type, int id);
  void RemoveAllListeners(EventTriggerType type);
  std::size_t ListenerCount(EventTriggerType type) const;

  void OnPointerDown(PointerEventData& data) override { Raise(EventTriggerType::POINTER_DOWN, data); }
  void OnPointerUp(PointerEventData& data) override { Raise(EventTriggerType::POINTER_UP, data); }
  void OnPointerClick(PointerEventData& data) override { Raise(EventTriggerType::POINTER_CLICK, data); }
  void OnInitializePotentialDrag(PointerEventData& data) override {
    Raise(EventTriggerType::INITIALIZE_POTENTIAL_DRAG, data);
  }
  void OnBeginDrag(PointerEventData& data) override { Raise(EventTriggerType::BEGIN_DRAG, data); }
  void OnDrag(PointerEventData& data) override { Raise(EventTriggerType::DRAG, data); }
  void OnEndDrag(PointerEventData& data) override { Raise(EventTriggerType::END_DRAG, data); }

 private:
  void Raise(EventTriggerType type, PointerEventData& data);
  Event<PointerEventData&>& Entry(EventTriggerType type);
  std::array<Event<PointerEventData&>, TYPE_COUNT> entries_;
};

}  // namespace td
