// SPDX-License-Identifier: MIT
#include "platform/animator/Animator.h"

#include <cmath>

#include "engine/core/TypeInfo.h"

namespace td::animator {
namespace {

// Stores animation parameters in maps by name, with two helpers doing the shared lookup work. Read
// returns a fallback for an unknown name without creating an entry, and Write adds or replaces
// one. Triggers use two maps, one for the current flag and one for a running count, so taking or
// resetting a trigger leaves its count alone.
template <class Map, class T>
T Read(const Map& map, std::string_view name, T fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}

template <class Map, class T>
void Write(Map& map, std::string_view name, T value) {
  // The maps' transparent comparison lets a string_view be looked up directly; a std::string key
  // is built when the name is new.
  auto it = map.find(name);
  if (it == map.end())
    map.emplace(std::string(name), value);
  else
    it->second = value;
}

}  // namespace

void Animator::Register(TypeBuilder<Animator>& t) {
  t.Call("SetTrigger", ValueKind::STRING, [](Animator& a, const Value& v) { a.SetTrigger(v.AsString()); });
  t.Property("state", [](const Animator& a) { return a.State(); });
  t.Property("integerWrites", [](const Animator& a) { return a.IntegerWrites(); });
}

void Animator::SetInteger(std::string_view name, int value) {
  Write(ints_, name, value);
  ++integerWrites_;
}

int Animator::GetInteger(std::string_view name) const { return Read(ints_, name, 0); }

void Animator::SetFloat(std::string_view name, float value) {
  // NaN or infinity leaves the previous value in place.
  if (std::isfinite(value)) Write(floats_, name, value);
}

float Animator::GetFloat(std::string_view name) const { return Read(floats_, name, 0.0f); }

void Animator::SetTrigger(std::string_view name) {
  Write(triggers_, name, true);
  // Counts calls, not pending triggers: two sets before one consume leave the count at 2, and a
  // second consume returns false.
  Write(triggerCounts_, name, TriggerCount(name) + 1);
}

void Animator::ResetTrigger(std::string_view name) {
  // Resetting an unknown name does nothing and adds no entry.
  if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
}

bool Animator::IsTriggerSet(std::string_view name) const { return Read(triggers_, name, false); }

int Animator::TriggerCount(std::string_view name) const { return Read(triggerCounts_, name, 0); }

bool Animator::ConsumeTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end() || !it->second) return false;
  it->second = false;
  return true;
}

void RegisterAnimatorTypes() { RegisterType<Animator>(); }

}  // namespace td::animator
