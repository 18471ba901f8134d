// SPDX-License-Identifier: MIT
#pragma once
// Picking a siren up in the town.
//
// SirenSpherePlace: its direct children are the candidate places of the sphere (markers
//   only: they are deactivated when it wakes).
// SirenSphere: when the scene starts it moves to a random place of the first
//   SirenSpherePlace in the scene (and stays where it is without one, or with no places);
//   a collider on a layer of `collisionMask` entering it takes the siren: the sphere goes
//   away for good and the level controller (on the object tagged "MAIN") is told
//   "SirenTaked" with availableMinutes × 60 seconds. The default empty mask never triggers.
// BlinkerSpawner: when enabled, moves its object to the position and rotation of a random
//   entry of `positions` (nowhere else with none).

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

class SirenSpherePlace : public td::Behaviour {
  TD_TYPE(SirenSpherePlace, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<SirenSpherePlace>& t);

  std::vector<td::Ref<td::Transform>> places;

  // The position of a uniformly chosen live place; none when there is none.
  std::optional<td::Vector3> GetRandomPlace() const;

  void Awake() override;
};

class SirenSphere : public td::Behaviour {
  TD_TYPE(SirenSphere, td::Behaviour)

 public:
  static constexpr const char* SIREN_TAKEN_MESSAGE = "SirenTaked";
  static void Register(td::TypeBuilder<SirenSphere>& t);

  int collisionMask = 0;
  float availableMinutes = 1;

  void Start() override;
  void OnTriggerEnter(td::Collider* other) override;
};

class BlinkerSpawner : public td::Behaviour {
  TD_TYPE(BlinkerSpawner, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<BlinkerSpawner>& t);

  std::vector<td::Ref<td::Transform>> positions;

  void OnEnable() override;
};

}  // namespace game
