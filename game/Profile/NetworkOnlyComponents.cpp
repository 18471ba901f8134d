// SPDX-License-Identifier: MIT
#include "game/Profile/NetworkOnlyComponents.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "platform/network/NetworkView.h"

namespace game {

// Keeps a list of type names and switches off the behaviours of an object that match one of them.
// The constructor and later callers fill the list through Add, and DisableOn reads it without
// changing it.
NetworkOnlyComponents::NetworkOnlyComponents() { Add(td::net::NetworkView::StaticType().Name()); }

void NetworkOnlyComponents::Add(std::string typeName) {
  if (typeName.empty() || std::find(typeNames_.begin(), typeNames_.end(), typeName) != typeNames_.end()) return;
  typeNames_.push_back(std::move(typeName));
}

int NetworkOnlyComponents::DisableOn(td::GameObject& object) const {
  // Collected first: a disable hook may add or remove components.
  std::vector<td::Ref<td::Behaviour>> matches;
  for (const auto& component : object.Components()) {
    auto* behaviour = dynamic_cast<td::Behaviour*>(component.get());
    // Behaviours that are already disabled are left out, so a second call on the same object does
    // not count them again.
    if (!behaviour || behaviour->IsPendingDestroy() || !behaviour->IsEnabled()) continue;
    const td::TypeInfo& type = behaviour->GetType();
    if (std::any_of(typeNames_.begin(), typeNames_.end(), [&](const std::string& n) { return type.IsA(n); }))
      matches.emplace_back(behaviour);
  }
  int disabled = 0;
  for (auto& ref : matches) {
    // Disabling an earlier match may have destroyed this one, so the reference is resolved again
    // and an empty one is not counted.
    if (td::Behaviour* b = ref.Get()) {
      b->SetEnabled(false);
      ++disabled;
    }
  }
  return disabled;
}

}  // namespace game
