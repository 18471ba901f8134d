// SPDX-License-Identifier: MIT
#include "game/Car/BehaviourEvents.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"

namespace game {
namespace {

// Raises named events on one hub per application and converts between an event and its name. A
// scene callback enters through OnShareEvent, which resolves the name and passes the event to
// OnBehaviourEvent for logging and delivery. Both conversions use the position in this table as
// the enum's value, so its order must match Event.
constexpr const char* NAMES[] = {"TRUNK_OPEN", "TRUNK_CLOSE", "HOOD_OPEN", "HOOD_CLOSE"};

struct BehaviourEventHub final : td::Service {
  BehaviourEvents::BehaviourEventDelegate event;
};

}  // namespace

void BehaviourEvents::Register(td::TypeBuilder<BehaviourEvents>& t) {
  t.Method("OnShareEvent", &BehaviourEvents::OnShareEvent);
}

const char* BehaviourEvents::EventName(Event e) {
  int i = static_cast<int>(e);
  return i >= 0 && i < 4 ? NAMES[i] : "?";
}

// Matches the whole name, case included: "HOOD_OPEN" gives the event of value 2, "hood_open" gives
// nullopt.
std::optional<BehaviourEvents::Event> BehaviourEvents::EventFromName(std::string_view name) {
  for (int i = 0; i < 4; ++i)
    if (name == NAMES[i]) return static_cast<Event>(i);
  return std::nullopt;
}

BehaviourEvents::BehaviourEventDelegate& BehaviourEvents::onBehaviourEvent() {
  return td::Application::Current().GetService<BehaviourEventHub>().event;
}

// Logs before the listeners run. A null sender is allowed: it is logged as "null" and passed on as
// it is.
void BehaviourEvents::OnBehaviourEvent(Event e, td::GameObject* sender) {
  td::Application& app = td::Application::Current();
  app.GetLog().Info(std::string("Behaviour event : ") + EventName(e) + " (" +
                    (sender ? sender->GetName() : std::string("null")) + ")");
  app.GetService<BehaviourEventHub>().event.Invoke(e, sender);
}

void BehaviourEvents::OnShareEvent(std::string name) {
  // An unknown name raises nothing and logs nothing.
  if (std::optional<Event> e = EventFromName(name)) OnBehaviourEvent(*e, gameObject());
}

}  // namespace game
