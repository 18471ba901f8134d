// SPDX-License-Identifier: MIT
#include "game/Ads/AdsRegistration.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "game/Ads/AdsManagerV2.h"
#include "game/Ads/AdsShower.h"
#include "game/Ads/MarketObject.h"
#include "game/Ads/NativeShare.h"
#include "platform/ads/ChartboostClient.h"

namespace game {

void RegisterAds(td::Application&) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterRenderTypes();
  td::ads::RegisterAdNetworkTypes();
  td::RegisterType<Tarn::AdsManagerV2>();
  td::RegisterType<Tarn::AdsShower>();
  td::RegisterType<Tarn::MarketObject>();
  td::RegisterType<Tarn::NativeShare>();
  td::RegisterType<Tarn::URLLinker>();
}

}  // namespace game
