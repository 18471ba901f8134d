// SPDX-License-Identifier: MIT
#pragma once
// The animation package's state machine as the game drives it: named integer, float and
// trigger parameters. No clips are played; what a state machine would react to is kept as
// observable state, so tests and scenarios read what the game asked for.
//
// Parameters are created on first write; reading one never written gives 0. A trigger
// stays set until the state machine takes it (Consume, what a transition does) or
// ResetTrigger; TriggerCount counts every SetTrigger of that name. `state` is the name of
// the state the game last asked for through SetState (empty until then).

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace td::animator {

class Animator : public Behaviour {
  TD_TYPE(Animator, Behaviour)

 public:
  static void Register(TypeBuilder<Animator>& t);

  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);  // a non-finite value is ignored
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  int TriggerCount(std::string_view name) const;
  // Takes a set trigger (true) or reports that it was not set (false).
  bool ConsumeTrigger(std::string_view name);

  void SetState(std::string name) { state_ = std::move(name); }
  const std::string& State() const { return state_; }

  // Times any integer parameter was written (a switch the game made, even to the same value).
  int IntegerWrites() const { return integerWrites_; }

 private:
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> triggers_;
  std::map<std::string, int, std::less<>> triggerCounts_;
  std::string state_;
  int integerWrites_ = 0;
};

// Registers the package's component types. Idempotent.
void RegisterAnimatorTypes();

}  // namespace td::animator
