// SPDX-License-Identifier: MIT
#pragma once
// Hides its object in builds for other stores: when enabled it deactivates its object
// unless targetMarkets holds the configured market. Without the ads settings the store is
// unknown and the object stays.

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/Ads/AdsSettings.h"

namespace game::Tarn {

class MarketObject : public td::Behaviour {
  TD_TYPE(MarketObject, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<MarketObject>&) {}

  std::vector<Market> targetMarkets;

  void OnEnable() override;
};

}  // namespace game::Tarn
