// SPDX-License-Identifier: MIT
#pragma once
// What a car carries in its trunk: hidden TrunkItem objects below the trunk controller that
// become visible one by one as goods are loaded (a full trunk has none hidden left), and
// the highlight that asks the player to open the lid. The cargo missions fill and empty it;
// enabling it hides the highlight and empties it.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"

namespace game {

class EmissiveIndicator;

// One visible load item inside a trunk.
class TrunkItem : public td::Component {
  TD_TYPE(TrunkItem, td::Component)

 public:
  static void Register(td::TypeBuilder<TrunkItem>&) {}
};

class TrunkController : public td::Behaviour {
  TD_TYPE(TrunkController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<TrunkController>& t);

  td::Ref<EmissiveIndicator> indicator;  // lit while the trunk should be opened

  // Shows the first hidden item (hierarchy order) and returns it; null when the trunk is full.
  TrunkItem* PutNext();
  // Hides every item: the trunk is empty.
  void GetAll();
  // The shown items / all of them.
  std::vector<TrunkItem*> Items() const;
  std::vector<TrunkItem*> AllItems() const;
  // Lights or darkens the highlight (none: nothing happens).
  void SetHighlight(bool on);
  bool HighlightOn() const;

  void OnEnable() override;
};

}  // namespace game
