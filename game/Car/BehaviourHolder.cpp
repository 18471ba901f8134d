// SPDX-License-Identifier: MIT
#include "game/Car/BehaviourHolder.h"

#include "engine/core/GameObject.h"
#include "platform/vehicle/CarController.h"

namespace game {

// Turns the shared behaviour event into two flags for one car, which the registered properties
// expose for reading. While enabled, the holder keeps a single listener, and that listener hands
// events to a filter on the sender before a flag changes. The flags keep their values across a
// disable, and events raised meanwhile are not replayed.
void BehaviourHolder::Register(td::TypeBuilder<BehaviourHolder>& t) {
  t.Property("HoodOpened", [](const BehaviourHolder& h) { return h.HoodOpened(); });
  t.Property("TrunkOpened", [](const BehaviourHolder& h) { return h.TrunkOpened(); });
}

void BehaviourHolder::OnEnable() {
  // A nonzero id means already subscribed, so a repeated enable cannot add a second listener.
  if (listener_) return;
  td::Ref<BehaviourHolder> self(this);
  // The listener captures a reference checked on each call, not a bare this, so a destroyed holder
  // is skipped.
  listener_ = BehaviourEvents::onBehaviourEvent().AddListener([self](BehaviourEvents::Event e, td::GameObject* s) {
    if (BehaviourHolder* h = td::Alive(self)) h->OnEvent(e, s);
  });
}

void BehaviourHolder::OnDisable() {
  if (!listener_) return;
  BehaviourEvents::onBehaviourEvent().RemoveListener(listener_);
  listener_ = 0;
}

void BehaviourHolder::OnEvent(BehaviourEvents::Event e, td::GameObject* sender) {
  if (!sender) return;
  auto* own = GetComponent<td::vehicle::CarController>();
  if (!own || sender->GetComponentInParent<td::vehicle::CarController>() != own) return;
  switch (e) {
    case BehaviourEvents::Event::TRUNK_OPEN: trunkOpened_ = true; break;
    case BehaviourEvents::Event::TRUNK_CLOSE: trunkOpened_ = false; break;
    case BehaviourEvents::Event::HOOD_OPEN: hoodOpened_ = true; break;
    case BehaviourEvents::Event::HOOD_CLOSE: hoodOpened_ = false; break;
  }
}

}  // namespace game
