// SPDX-License-Identifier: MIT
#include "game/Car/SirenPickup.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/Profile/Constants.h"

namespace game {
namespace {

// Places a siren sphere at a random marker and reports its pickup to the level. Both the sphere's
// place and BlinkerSpawner's pose are drawn by Pick, which leaves out transforms that are gone or
// about to be destroyed. SirenSpherePlace collects its markers on Awake and the sphere asks for
// one on Start, so the list has to be filled by then.
td::Transform* Pick(td::Application& app, const std::vector<td::Ref<td::Transform>>& candidates) {
  std::vector<td::Transform*> live;
  for (const auto& c : candidates)
    if (td::Transform* t = c.Get(); t && !t->gameObject()->IsPendingDestroy()) live.push_back(t);
  // Null tells the callers to leave their object where it is, and the draw never sees an empty
  // range.
  if (live.empty()) return nullptr;
  return live[static_cast<size_t>(app.GetRandom().Range(0, static_cast<int>(live.size())))];
}

}  // namespace

// ---- SirenSpherePlace -----------------------------------------------------------------------

void SirenSpherePlace::Register(td::TypeBuilder<SirenSpherePlace>& t) {
  t.Property("placeCount", [](const SirenSpherePlace& p) { return static_cast<int>(p.places.size()); });
}

void SirenSpherePlace::Awake() {
  for (td::Transform* child : transform()->Children()) {
    places.push_back(child);
    // An inactive marker still has a position, so GetRandomPlace can go on using it.
    child->gameObject()->SetActive(false);
  }
}

std::optional<td::Vector3> SirenSpherePlace::GetRandomPlace() const {
  td::Transform* t = Pick(GetApplication(), places);
  if (!t) return std::nullopt;
  return t->GetPosition();
}

// ---- SirenSphere ----------------------------------------------------------------------------

void SirenSphere::Register(td::TypeBuilder<SirenSphere>& t) {
  t.Field("collisionMask", &SirenSphere::collisionMask);
  t.Field("availableMinutes", &SirenSphere::availableMinutes);
}

void SirenSphere::Start() {
  auto* places = GetApplication().FindObjectOfType<SirenSpherePlace>();
  if (!places) return;
  if (std::optional<td::Vector3> at = places->GetRandomPlace()) transform()->SetPosition(*at);
}

void SirenSphere::OnTriggerEnter(td::Collider* other) {
  // An object on any layer outside the mask passes through without taking the siren.
  if (!other || !td::Physics::IsMaskContainsLayer(collisionMask, other->gameObject()->GetLayer())) return;
  if (!gameObject()->IsActiveSelf()) return;  // taken already in this physics step
  // The sphere goes even when no object carries the main tag. Otherwise that object is sent
  // seconds: 1.5 minutes become 90.
  gameObject()->SetActive(false);
  if (td::GameObject* main = td::GameObject::FindWithTag(Constants::MAIN_TAG))
    main->SendMessage(SIREN_TAKEN_MESSAGE, td::Value(availableMinutes * 60), td::SendMessageOptions::DONT_REQUIRE_RECEIVER);
}

// ---- BlinkerSpawner -------------------------------------------------------------------------

void BlinkerSpawner::Register(td::TypeBuilder<BlinkerSpawner>&) {}

// Draws anew at each enabling, so the object can change places every time it is switched on.
void BlinkerSpawner::OnEnable() {
  td::Transform* t = Pick(GetApplication(), positions);
  if (t) transform()->SetPositionAndRotation(t->GetPosition(), t->GetRotation());
}

}  // namespace game
