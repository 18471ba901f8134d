// SPDX-License-Identifier: MIT
#include "game/Ads/MarketObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace game::Tarn {

// An exact search of targetMarkets decides, so an empty list hides the object in every store once
// settings exist.
void MarketObject::OnEnable() {
  auto settings = AdsSettingsV2::Instance();
  if (!settings) return;
  if (std::find(targetMarkets.begin(), targetMarkets.end(), settings->market) == targetMarkets.end())
    gameObject()->SetActive(false);
}

}  // namespace game::Tarn
