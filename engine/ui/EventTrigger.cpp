// SPDX-License-Identifier: MIT
#include "engine/ui/EventTrigger.h"

namespace td {

// Keeps one listener list per event type and passes each pointer event to the list its type
// selects. The handlers in the header call Raise, which finds its list through the same Entry as
// adding and removing do.
void EventTrigger::Register(TypeBuilder<EventTrigger>& t) {
  t.Property("pointerDownListeners",
             [](const EventTrigger& e) { return static_cast<int>(e.ListenerCount(EventTriggerType::POINTER_DOWN)); });
  t.Property("dragListeners",
             [](const EventTrigger& e) { return static_cast<int>(e.ListenerCount(EventTriggerType::DRAG)); });
}

Event<PointerEventData&>& EventTrigger::Entry(EventTriggerType type) {
  // The enum value is the index, so TYPE_COUNT must grow with the enum: with 7 lists, an eighth
  // enumerator (value 7) would wrap to 0 and share the list of POINTER_DOWN.
  return entries_[static_cast<std::size_t>(type) % TYPE_COUNT];
}

int EventTrigger::AddListener(EventTriggerType type, Callback callback) {
  return Entry(type).AddListener(std::move(callback));
}

// The id is looked up in the list of `type` alone, so pass the type it was added under.
bool EventTrigger::RemoveListener(EventTriggerType type, int id) { return Entry(type).RemoveListener(id); }

void EventTrigger::RemoveAllListeners(EventTriggerType type) { Entry(type).RemoveAllListeners(); }

std::size_t EventTrigger::ListenerCount(EventTriggerType type) const {
  // Repeats the index rule of Entry, which is not const and cannot be called here; keep the two
  // alike.
  return entries_[static_cast<std::size_t>(type) % TYPE_COUNT].ListenerCount();
}

void EventTrigger::Raise(EventTriggerType type, PointerEventData& data) { Entry(type).Invoke(data); }

}  // namespace td
