// SPDX-License-Identifier: MIT
#include "game/Car/DriverHands.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "game/Car/CarChildren.h"
#include "game/Profile/Constants.h"
#include "game/Profile/ExtendedPrefs.h"

namespace game {
namespace {

// Stores whether the driver's hands are wanted as a preference and announces changes through a hub
// held as a service of the current application. SetVisible does not touch the hands of any car
// itself; ShowFor applies the preference when called.
struct HandsVisibilityHub final : td::Service {
  DriverHands::Listeners changed;
};

HandsVisibilityHub& Hub() { return td::Application::Current().GetService<HandsVisibilityHub>(); }

}  // namespace

void DriverHands::ShowFor(td::Transform* car, bool cockpitView) {
  td::Transform* hands = car ? car->FindDeep(CarChildren::HANDS) : nullptr;
  if (hands) hands->gameObject()->SetActive(cockpitView && IsVisible());
}

// Hands count as visible until a preference is stored.
bool DriverHands::IsVisible() { return ExtendedPrefs::GetBool(Constants::HANDS_PREF, true); }

void DriverHands::SetVisible(bool visible) {
  // Stored before the event, so a listener calling IsVisible or ShowFor gets the new value.
  ExtendedPrefs::SetBool(Constants::HANDS_PREF, visible);
  Hub().changed.Invoke(visible);
}

DriverHands::Listeners::Id DriverHands::AddListener(std::function<void(bool)> listener) {
  return Hub().changed.AddListener(std::move(listener));
}

void DriverHands::RemoveListener(Listeners::Id id) { Hub().changed.RemoveListener(id); }

}  // namespace game
