// SPDX-License-Identifier: MIT
#pragma once
// Calls made after a delay of game time on a host object of the scene that stays active,
// for components that must act later on an object that may be inactive by then (a
// routine on an inactive object never runs). The host goes with its scene, and its
// pending calls with it.

#include <functional>

#include "engine/core/Behaviour.h"

namespace game {

class DelayedCalls : public td::Behaviour {
  TD_TYPE(DelayedCalls, td::Behaviour)

 public:
  static constexpr const char* HOST_NAME = "DelayedCalls";
  static void Register(td::TypeBuilder<DelayedCalls>& t);

  // Runs `call` after `seconds` of game time on the scene's host (made on first use).
  static void After(td::Application& app, float seconds, std::function<void()> call);

 private:
  td::Routine Wait(float seconds, std::function<void()> call);
};

}  // namespace game
