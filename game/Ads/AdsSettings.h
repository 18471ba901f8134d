// SPDX-License-Identifier: MIT
#pragma once
// The ads settings asset ("AdsSettings", content/AdsSettings.json, type "AdsSettingsV2"):
// the network order, the store this build is for, the store links and each network's
// identifiers. Loaded once per application on first use and read only afterwards.
//
// Every field is optional and takes the default below when left out. Enumerations are
// written by name ("GooglePlay") or by number. A field of the wrong type makes the whole
// asset invalid: it is then logged once, as a missing asset is, and Instance() is null (the
// ads manager then shows nothing). Identifiers and zones are never written to the log.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/MissingPolicy.h"

namespace game::Tarn {

enum class AdShowingType : int32_t { UnityAds = 0, AdColony = 1, Chartboost = 2, USE_ORDER = 3 };
enum class Market : int32_t { GooglePlay = 0, Amazon = 1, AppStore = 2 };
enum class Location : int32_t { MainMenu = 0, Garage = 1, Loading = 2, Pause = 3, MissionEnd = 4, InGame = 5 };

const char* AdShowingTypeName(AdShowingType type);
const char* MarketName(Market market);

class AdsSettingsV2 {
 public:
  static constexpr const char* RESOURCE_TYPE = "AdsSettingsV2";
  static constexpr const char* RESOURCE_PATH = "AdsSettings";
  static constexpr const char* SETTINGS_NAME = "ads settings";
  static constexpr td::MissingPolicy MISSING = td::MissingPolicy::NONE_WITH_ERROR;

  struct AdColonyConfig {
    std::string appId;
    std::string zone;      // interstitial zone
    std::string zoneV4VC;  // rewarded zone
  };

  std::vector<AdShowingType> AdsShowOrder = {AdShowingType::UnityAds, AdShowingType::AdColony,
                                             AdShowingType::Chartboost};
  // Any 32-bit value is kept; only the three named ones have links.
  Market market = Market::GooglePlay;
  std::string pubLinkGP, pubLinkAmazon, pubLinkAppStore;
  std::string appLinkGP, appLinkAmazon, appLinkAppStore;
  AdColonyConfig googlePlayConfig, amazonConfig, appStoreConfig;
  std::string unityAdsZone = "rewardedVideo";
  bool adsInMainMenu = true, adsInGarage = true, adsInLoading = true;
  bool adsAtPause = true, adsAtMissionEnd = true, adsInGame = true;
  float delayBetweenAds = 60.0f;  // seconds, >= 0
  bool loggingEnabled = false;

  // The current application's settings: the asset, or null when it is missing or invalid.
  static std::shared_ptr<const AdsSettingsV2> Instance();

  bool IsMarketUsingUnityAds() const { return market == Market::GooglePlay || market == Market::AppStore; }
  // The developer's page / this game's page in the configured store; empty for a market
  // value without links.
  std::string DeveloperURL() const;
  std::string AppMarketURL() const;

  static bool FromJson(const nlohmann::json& j, AdsSettingsV2& out, std::string& error);
};

}  // namespace game::Tarn
