#include "game/Ads/AdsRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/Ads/AdsManagerV2.h"

namespace game {

void RegisterAds(td::Application&) { td::RegisterType<Tarn::AdsManagerV2>(); }

}  // namespace game
