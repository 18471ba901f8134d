// SPDX-License-Identifier: MIT
#include "game/Missions/Checkpoints.h"

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "game/Profile/Constants.h"

namespace game {

void Checkpoint::Register(td::TypeBuilder<Checkpoint>& t) {
  t.Field("isTriggered", &Checkpoint::isTriggered);
  t.Field("layers", &Checkpoint::layers);
}

void Checkpoint::OnTriggerEnter(td::Collider* other) {
  if (!other || !other->gameObject()->CompareTag(Constants::PLAYER_TAG) ||
      !td::Physics::IsMaskContainsLayer(layers, other->gameObject()->GetLayer()))
    return;
  isTriggered = true;
  gameObject()->SetActive(false);
  if (td::Transform* parent = transform()->GetParent())
    parent->gameObject()->SendMessage(Checkpoints::CHECKPOINT_MESSAGE, td::Value(),
                                      td::SendMessageOptions::DONT_REQUIRE_RECEIVER);
}

void Checkpoints::Register(td::TypeBuilder<Checkpoints>& t) {
  t.Method("CheckpointTriggered", &Checkpoints::CheckpointTriggered);
  t.Method("Restart", &Checkpoints::Restart);
  t.Method("HideGates", &Checkpoints::HideGates);
  t.Field("countFindedCheckpoints", &Checkpoints::countFindedCheckpoints);
  t.Property("gateCount", [](const Checkpoints& c) { return static_cast<int>(c.checkpoints.size()); });
  t.Property("nextGate", [](const Checkpoints& c) { return c.NextGate(); });
}

bool Checkpoints::HasGates() const {
  if (!checkpoints.empty()) return true;
  GetApplication().GetLog().Error("Checkpoints on '" + GetName() + "' has no gates; the chain is ignored");
  return false;
}

void Checkpoints::FindMain() {
  if (td::Alive(main)) return;
  main = td::GameObject::FindWithTag(Constants::MAIN_TAG);
  if (!td::Alive(main))
    GetApplication().GetLog().Warning("Checkpoints on '" + GetName() + "': no object is tagged " +
                                      Constants::MAIN_TAG + ", so the gates report to nobody");
}

void Checkpoints::ShowGate(size_t index) {
  if (index >= checkpoints.size()) return;
  if (td::Transform* gate = td::Alive(checkpoints[index])) gate->gameObject()->SetActive(true);
}

void Checkpoints::Start() {
  FindMain();
  if (!HasGates()) return;
  ShowGate(0);
}

void Checkpoints::Report(const char* message) {
  if (td::GameObject* m = td::Alive(main))
    m->SendMessage(message, td::Value(std::to_string(countFindedCheckpoints)),
                   td::SendMessageOptions::DONT_REQUIRE_RECEIVER);
}

void Checkpoints::CheckpointTriggered() {
  if (!HasGates()) return;
  ++countFindedCheckpoints;
  if (static_cast<size_t>(countFindedCheckpoints) < checkpoints.size()) {
    ShowGate(static_cast<size_t>(countFindedCheckpoints));
    Report(CHECKPOINT_MESSAGE);
  } else {
    Report(FINISH_MESSAGE);
  }
}

void Checkpoints::HideGates() {
  for (auto& ref : checkpoints)
    if (td::Transform* gate = td::Alive(ref)) {
      gate->gameObject()->SetActive(false);
      if (auto* checkpoint = gate->gameObject()->GetComponent<Checkpoint>()) checkpoint->isTriggered = false;
    }
}

void Checkpoints::Restart() {
  FindMain();
  if (!HasGates()) return;
  countFindedCheckpoints = 0;
  HideGates();
  ShowGate(0);
}

td::Transform* Checkpoints::NextGateTransform() const {
  for (auto& ref : checkpoints)
    if (td::Transform* gate = td::Alive(ref))
      if (gate->gameObject()->IsActiveSelf()) return gate;
  return nullptr;
}

std::string Checkpoints::NextGate() const {
  td::Transform* gate = NextGateTransform();
  return gate ? gate->gameObject()->GetName() : std::string();
}

}  // namespace game
