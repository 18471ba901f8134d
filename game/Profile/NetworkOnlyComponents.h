// SPDX-License-Identifier: MIT
#pragma once
// Component types that belong on networked copies of a car only (the networking
// service's view of an object, the vehicle package's state synchronisation). A local copy
// built by ContentSettings::CarState::InstantiateModel has them disabled, so it never
// claims a network identity.
//
// Per application, by type name (a name matches that type and every type derived from
// it). The networking service's NetworkView is listed from the start; the code that
// wires the vehicle package adds its synchronisation component at boot.

#include <string>
#include <vector>

#include "engine/core/Service.h"

namespace td {
class GameObject;
}

namespace game {

class NetworkOnlyComponents final : public td::Service {
 public:
  NetworkOnlyComponents();
  // Adding a name twice is harmless.
  void Add(std::string typeName);
  const std::vector<std::string>& TypeNames() const { return typeNames_; }
  // Disables the matching behaviours on the object itself (not its children) and returns
  // how many it disabled.
  int DisableOn(td::GameObject& object) const;

 private:
  std::vector<std::string> typeNames_;
};

}  // namespace game
