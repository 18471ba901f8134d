// SPDX-License-Identifier: MIT
#include "game/Car/GasStation.h"

#include "engine/physics/Collider.h"
#include "game/Car/Gasoline.h"
#include "game/Profile/Constants.h"

namespace game {
namespace {

// Turns the trigger contacts of the player's car into two effects: the outer zone switches the
// spot's object on and off, and the inner one starts and ends refuelling on the car's Gasoline.
// Neither class keeps state of its own between contacts. Contacts from a null or untagged collider
// are dropped first.
bool IsPlayer(const td::Collider* other) {
  return other && other->gameObject()->CompareTag(Constants::PLAYER_TAG);
}

}  // namespace

void GasStationTrigger::Register(td::TypeBuilder<GasStationTrigger>& t) {
  t.Property("place", [](const GasStationTrigger& s) {
    td::GameObject* p = s.place.Get();
    return p ? p->GetName() : std::string();
  });
}

void GasStationTrigger::OnTriggerEnter(td::Collider* other) {
  if (!IsPlayer(other)) return;
  if (td::GameObject* p = td::Alive(place)) p->SetActive(true);
}

void GasStationTrigger::OnTriggerExit(td::Collider* other) {
  if (!IsPlayer(other)) return;
  if (td::GameObject* p = td::Alive(place)) p->SetActive(false);
}

void GasStationPlace::Register(td::TypeBuilder<GasStationPlace>&) {}

void GasStationPlace::OnTriggerEnter(td::Collider* other) {
  if (!IsPlayer(other)) return;
  // Passing this spot along lets Gasoline hide the right one once the tank is full.
  if (auto* gasoline = other->gameObject()->GetComponentInParent<Gasoline>()) gasoline->SetRefueling(true, this);
}

void GasStationPlace::OnTriggerExit(td::Collider* other) {
  if (!IsPlayer(other)) return;
  if (auto* gasoline = other->gameObject()->GetComponentInParent<Gasoline>()) gasoline->SetRefueling(false, this);
}

}  // namespace game
