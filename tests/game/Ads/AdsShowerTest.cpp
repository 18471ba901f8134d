// SPDX-License-Identifier: MIT
// Scene triggers of interstitials (AdsShower) and the store filter (MarketObject).

#include "game/Ads/AdsShower.h"
#include "game/Ads/MarketObject.h"
#include "tests/game/Ads/AdsFixture.h"

namespace game::Tarn::test {
namespace {

using A = AdShowingType;
using Mode = AdsShower::AdShowType;

// Every interstitial shown so far (the third network always shows one), with a gate that
// reopens a frame after it closed.
size_t Shown(AdsWorld& w) { return w.GetLog().Count("Showing ad "); }

// Both shower tests use these settings. With no delay between ads the gate does not hold back a
// second show, so the counts depend on the shower's own timing. The counts are read from the log,
// hence logging is switched on.
constexpr const char* NO_DELAY = R"({"type": "AdsSettingsV2", "loggingEnabled": true, "delayBetweenAds": 0,
  "googlePlayConfig": {"appId": "ac-app", "zone": "zone-i", "zoneV4VC": "zone-r"}})";

// Periodic shows come at firstShowPeriod and then at steps of defaultPeriod: 3, 3 + 5 = 8 and 8 +
// 5 = 13 seconds, so a run of 13.1 s counts three. A new world per case starts the count at zero.
TEST(AdsShowerModes, EachModeShowsAtItsTimes) {
  struct Case {
    Mode mode;
    float seconds;  // run this long after enabling
    size_t shown;
  };
  // startDelay 2, firstShowPeriod 3, defaultPeriod 5.
  const Case cases[] = {
      {Mode::AT_START, 1.9f, 0},      {Mode::AT_START, 2.1f, 1},      {Mode::AT_START, 30, 1},
      {Mode::PERIODICALLY, 2.9f, 0},  {Mode::PERIODICALLY, 3.1f, 1},  {Mode::PERIODICALLY, 8.1f, 2},
      {Mode::PERIODICALLY, 13.1f, 3}, {Mode::MANUALLY, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SCOPED_TRACE(c.seconds);
    AdsWorld w(NO_DELAY);
    td::GameObject* go = w.app_.CreateGameObject("Shower");
    // The object is inactive while the component is added and filled in, so the enabling at
    // SetActive(true) starts with the values of the case and not with the defaults.
    go->SetActive(false);
    auto* shower = go->AddComponent<AdsShower>();
    shower->type = c.mode;
    shower->startDelay = 2;
    shower->firstShowPeriod = 3;
    shower->defaultPeriod = 5;
    go->SetActive(true);
    ASSERT_TRUE(AdsManagerV2::Instance()) << "the shower makes a manager";
    EXPECT_EQ(AdsShower::Instance(), shower);
    // At 60 frames a second, 1.9 s is about 114 frames and 2.1 s about 126, a few on either side
    // of the 120 that the start delay takes.
    w.Frames(static_cast<int>(c.seconds * 60));
    EXPECT_EQ(Shown(w), c.shown);
  }
}

TEST(AdsShowerModes, ManualShowRestartsTheWaitAndButtonsPickTheNetwork) {
  AdsWorld w(NO_DELAY);
  w.AllReady(true);
  td::GameObject* go = w.app_.CreateGameObject("Shower");
  auto* shower = go->AddComponent<AdsShower>();  // AT_START, 30 s
  w.Settle();
  // Twenty of the thirty seconds pass, so the one ad counted after the next call is the manual
  // one.
  w.Frames(20 * 60);
  shower->ShowAd();
  EXPECT_EQ(Shown(w), 1u);
  // Now 40 s have passed since the start, beyond the first deadline of 30, yet no second ad comes:
  // the manual show at 20 s moved the deadline to about 50.
  w.Frames(20 * 60);
  EXPECT_EQ(Shown(w), 1u) << "the wait began again at the manual show";
  w.Frames(11 * 60);
  EXPECT_EQ(Shown(w), 2u);

  struct Case {
    int num;
    const char* line;  // the success line expected, empty: nothing shown
  };
  // From 0 to 5 the network is the number modulo three, so 1 and 4 both give AdColony. The two
  // numbers outside that range show nothing and give no reward.
  const Case cases[] = {
      {0, "Showing ad UnityAds"}, {1, "Showing ad AdColony"}, {2, "Showing ad Chartboost"},
      {3, "Showing ad UnityAds"}, {4, "Showing ad AdColony"}, {5, "Showing ad Chartboost"},
      {7, ""},                    {-1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    w.Settle();
    // The previous case may have closed the gate. Opening it by hand and clearing the log makes
    // the count belong to this case alone.
    AdsManagerV2::Instance()->itsTimeToShowAds = true;
    w.GetLog().Clear();
    int rewards = 0;
    // The listener refers to a local of this pass, so it is removed before the pass ends.
    auto id = AdsManagerV2::onRewardWatched().AddListener([&] { ++rewards; });
    shower->ShowAd(c.num);
    w.Settle();
    AdsManagerV2::onRewardWatched().RemoveListener(id);
    EXPECT_EQ(Shown(w), *c.line ? 1u : 0u);
    if (*c.line) {
      EXPECT_TRUE(w.GetLog().Contains(c.line));
    }
    EXPECT_EQ(rewards, c.num >= 3 && c.num <= 5 ? 1 : 0) << "3 to 5 are rewarded videos";
  }
  // Switching the object off clears the static instance, so callers get null and not a disabled
  // shower.
  go->SetActive(false);
  EXPECT_EQ(AdsShower::Instance(), nullptr);
}

// The object stays if the market of the settings is among its targets. An empty list matches no
// market, so that object goes away too.
TEST(MarketObjects, StayOnlyInTheirStoresBuilds) {
  struct Case {
    const char* market;
    std::vector<Market> targets;
    bool active;
  };
  const Case cases[] = {
      {"GooglePlay", {Market::GooglePlay}, true},
      {"GooglePlay", {Market::Amazon, Market::AppStore}, false},
      {"Amazon", {Market::Amazon}, true},
      {"AppStore", {}, false},
      {"AppStore", {Market::GooglePlay, Market::AppStore}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.market);
    std::string json = std::string(R"({"type": "AdsSettingsV2", "market": ")") + c.market + "\"}";
    AdsWorld w(json.c_str());
    td::GameObject* go = w.app_.CreateGameObject("StoreOnly");
    go->SetActive(false);
    go->AddComponent<MarketObject>()->targetMarkets = c.targets;
    go->SetActive(true);
    // No frame has run since the activation: the component switches its object off while it is
    // being enabled.
    EXPECT_EQ(go->IsActiveSelf(), c.active);
  }
}

}  // namespace
}  // namespace game::Tarn::test
