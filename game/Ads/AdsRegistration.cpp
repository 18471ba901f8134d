/*
 * Registers the five ads component types with the engine, one call per type; the application
 * argument goes unused, since each call names only its type.
 */
#include "game/Ads/AdsRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/Ads/AdsManagerV2.h"
#include "game/Ads/AdsShower.h"
#include "game/Ads/MarketObject.h"
#include "game/Ads/NativeShare.h"

namespace game {

void RegisterAds(td::Application&) {
  td::RegisterType<Tarn::AdsManagerV2>();
  td::RegisterType<Tarn::AdsShower>();
  td::RegisterType<Tarn::MarketObject>();
  td::RegisterType<Tarn::NativeShare>();
  td::RegisterType<Tarn::URLLinker>();
}

}  // namespace game
