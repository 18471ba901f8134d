// SPDX-License-Identifier: MIT
#pragma once
// The hub of the car parts' behaviour events: the trunk and the hood report opening and
// closing through one class-wide event (per application), with the object that sent it, and
// whoever cares about a car's trunk (its BehaviourHolder, a cargo mission) listens there.

#include <optional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace td {
class GameObject;
}

namespace game {

class BehaviourEvents : public td::Behaviour {
  TD_TYPE(BehaviourEvents, td::Behaviour)

 public:
  enum class Event : int { TRUNK_OPEN = 0, TRUNK_CLOSE = 1, HOOD_OPEN = 2, HOOD_CLOSE = 3 };
  // The sender may be null.
  using BehaviourEventDelegate = td::Event<Event, td::GameObject*>;

  static void Register(td::TypeBuilder<BehaviourEvents>& t);

  // "TRUNK_OPEN", ...; "?" outside the enumeration.
  static const char* EventName(Event e);
  // The event of exactly that name (case-sensitive), or nothing.
  static std::optional<Event> EventFromName(std::string_view name);

  // Logs "Behaviour event : NAME (SENDER)" ("null" without a sender) and raises the
  // class-wide event of the current application.
  static void OnBehaviourEvent(Event e, td::GameObject* sender);
  static BehaviourEventDelegate& onBehaviourEvent();

  // Sends the named event with this object as sender; any other name sends nothing.
  void OnShareEvent(std::string name);
};

}  // namespace game
