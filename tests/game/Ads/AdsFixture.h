// SPDX-License-Identifier: MIT
#pragma once
// An application with ads settings of the test's own (logging on unless the test says
// otherwise), the network identifiers, and an ads manager that has started.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/TypeInfo.h"
#include "game/Ads/AdsManagerV2.h"
#include "game/Ads/AdsRegistration.h"
#include "platform/ads/AdColonyClient.h"
#include "platform/ads/ChartboostClient.h"
#include "platform/ads/UnityAdsClient.h"

namespace game::Tarn::test {

inline constexpr float FRAME = 1.0f / 60;

// A content folder of its own, removed with the fixture. `adsSettings` null: no asset.
class AdsContent {
 public:
  explicit AdsContent(const char* adsSettings) {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("td-ads-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(dir_);
    if (adsSettings) std::ofstream(dir_ / "AdsSettings.json") << adsSettings;
    std::ofstream(dir_ / "AdNetworkSettings.json")
        << R"({"type": "AdNetworkSettings", "unityGameId": "g-1", "chartboostAppId": "c-1",
               "chartboostAppSignature": "s-1"})";
  }
  ~AdsContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

inline constexpr const char* LOGGING_SETTINGS = R"({"type": "AdsSettingsV2", "loggingEnabled": true,
  "delayBetweenAds": 10,
  "googlePlayConfig": {"appId": "ac-app", "zone": "zone-i", "zoneV4VC": "zone-r"},
  "appLinkGP": "https://play.example.com/app", "appLinkAmazon": "https://amazon.example.com/app"})";

// One application; a test makes one per case when the cases need fresh managers.
struct AdsWorld {
  explicit AdsWorld(const char* settings = LOGGING_SETTINGS) : content_(settings), app_(Options()) {
    app_.MakeCurrent();
    RegisterAds(app_);
  }
  td::ApplicationOptions Options() const {
    td::ApplicationOptions o;
    o.contentDir = content_.Dir();
    return o;
  }
  // Every network ready (or not) for every placement, zone and location.
  void AllReady(bool ready) {
    Unity().Ready().SetReady(ready);
    Colony().Ready().SetReady(ready);
    Chartboost().Ready().SetReady(ready);
  }
  // Creates the manager and runs a frame so it has started (the second network is then
  // being configured).
  AdsManagerV2* StartManager() {
    AdsManagerV2* m = AdsManagerV2::CreateManager();
    Frames(1);
    return m;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_.Step(FRAME);
  }
  // Lets every network deliver what it has queued (a few frames).
  void Settle() { Frames(4); }
  // A started manager whose networks have had time to fill their caches.
  AdsManagerV2* SettledManager() {
    AdsManagerV2* m = StartManager();
    Settle();
    return m;
  }

  td::ads::UnityAdsClient& Unity() { return app_.GetService<td::ads::UnityAdsClient>(); }
  td::ads::AdColonyClient& Colony() { return app_.GetService<td::ads::AdColonyClient>(); }
  td::ads::ChartboostClient& Chartboost() { return app_.GetService<td::ads::ChartboostClient>(); }
  td::Log& GetLog() { return app_.GetLog(); }

  AdsContent content_;
  td::Application app_;
};

}  // namespace game::Tarn::test
