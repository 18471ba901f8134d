// SPDX-License-Identifier: MIT
#include "game/Car/TrunkController.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "game/Car/Indicators.h"

namespace game {

// Keeps no count of its own: the load is read from which TrunkItem objects below this one are
// active. PutNext and GetAll change the load by switching those objects, and each query searches
// the children afresh. The highlight is separate from the load, and a missing indicator reads as
// dark.
void TrunkController::Register(td::TypeBuilder<TrunkController>& t) {
  t.Property("itemCount", [](const TrunkController& c) { return static_cast<int>(c.Items().size()); })
      .Property("capacity", [](const TrunkController& c) { return static_cast<int>(c.AllItems().size()); })
      .Property("highlightOn", [](const TrunkController& c) { return c.HighlightOn(); });
  t.Method("GetAll", &TrunkController::GetAll);
}

void TrunkController::OnEnable() {
  SetHighlight(false);
  GetAll();
}

// True takes in inactive objects; without it PutNext would find no hidden item to show.
std::vector<TrunkItem*> TrunkController::AllItems() const { return GetComponentsInChildren<TrunkItem>(true); }

// Tests the item's own active flag, so a hidden parent does not make a loaded item count as gone.
std::vector<TrunkItem*> TrunkController::Items() const {
  std::vector<TrunkItem*> shown;
  for (TrunkItem* item : AllItems())
    if (item->gameObject()->IsActiveSelf()) shown.push_back(item);
  return shown;
}

TrunkItem* TrunkController::PutNext() {
  for (TrunkItem* item : AllItems())
    if (!item->gameObject()->IsActiveSelf()) {
      item->gameObject()->SetActive(true);
      return item;
    }
  return nullptr;
}

void TrunkController::GetAll() {
  for (TrunkItem* item : AllItems()) item->gameObject()->SetActive(false);
}

void TrunkController::SetHighlight(bool on) {
  if (EmissiveIndicator* light = td::Alive(indicator)) light->SetEnabled(on);
}

bool TrunkController::HighlightOn() const {
  EmissiveIndicator* light = td::Alive(indicator);
  return light && light->IsEnabled();
}

}  // namespace game
