// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "game/Ads/AdsSettings.h"

namespace game::Tarn {
namespace {

using Json = nlohmann::json;

TEST(AdsSettings, LoadsFromContentAndLeavesOutFieldsAtTheirDefaults) {
  td::ApplicationOptions o;
  o.contentDir = std::string(TOWNDRIVE_TEST_DATA) + "/content";
  td::Application app(o);
  auto s = AdsSettingsV2::Instance();
  ASSERT_TRUE(s);
  EXPECT_EQ(s, AdsSettingsV2::Instance());  // loaded once
  EXPECT_EQ(s->AdsShowOrder, (std::vector<AdShowingType>{AdShowingType::Chartboost, AdShowingType::UnityAds}));
  EXPECT_EQ(s->market, Market::AppStore);
  EXPECT_TRUE(s->IsMarketUsingUnityAds());
  EXPECT_EQ(s->DeveloperURL(), "https://ios.example.com/dev");
  EXPECT_EQ(s->AppMarketURL(), "https://ios.example.com/app");
  EXPECT_EQ(s->appStoreConfig.appId, "secret-app-id");
  EXPECT_EQ(s->appStoreConfig.zoneV4VC, "");
  EXPECT_EQ(s->unityAdsZone, "rewardedVideo");
  EXPECT_FLOAT_EQ(s->delayBetweenAds, 45.5f);
  EXPECT_TRUE(s->loggingEnabled);
  EXPECT_TRUE(s->adsInGame);
}

TEST(AdsSettings, InvalidOrMissingAssetIsNoneWithOneErrorAndNoSecrets) {
  for (const char* dir : {"/content/Bad", "/content/Nowhere"}) {
    SCOPED_TRACE(dir);
    td::ApplicationOptions o;
    o.contentDir = std::string(TOWNDRIVE_TEST_DATA) + dir;
    td::Application app(o);
    EXPECT_EQ(AdsSettingsV2::Instance(), nullptr);
    EXPECT_EQ(AdsSettingsV2::Instance(), nullptr);
    size_t errors = 0;
    for (const auto& e : app.GetLog().Entries()) errors += e.level == td::LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1u) << "logged once";
    EXPECT_FALSE(app.GetLog().Contains("12345"));
  }
}

TEST(AdsSettings, FieldTypesAreChecked) {
  struct Case {
    const char* json;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {R"({"market": 7})", ""},  // kept; a market without links
      {R"({"market": "Amazon"})", ""},
      {R"({"market": "amazon"})", "\"market\" must be"},
      {R"({"AdsShowOrder": ["UnityAds", 4]})", "\"AdsShowOrder\" must be"},
      {R"({"AdsShowOrder": "UnityAds"})", "\"AdsShowOrder\" must be"},
      {R"({"delayBetweenAds": -1})", "\"delayBetweenAds\" must be"},
      {R"({"loggingEnabled": 1})", "\"loggingEnabled\" must be"},
      {R"({"amazonConfig": {"zone": false}})", "\"amazonConfig.zone\" must be a string"},
      {R"({"appLinkGP": null})", "\"appLinkGP\" must be a string"},
      {R"([])", "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    AdsSettingsV2 s;
    std::string error;
    bool ok = AdsSettingsV2::FromJson(Json::parse(c.json), s, error);
    EXPECT_EQ(ok, std::string(c.error).empty()) << error;
    if (!ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(AdsSettings, StoreLinksFollowTheMarket) {
  AdsSettingsV2 s;
  s.pubLinkGP = "dev-gp";
  s.pubLinkAmazon = "dev-amazon";
  s.pubLinkAppStore = "dev-ios";
  s.appLinkGP = "app-gp";
  s.appLinkAmazon = "app-amazon";
  s.appLinkAppStore = "app-ios";
  struct Case {
    Market market;
    const char* dev;
    const char* app;
    bool unityAds;
  };
  const Case cases[] = {{Market::GooglePlay, "dev-gp", "app-gp", true},
                        {Market::Amazon, "dev-amazon", "app-amazon", false},
                        {Market::AppStore, "dev-ios", "app-ios", true},
                        {static_cast<Market>(9), "", "", false}};
  for (const Case& c : cases) {
    s.market = c.market;
    EXPECT_EQ(s.DeveloperURL(), c.dev);
    EXPECT_EQ(s.AppMarketURL(), c.app);
    EXPECT_EQ(s.IsMarketUsingUnityAds(), c.unityAds);
  }
}

}  // namespace
}  // namespace game::Tarn
