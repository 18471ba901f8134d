// SPDX-License-Identifier: MIT
#pragma once
// A car's own trunk and hood state, kept from the behaviour events (on the car's root,
// beside the vehicle controller). An event counts only when its sender belongs to this car:
// the vehicle controller on the sender or above it is the one on this object. An event
// without a sender, or a sender or holder without a controller, never counts.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/Car/BehaviourEvents.h"

namespace game {

class BehaviourHolder : public td::Behaviour {
  TD_TYPE(BehaviourHolder, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<BehaviourHolder>& t);

  bool HoodOpened() const { return hoodOpened_; }
  bool TrunkOpened() const { return trunkOpened_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnEvent(BehaviourEvents::Event e, td::GameObject* sender);

  bool hoodOpened_ = false;
  bool trunkOpened_ = false;
  td::Event<>::Id listener_ = 0;
};

}  // namespace game
