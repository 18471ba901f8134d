// SPDX-License-Identifier: MIT
#pragma once
// A chain of race gates. Each gate (Checkpoint, a trigger volume) is a child of the chain's
// object (Checkpoints); only the gate to pass next is active.
//
// Checkpoint: a collider tagged "Player" on a layer of `layers` entering the gate marks it
// triggered, deactivates the gate and sends "CheckpointTriggered" (no argument) to the
// gate's parent.
//
// Checkpoints, when the scene starts, finds the object tagged "MAIN" and activates the
// first gate (the others are to start inactive). On "CheckpointTriggered" it counts the
// gate (countFindedCheckpoints); below the number of gates it activates the gate at the new
// count and sends "CheckpointTriggered" to MAIN, otherwise "FinishLineTriggered"; both
// carry the new count in decimal. So passing gate k of n reports k + 1, and the last gate
// reports "FinishLineTriggered" with n. Without a MAIN object the gates still advance and
// nothing is reported. The chain never resets its count on its own: the race controller
// calls Restart for every lap and every new start.
//
// A chain without gates cannot be raced: its start and every message to it are an Error
// line and change nothing.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace game {

class Checkpoint : public td::Behaviour {
  TD_TYPE(Checkpoint, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Checkpoint>& t);

  bool isTriggered = false;
  // Which colliders' layers count, besides the tag (the towns give the car's layer).
  int layers = td::Physics::ALL_LAYERS;

  void OnTriggerEnter(td::Collider* other) override;
};

class Checkpoints : public td::Behaviour {
  TD_TYPE(Checkpoints, td::Behaviour)

 public:
  static constexpr const char* CHECKPOINT_MESSAGE = "CheckpointTriggered";
  static constexpr const char* FINISH_MESSAGE = "FinishLineTriggered";

  static void Register(td::TypeBuilder<Checkpoints>& t);

  std::vector<td::Ref<td::Transform>> checkpoints;  // the gates, in driving order
  td::Ref<td::GameObject> main;
  int countFindedCheckpoints = 0;  // gates passed since the start

  void Start() override;
  void CheckpointTriggered();
  // Back to the first gate: the count is 0, every gate is untriggered and inactive but the
  // first. What the race controller does for each lap.
  void Restart();
  // Every gate inactive (the race is over).
  void HideGates();
  // The name of the gate to pass next, "" when none is active.
  std::string NextGate() const;
  td::Transform* NextGateTransform() const;

 private:
  bool HasGates() const;
  void ShowGate(size_t index);
  void FindMain();
  void Report(const char* message);
};

}  // namespace game
